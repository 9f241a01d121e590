#!/usr/bin/env bash
# Runs the real program under a virtual X display on a folder, quits it through "&Fichier" /
# "Q&uitter" with the keyboard, and checks its exit status and the settings file it leaves.
# Usage: quit_through_menu.sh PATH/TO/tavlero
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/Desktop" "$work/config" "$work/Music with blanks/Album"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" TAVLERO_CONFIG_DIR="$work/config"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/runtime"
# The list takes this file up when it fills from the folder at start-up (it is listed before its
# scan, whatever the scan finds).
printf 'not really audio' > "$work/Music with blanks/first song.mp3"
# Logging on, and the folder shown at exit kept as the next start folder.
printf 'tree_settings\r\ninitdir\t\r\nuserecent\t1\r\n\r\nglobal\r\nlogging\t1\r\n\r\n' > "$work/config/tavlero.ini"

cat > "$work/session.sh" <<'SESSION'
set -u
program=$1 folder=$2
"$program" "$folder" &
pid=$!
window=""
for _ in $(seq 1 150); do
  window=$(xdotool search --onlyvisible --name '^Tavlero$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "the program ended before showing its window"; wait "$pid"; exit 10; }
  sleep 0.2
done
[ -n "$window" ] || { echo "no window titled Tavlero"; kill "$pid"; exit 11; }
sleep 1
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3
xdotool key alt+f   # opens "&Fichier"
sleep 0.7
xdotool key u       # "Q&uitter"
for _ in $(seq 1 150); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not quit through its menu"
  kill "$pid"
  exit 12
fi
wait "$pid"
SESSION

status=0
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/session.sh" "$program" "$work/Music with blanks" || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: exit status $status"
  exit 1
fi

groups=$(awk 'BEGIN { name = 1 } { sub(/\r$/, "") } $0 == "" { name = 1; next } name { print; name = 0 }' \
  "$work/config/tavlero.ini" | tr '\n' ' ')
expected="list_settings tree_settings view_settings mainframe global "
if [ "$groups" != "$expected" ]; then
  echo "FAIL: settings groups are '$groups', expected '$expected'"
  cat -A "$work/config/tavlero.ini"
  exit 1
fi
grep -q $'^logging\t1\r$' "$work/config/tavlero.ini" || { echo "FAIL: logging switch not kept"; exit 1; }
grep -qxF "$(printf 'initdir\t%s\r' "$work/Music with blanks")" "$work/config/tavlero.ini" ||
  { echo "FAIL: the window did not open on the folder it was given"; cat -A "$work/config/tavlero.ini"; exit 1; }
grep -qxF "$(printf 'CTavleroList::AddItemToList:\t%s' "$work/Music with blanks/first song.mp3")" \
  "$work/config/tavlero.log" || { echo "FAIL: the file list did not fill from the folder"; exit 1; }
first=$(head -n 1 "$work/config/tavlero.log" 2>/dev/null || true)
case "$first" in
  "Tavlero "[0-9]*) ;;
  *) echo "FAIL: the log does not begin with the version title: '$first'"; exit 1 ;;
esac
echo "PASS: quit through the menu with status 0; settings and log as expected"

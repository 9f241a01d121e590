#!/usr/bin/env bash
# Runs the real program under a virtual X display on a folder of files made by real encoders,
# waits until the list has scanned them all and shown its totals, quits through "&Fichier" /
# "Q&uitter" with the keyboard, and checks its exit status, its log and the settings it leaves.
# Usage: quit_through_menu.sh PATH/TO/tavlero
set -euo pipefail
for tool in sox lame; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/Desktop" "$work/config" "$work/Music with blanks/Album"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" TAVLERO_CONFIG_DIR="$work/config"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/runtime"
# The list takes this file up when it fills from the folder at start-up (it is listed before its
# scan), then drops it: it is no MP3.
printf 'not really audio' > "$work/Music with blanks/first song.mp3"
# Three real MP3 files: constant 128 and 192 kbit/s, and a VBR one.
sox -R -D -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 3 sine 440 sine 660 2>/dev/null
lame --quiet -b 128 "$work/tone.wav" "$work/Music with blanks/cbr 128.mp3"
lame --quiet -b 192 "$work/tone.wav" "$work/Music with blanks/cbr 192.mp3"
lame --quiet -V 4 "$work/tone.wav" "$work/Music with blanks/vbr V4.mp3"
real_files=("cbr 128.mp3" "cbr 192.mp3" "vbr V4.mp3")
# Logging on, the folder shown at exit kept as the next start folder, and three list columns, so
# that the first one takes the remaining width once the scan is complete.
printf '%b\r\n' list_settings 'num_columns2\t3' 'colid0\t0' 'colwidth0\t150' 'colid1\t2' \
  'colwidth1\t100' 'colid2\t7' 'colwidth2\t100' '' tree_settings 'initdir\t' 'userecent\t1' '' \
  global 'logging\t1' '' > "$work/config/tavlero.ini"

cat > "$work/session.sh" <<'SESSION'
set -u
program=$1 folder=$2 expected_done=$3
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
# The totals text is posted in the same step as the last completion, an inserted row or a dropped
# file; the log shows both kinds, each file once.
log="$TAVLERO_CONFIG_DIR/tavlero.log"
done_count() {
  local n
  n=$(grep -c -e '^CTavleroList::OnThreadDone: inserting item  ' -e '^CTavleroList::OnBadFile$' \
    "$log" 2>/dev/null) || true
  echo "${n:-0}"
}
for _ in $(seq 1 300); do
  [ "$(done_count)" -ge "$expected_done" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "the program ended during the scan"; wait "$pid"; exit 13; }
  sleep 0.2
done
[ "$(done_count)" -ge "$expected_done" ] || { echo "the scan did not complete"; kill "$pid"; exit 14; }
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
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/session.sh" "$program" "$work/Music with blanks" \
  "$(( ${#real_files[@]} + 1 ))" || status=$?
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
for name in "${real_files[@]}"; do
  [ "$(grep -cxF "CTavleroList::OnThreadDone: inserting item  $name" "$work/config/tavlero.log")" -eq 1 ] ||
    { echo "FAIL: '$name' was not shown exactly once"; exit 1; }
done
[ "$(grep -cx 'CTavleroList::OnBadFile' "$work/config/tavlero.log")" -eq 1 ] ||
  { echo "FAIL: the file that is no MP3 was not dropped"; exit 1; }

# The list's group: every key, in the order they are written, with the values of this session.
list_group=$(awk '{ sub(/\r$/, "") } $0 == "list_settings" { on = 1; next } on && $0 == "" { exit }
  on { print }' "$work/config/tavlero.ini")
keys=$(printf '%s\n' "$list_group" | cut -f1 | tr '\n' ' ')
expected_keys="frameres readallunknown readallinitial sortcolid sort_reverse monoquality color_good \
color_notbad color_bad num_columns2 autosize colid0 colwidth0 colid1 colwidth1 colid2 colwidth2 filetypes "
if [ "$keys" != "$expected_keys" ]; then
  echo "FAIL: list_settings keys are '$keys', expected '$expected_keys'"
  exit 1
fi
value() { printf '%s\n' "$list_group" | awk -F '\t' -v k="$1" '$1 == k { print $2 }'; }
for pair in frameres=1000 readallunknown=1 readallinitial=0 sortcolid=0 sort_reverse=0 \
    color_bad=9869055 color_notbad=9895935 color_good=9895830 num_columns2=3 autosize=1 \
    colid0=0 colid1=2 colwidth1=100 colid2=7 colwidth2=100 filetypes=.mp3\;; do
  [ "$(value "${pair%%=*}")" = "${pair#*=}" ] ||
    { echo "FAIL: list_settings ${pair%%=*} is '$(value "${pair%%=*}")', expected '${pair#*=}'"; exit 1; }
done
# The completed scan gave the first column the width the other two leave in the pane.
width=$(value colwidth0)
[ "$width" -gt 400 ] || { echo "FAIL: the first column was not auto-sized (colwidth0 $width)"; exit 1; }

first=$(head -n 1 "$work/config/tavlero.log" 2>/dev/null || true)
case "$first" in
  "Tavlero "[0-9]*) ;;
  *) echo "FAIL: the log does not begin with the version title: '$first'"; exit 1 ;;
esac
echo "PASS: scanned the folder, quit through the menu with status 0; settings and log as expected"

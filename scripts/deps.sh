# Debian packages the build, the tests and the program need; installed only when missing.
TAVLERO_PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev qt6-base-dev libgtest-dev libgmock-dev
  libbenchmark-dev clang-format xvfb xauth xdotool imagemagick lame ffmpeg twolame sox libsox-fmt-mp3 mpg123
  mediainfo mp3val mp3guessenc eyed3 desktop-file-utils time locales libmpg123-dev libkissfft-dev
  zlib1g-dev libsqlite3-dev sqlite3
  qt6-translations-l10n qt6-l10n-tools qt6-tools-dev)

tavlero_install_deps() {
  local missing=()
  for p in "${TAVLERO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

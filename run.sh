#!/usr/bin/env bash
# Builds Tavlero and starts it on the given folders or files.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/scripts/deps.sh"
tavlero_install_deps >&2
cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVLERO_TESTS=OFF >&2
cmake --build "$here/build/release" -j "$(nproc)" >&2
if [ -x "$here/build/release/app/tavlero" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$here/build/release/app/tavlero" "$@"
fi
[ -x "$here/build/release/app/tavlero" ] && echo "No display: scanning with tavlero-scan instead." >&2
[ $# -gt 0 ] || set -- .
exec "$here/build/release/cli/tavlero-scan" "$@"

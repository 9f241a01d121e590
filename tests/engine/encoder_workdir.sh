# Sourced by the scripts that make encoder files for the tests: they work in OUTDIR.tmp.PID
# and move it to OUTDIR only once every file is made, so a failed run leaves no half folder.
# After sourcing: the work folder is the current one; call finish_workdir at the end.
set -euo pipefail
out=$1
tmp="$out.tmp.$$"
rm -rf "$tmp"
mkdir -p "$tmp"
trap 'rm -rf "$tmp"' EXIT
export LC_ALL=C
cd "$tmp"

SOX=(sox -R -D)
FF=(ffmpeg -nostdin -hide_banner -loglevel error -y -threads 1)

finish_workdir() {
    cd - >/dev/null
    rm -rf "$out"
    mv "$tmp" "$out"
    trap - EXIT
}

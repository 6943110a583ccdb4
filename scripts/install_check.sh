#!/usr/bin/env bash
# Packages the built program as a .deb, installs it with apt-get as a user would, and runs
# the installed program from another folder: it must find its installed music.
# Run after ./test.sh (it needs build/); CI runs it on the fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
rm -f build/vorlund_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls "$PWD"/build/vorlund_*.deb)
echo "install check: $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
vorlund --version
runner=()
[ -z "${DISPLAY:-}" ] && runner=(xvfb-run -a -s "-screen 0 1280x1024x24")
"${runner[@]}" vorlund --window 160x90 --screenshot 20 "$work/shot.png"
[ -s "$work/shot.png" ] || { echo "install check: no screenshot" >&2; exit 1; }
echo "install check: the installed program ran from $work and wrote its screenshot"

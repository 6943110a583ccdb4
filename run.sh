#!/usr/bin/env bash
# Installs what is missing, builds Release and starts the demo. Arguments go to the program.
# On a machine with no display it renders the demo to vorlund.mp4 instead, on a hidden
# window on Xvfb; the arguments then go to that capture (e.g. --window 1280x720).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
if [ -n "${DISPLAY:-}" ]; then
  # shellcheck disable=SC2086
  install_missing $BUILD_PACKAGES
  build_release
  exec build/vorlund "$@"
fi

echo "No display: rendering the demo to $PWD/vorlund.mp4 instead (640x360 unless --window WxH is given)"
# shellcheck disable=SC2086
install_missing $BUILD_PACKAGES $CAPTURE_PACKAGES
build_release

# Xvfb runs in a session of its own, so that Ctrl-C reaches only the capture (which then
# finishes the file with what it has rendered) and not the X server it draws on.
display_file=$(mktemp)
setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$display_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$display_file")"
export LIBGL_ALWAYS_SOFTWARE=1
# A later --window among the arguments overrides the default size.
status=0
build/vorlund --window 640x360 --capture vorlund.mp4 "$@" || status=$?
exit "$status"

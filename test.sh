#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest (under Xvfb when
# there is no display: the GL tests draw on Mesa's software renderer).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
# shellcheck disable=SC2086
install_missing $BUILD_PACKAGES $TEST_PACKAGES
build_release
export LIBGL_ALWAYS_SOFTWARE=1
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build --output-on-failure --no-tests=error -j2 "$@"
else
  exec ctest --test-dir build --output-on-failure --no-tests=error -j2 "$@"
fi

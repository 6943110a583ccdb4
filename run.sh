#!/usr/bin/env bash
# Installs what is missing, builds Release and starts the demo. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
# shellcheck disable=SC2086
install_missing $BUILD_PACKAGES
build_release
exec build/vorlund "$@"

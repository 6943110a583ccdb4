#!/usr/bin/env bash
# The Windows build, from Debian: installs mingw-w64, Wine and what else it needs, builds
# the libraries from Debian's source packages (cached: scripts/windows_deps.sh), cross-builds
# vorlund.exe, the tools and the tests into build-windows/, runs the suite under Wine on one
# Xvfb with one Wine prefix, packages build-windows/vorlund-windows-x64.zip and checks the
# zip alone in a clean Wine prefix.
#
#   scripts/windows.sh                 the whole suite under Wine
#   scripts/windows.sh --subset NAME   only the tests of the named subset (see below)
#   scripts/windows.sh --no-tests      build and package only
#
# Subsets: "ci", every test folder but the end-to-end program runs and the GL scene tests
# (app., scenes.), which take most of the time under Wine and cover what the zip check runs
# anyway: for a CI machine short of time. .ci/run runs the whole suite (a cold run of this
# script takes about a quarter of an hour on two cores). Environment: JOBS (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
# At most 4 jobs: the machine is shared, and the dependency build gains little beyond.
cores=$(nproc)
jobs=${JOBS:-$((cores < 4 ? cores : 4))}
tests=all
case "${1:-}" in
  --subset) tests=${2:?--subset needs a name}; shift 2 ;;
  --no-tests) tests=none; shift ;;
  "") ;;
  *) echo "windows.sh: unknown option $1" >&2; exit 2 ;;
esac

step() {
  local start=$SECONDS
  "$@"
  local status=$?
  echo "windows: $1 took $((SECONDS - start)) s"
  return $status
}

# shellcheck disable=SC2086
install_missing $WINDOWS_PACKAGES

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
build="build-windows"
export WINEDEBUG=-all
# Wine's sound drivers find no card here and say so at length through ALSA; without them the
# demo takes the same silent fallback as on a Windows machine without sound. Wine's debugger
# would wait on a crash (the death tests crash on purpose); without it the process just ends.
# GLFW loads XInput at start for game controllers (which the demo does not use) and unloads
# it in glfwTerminate, while a thread of Wine's xinput1_4 may still run in it: now and then
# a test that passed then died at its end ("Unhandled page fault" inside xinput1_4). Without
# XInput, GLFW goes without it, as on a Windows machine that lacks it.
export WINEDLLOVERRIDES="winealsa.drv,winepulse.drv,winedbg.exe,xinput1_1,xinput1_2,xinput1_3,xinput1_4,xinput9_1_0=d"
# Now and then (about one start in a few thousand, more on a loaded machine) the host's
# address randomisation puts something where Wine must map its shared user data, and the
# Windows program dies before it starts ("failed to map the shared user data"). Without
# the randomisation, for the Wine processes only, every start finds the same layout (where
# the system lets a process switch it off: a container's may not).
same_layout=()
if setarch x86_64 -R true 2>/dev/null; then
  same_layout=(setarch x86_64 -R)
fi

dependencies() {
  prefix=$(JOBS=$jobs scripts/windows_deps.sh | tail -1)
}

configure_and_build() {
  # A new library prefix (new package versions) starts the build folder afresh: CMake
  # keeps the old paths in its cache.
  if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^VORLUND_WINDOWS_PREFIX:.*=$prefix\$" "$build/CMakeCache.txt"; then
    rm -rf "$build"
  fi
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DVORLUND_WINDOWS_PREFIX="$prefix" -DIMGUI_BACKEND_DIR="$prefix/share/imgui/backends" >/dev/null
  cmake --build "$build" -j"$jobs"
}

run_suite() {
  local filter=()
  case "$tests" in
    all) ;;
    ci) filter=(-E '^(app|scenes)\.') ;;
    *) echo "windows.sh: no subset $tests" >&2; return 2 ;;
  esac
  export WINEPREFIX="$PWD/$build/wine-prefix"
  # One X server, one prefix for the whole suite and one Wine server kept alive across the
  # test programs, so each test pays for its own process only. The Wine server starts on the
  # X server: its desktop window is where the programs' windows live.
  local status=0
  "${same_layout[@]}" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    wine=$1 wineserver=$2 build=$3 jobs=$4; shift 4
    "$wine" cmd /c exit >/dev/null 2>&1
    "$wineserver" -p
    ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$jobs" "$@"
    status=$?
    "$wineserver" -k
    exit $status' bash "$wine" "$wineserver" "$build" "$jobs" "${filter[@]}" || status=$?
  echo "windows: skipped on Windows by name (tests/windows_skipped.txt):"
  grep -v '^#' tests/windows_skipped.txt | sed 's/^/  /'
  return $status
}

package() {
  local stage="$build/zip/vorlund"
  rm -rf "$build/zip" "$build/vorlund-windows-x64.zip"
  mkdir -p "$stage/Data" "$stage/licences"
  cp "$build/vorlund.exe" "$stage/"
  x86_64-w64-mingw32-strip "$stage/vorlund.exe"
  cp data/Musik.ogg "$stage/Data/"
  cp packaging/windows-readme.txt "$stage/README.txt"
  # The licences of what is linked into the program: GoogleTest is in the tests only.
  local licence name
  for licence in "$prefix"/licences/*; do
    name=$(basename "$licence")
    case "$name" in googletest-*) continue ;; esac
    cp "$licence" "$stage/licences/${name/%.txt.txt/.txt}"
  done
  # The C and C++ runtimes linked in with the program.
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/gcc-runtime.copyright.txt"
  cp /usr/share/doc/mingw-w64-common/copyright "$stage/licences/mingw-w64-runtime.copyright.txt"
  # Windows' own line ends for the texts.
  find "$stage" -name '*.txt' -exec sed -i 's/\r\{0,1\}$/\r/' {} +
  (cd "$build/zip" && zip -qr9 ../vorlund-windows-x64.zip vorlund)
  echo "windows: $build/vorlund-windows-x64.zip, $(stat -c %s "$build/vorlund-windows-x64.zip") bytes"
}

# The zip alone, unpacked into a clean Wine prefix: the version, a screenshot (byte for byte
# the Linux build's, when there is one in build/), and a live run of three seconds.
check_zip() {
  local check="$build/zip-check"
  rm -rf "$check"
  mkdir -p "$check"
  (cd "$check" && unzip -q ../vorlund-windows-x64.zip)
  export WINEPREFIX="$PWD/$check/wine-prefix"
  # Everything on one X server, where the prefix's Wine server starts.
  "${same_layout[@]}" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -e
    wine=$1 wineserver=$2 check=$3
    program=$check/vorlund/vorlund.exe
    "$wine" "$program" --version
    "$wine" "$program" --window 320x180 --screenshot 20 "$check/w.png"
    "$wine" "$program" --window 320x180 --seconds 3 --stats
    "$wineserver" -k' bash "$wine" "$wineserver" "$check"
  if [ -x build/vorlund ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" build/vorlund --window 320x180 --screenshot 20 "$check/l.png"
    if cmp -s "$check/w.png" "$check/l.png"; then
      echo "windows: the screenshot is byte for byte the Linux build's"
    else
      echo "windows: the screenshot differs from the Linux build's" >&2
      return 1
    fi
  fi
}

step dependencies
step configure_and_build
status=0
if [ "$tests" != none ]; then
  step run_suite || status=$?
fi
step package
step check_zip || status=$?
exit $status

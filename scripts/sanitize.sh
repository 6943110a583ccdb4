#!/usr/bin/env bash
# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer: builds everything
# with them into build-sanitize/ and runs every test there (under Xvfb when there is no
# display). Any report fails the test it happens in, the programs the tests start
# included. Leaks inside system libraries that are not ours are named, each with the
# reason, in scripts/lsan_suppressions.txt. Arguments go to ctest (e.g. -R name).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
install_missing $BUILD_PACKAGES $TEST_PACKAGES

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# Every program keeps the libraries it loads until it ends (see the file for why).
mkdir -p build-sanitize
cc -c -O2 -fPIC scripts/keep_libraries_loaded.c -o build-sanitize/keep_libraries_loaded.o
# Instrumented code runs several times slower: the longest tests get more time.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLUND_TEST_TIMEOUT=1200 \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$PWD/build-sanitize/keep_libraries_loaded.o -Wl,--export-dynamic-symbol=dlclose" >/dev/null
cmake --build build-sanitize -j"$(nproc)"

# intercept_tls_get_addr=0: the leak check's record of the thread-local blocks of libraries
# loaded at run time (the GL driver's) can hold a bogus range by the time the process ends;
# scanning it crashed the checker itself ("Tracer caught signal 11") in whichever GL test
# happened to end while the machine was busy. Our own thread-locals are static, and still
# scanned.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan_suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LIBGL_ALWAYS_SOFTWARE=1
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build-sanitize --output-on-failure -j2 "$@"
else
  exec ctest --test-dir build-sanitize --output-on-failure -j2 "$@"
fi

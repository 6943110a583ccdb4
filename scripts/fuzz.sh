#!/usr/bin/env bash
# Fuzzes the loaders: builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer into build-fuzz/, then runs each for SECONDS (default 60)
# from the seed corpus in fuzz/corpus/<target>/. What a target finds that is new stays in
# build-fuzz/corpus/<target>/ for the next run; a crashing input is kept in
# build-fuzz/crashes/ and makes the script fail. Prints executions per second and coverage.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(smart_format sync_track resource_name command_line ogg_decoder track_folder)

. scripts/packages.sh
# shellcheck disable=SC2086
install_missing $BUILD_PACKAGES $FUZZ_PACKAGES

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DVORLUND_TESTS=OFF -DVORLUND_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/%/_fuzz}"

mkdir -p build-fuzz/crashes build-fuzz/logs
# Leaks inside system libraries that are not ours (each explained in the file).
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan_suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
failed=()
summary=()
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  log=build-fuzz/logs/$target.log
  mkdir -p "$corpus"
  echo "fuzz: $target for $seconds s"
  status=0
  # -close_fd_mask=2: the loaders' own warnings stay quiet; libFuzzer and the sanitizers
  # still report on a descriptor of their own.
  "build-fuzz/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -close_fd_mask=2 \
    -artifact_prefix="build-fuzz/crashes/$target-" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  # A target that dies on its first input prints no progress lines: that is a failure to
  # report below, not a reason for grep to end the script here.
  last=$({ grep -E '^#[0-9]+' "$log" || true; } | tail -n 1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  features=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  inputs=$(find "$corpus" -type f | wc -l)
  summary+=("$(printf '%-14s %10s %9s %6s %7s %7s' "$target" "${runs:-?}" "${speed:-?}" "${cov:-?}" "${features:-?}" "$inputs")")
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    echo "fuzz: $target FAILED (exit status $status); the end of $log:" >&2
    tail -n 40 "$log" >&2
  fi
done

printf '%-14s %10s %9s %6s %7s %7s\n' target runs exec/s cov ft corpus
printf '%s\n' "${summary[@]}"
echo "(cov: code edges reached in our code; ft: libFuzzer's features; corpus: inputs kept)"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: crashes or failures in: ${failed[*]} (inputs in build-fuzz/crashes/)" >&2
  exit 1
fi

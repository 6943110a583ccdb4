#!/usr/bin/env bash
# Renders the same screenshots with two builds of the program and compares them byte for
# byte: a change that must keep every pixel (a move, an optimisation) is checked this way.
#
#   scripts/compare_screenshots.sh OLD_PROGRAM NEW_PROGRAM [SIZE] [TIMES...]
#
# SIZE defaults to 320x180, TIMES to 2 20 80 152 154. Extra arguments for both programs
# can be given in COMPARE_ARGS (e.g. COMPARE_ARGS="--scene 2"). Exit status 1 on a difference.
set -euo pipefail
old=$1 new=$2
size=${3:-320x180}
shift $(( $# < 3 ? $# : 3 ))
times=("$@")
[ ${#times[@]} -gt 0 ] || times=(2 20 80 152 154)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
runner=()
[ -z "${DISPLAY:-}" ] && runner=(xvfb-run -a -s "-screen 0 1280x1024x24")
status=0
for t in "${times[@]}"; do
  # shellcheck disable=SC2086
  (cd "$(dirname "$old")" && "${runner[@]}" "$old" --window "$size" ${COMPARE_ARGS:-} --screenshot "$t" "$out/old_$t.png")
  # shellcheck disable=SC2086
  (cd "$(dirname "$new")" && "${runner[@]}" "$new" --window "$size" ${COMPARE_ARGS:-} --screenshot "$t" "$out/new_$t.png")
  if cmp -s "$out/old_$t.png" "$out/new_$t.png"; then
    echo "$t s: identical"
  else
    echo "$t s: DIFFERENT"
    status=1
  fi
done
exit "$status"

#!/usr/bin/env bash
# How honest the capture's "time left" is: runs one capture and, at each of its 5 % lines,
# sets the estimate against the time that was really left until the 100 % line.
#
#   scripts/estimate_check.sh PROGRAM [CAPTURE ARGUMENTS...]
#
# The arguments default to the extended cut at 640x360 (--cut extended --window 640x360).
# Prints one row per line (percent, estimate, truth, error as a share of the truth) and
# the worst error from 10 % on. Pin it to a few cores (taskset -c 10,11) to see what a
# small machine sees; the machine's other work moves the truth, not only the estimate.
set -euo pipefail
[ $# -ge 1 ] || { sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
program=$(realpath "$1")
shift
arguments=("$@")
[ ${#arguments[@]} -gt 0 ] || arguments=(--cut extended --window 640x360)

runner=()
[ -z "${DISPLAY:-}" ] && runner=(xvfb-run -a -s "-screen 0 1280x1024x24")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
# Each line of stderr with the moment it arrived. stderr is a pipe here, so the progress
# comes as plain lines every 5 %.
start=$EPOCHREALTIME
(cd "$(dirname "$program")" &&
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "${runner[@]}" "$program" "${arguments[@]}" --capture "$out/video.mp4" \
    2>&1 >/dev/null) | while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done >"$out/log"
end=$EPOCHREALTIME
grep -q ' capture 100%' "$out/log" || { cut -d' ' -f2- "$out/log"; echo "the capture did not finish" >&2; exit 1; }
grep -o 'timed .* for the estimate.*' "$out/log" || true

awk -v start="$start" -v end="$end" '
  function seconds(clock,   parts, n) {
    n = split(clock, parts, ":")
    return n == 3 ? parts[1] * 3600 + parts[2] * 60 + parts[3] : parts[1] * 60 + parts[2]
  }
  / capture +[0-9]+%/ {
    percent = $3 + 0
    for (i = 1; i < NF; ++i) if ($(i + 1) == "left") left = $i
    at[++n] = $1; pct[n] = percent; est[n] = left == "?" ? -1 : seconds(left)
    if (percent == 100) finished = $1
  }
  END {
    printf "%4s  %8s  %8s  %7s\n", "%", "estimate", "truth", "error"
    worst = 0
    for (i = 1; i <= n; ++i) {
      if (pct[i] == 100) continue
      truth = finished - at[i]
      error = est[i] < 0 ? 1 : (est[i] - truth) / truth
      printf "%3d%%  %7.0fs  %7.1fs  %+6.1f%%\n", pct[i], est[i], truth, 100 * error
      if (pct[i] >= 10 && (error < 0 ? -error : error) > worst) worst = error < 0 ? -error : error
    }
    printf "rendering took %.1f s (%.1f s more to finish and check the video)\n", finished - start, end - finished
    printf "worst error from 10 %% on: %.1f %%\n", 100 * worst
  }' "$out/log"

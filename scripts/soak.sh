#!/usr/bin/env bash
# Soak test: the live demo, looping, in a 160x90 window on a private Xvfb for MINUTES.
# Once a minute it records the resident memory, the ticks and the music position (the
# program's --stats-every 60 lines), and at the end prints a table and a verdict:
#   - memory after the first loop of the music grows by less than 2 MB;
#   - ticks stay within 1 % of 60 per second;
#   - the clock steps back only at the music's restarts.
# Exit status 0 when all three hold, 1 when one does not, 2 when it cannot run. It takes
# as long as asked, so it is not part of CI.
#
#   scripts/soak.sh MINUTES        (after a build: ./test.sh or ./run.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-}
[[ "$minutes" =~ ^[1-9][0-9]*$ ]] || { echo "usage: scripts/soak.sh MINUTES" >&2; exit 2; }
[ -x build/vorlund ] || { echo "soak: no build/vorlund; build first (./test.sh)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "soak: needs Xvfb (the xvfb package)" >&2; exit 2; }

work=$(mktemp -d)
setsid Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "soak: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n 1 "$work/display")"
export LIBGL_ALWAYS_SOFTWARE=1

echo "soak: $minutes minutes at 160x90 on $DISPLAY; load at the start:$(uptime | sed 's/.*load average://')"
# A few seconds more than asked, so that the last minute's line comes too.
coproc DEMO { exec build/vorlund --window 160x90 --seconds $((minutes * 60 + 5)) --stats-every 60 2>"$work/stderr"; }
demo_pid=$DEMO_PID
exec {demo_out}<&"${DEMO[0]}"
while IFS= read -r line <&"$demo_out"; do
  [[ "$line" == clock\ * ]] || continue
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$demo_pid/status" 2>/dev/null || echo 0)
  echo "$line rss_kb $rss" >>"$work/samples"
  echo "soak: $line rss_kb $rss"
done
status=0
wait "$demo_pid" || status=$?
echo "soak: load at the end:$(uptime | sed 's/.*load average://')"
if [ "$status" -ne 0 ] || [ ! -s "$work/samples" ]; then
  echo "soak: the demo ended with status $status" >&2
  cat "$work/stderr" >&2
  exit 1
fi

# Fields of a sample: clock seconds S ticks T music M restarts R rewinds W frames F rss_kb K.
awk '
  { seconds[NR] = $3; ticks[NR] = $5; music[NR] = $7; restarts[NR] = $9; rewinds[NR] = $11; rss[NR] = $15 }
  END {
    printf "%6s %9s %8s %8s %9s %8s %7s %8s\n", "minute", "seconds", "ticks", "ticks/s", "music", "restarts", "rewinds", "rss_MB"
    ticksOk = 1; backOk = 1; base = 0; peak = 0
    for (i = 1; i <= NR; ++i) {
      rate = "-"
      if (i > 1) {
        r = (ticks[i] - ticks[i - 1]) / (seconds[i] - seconds[i - 1])
        rate = sprintf("%.3f", r)
        if (r < 59.4 || r > 60.6) ticksOk = 0
      }
      if (rewinds[i] != restarts[i]) backOk = 0
      if (restarts[i] >= 1) {
        if (base == 0) base = rss[i]
        else if (rss[i] > peak) peak = rss[i]
      }
      printf "%6d %9.1f %8d %8s %9.3f %8d %7d %8.1f\n", i - 1, seconds[i], ticks[i], rate, music[i], restarts[i], rewinds[i], rss[i] / 1024
    }
    verdict = 0
    if (base == 0 || peak == 0) {
      print "memory: FAIL: the run was too short to see memory after the first loop (it takes about 3 minutes)"
      verdict = 1
    } else {
      growth = peak - base
      printf "memory: %s: %.2f MB after the first loop (%.1f MB), at most %.1f MB later; limit 2 MB\n",
             growth < 2048 ? "ok" : "FAIL", growth / 1024, base / 1024, peak / 1024
      if (growth >= 2048) verdict = 1
    }
    printf "ticks: %s: every minute within 1 %% of 60 per second\n", ticksOk ? "ok" : "FAIL"
    printf "clock: %s: %d steps back, %d restarts of the music\n", backOk ? "ok" : "FAIL", rewinds[NR], restarts[NR]
    if (!ticksOk || !backOk) verdict = 1
    print verdict ? "verdict: FAIL" : "verdict: ok"
    exit verdict
  }' "$work/samples"

#!/usr/bin/env bash
# Measures the speed of two builds of the program side by side, on this machine:
#
#   scripts/measure_speed.sh OLD_PROGRAM NEW_PROGRAM [FIGURE...]
#
# FIGURE is any of (all of them by default):
#   span   capture of 20 to 30 s at 640x360 with both builds: seconds of work per second of video
#   whole  capture of the whole demo at 640x360 with the new build (with the old one too
#          when MEASURE_OLD_WHOLE=1; it takes several minutes)
#   bench  the new build's --bench --at 20 stage table at 640x360 and 1280x720, before
#          (VORLUND_PLAIN=1: the plain path, every shortcut off) and after
#   live   frames per second of the live run at 1280x720 (--stats, 20 s) with both builds
#   shots  screenshots at 2, 20, 80, 152 and 154 s at 320x180, byte for byte (compare_screenshots.sh)
#
# Each figure is printed with the load average at its start: the machine's other work
# slows everything down, so measure on a quiet machine, or compare figures taken together.
# Each program runs in its own folder, where it finds Data/Musik.ogg.
set -euo pipefail
[ $# -ge 2 ] || { sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
old=$(realpath "$1") new=$(realpath "$2")
shift 2
figures=("$@")
[ ${#figures[@]} -gt 0 ] || figures=(span whole bench live shots)

runner=()
[ -z "${DISPLAY:-}" ] && runner=(xvfb-run -a -s "-screen 0 1920x1080x24")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

load() { cut -d' ' -f1 /proc/loadavg; }

# run PROGRAM ARGS...: runs it in its folder under the display runner; stderr to $out/err.
run() {
  local program=$1
  shift
  (cd "$(dirname "$program")" && SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "${runner[@]}" "$program" "$@" 2>"$out/err")
}

# capture NAME PROGRAM ARGS...: one capture, its own figure of work per second of video.
capture() {
  local name=$1 program=$2
  shift 2
  local before
  before=$(load)
  run "$program" --window 640x360 --capture "$out/video.mp4" "$@" >/dev/null || { cat "$out/err"; return 1; }
  local figure size
  figure=$(grep -ao '[0-9.]* s of rendering per second of video' "$out/err" | cut -d' ' -f1)
  size=$(stat -c %s "$out/video.mp4")
  echo "$name: $figure s per second of video, file $size bytes (load $before)"
}

for figure in "${figures[@]}"; do
  case $figure in
    span)
      capture "capture 20-30 s 640x360 old" "$old" --from 20 --to 30
      capture "capture 20-30 s 640x360 new" "$new" --from 20 --to 30
      ;;
    whole)
      capture "capture whole demo 640x360 new" "$new"
      if [ "${MEASURE_OLD_WHOLE:-0}" = 1 ]; then capture "capture whole demo 640x360 old" "$old"; fi
      ;;
    bench)
      for size in 640x360 1280x720; do
        for plain in 1 0; do
          label=$([ $plain = 1 ] && echo "before (VORLUND_PLAIN=1)" || echo "after")
          echo "bench --at 20 $size $label (load $(load)):"
          VORLUND_PLAIN=$plain run "$new" --window "$size" --bench --at 20 | grep '^frame' | sed 's/^/  /'
        done
      done
      ;;
    live)
      for program in "$old" "$new"; do
        name=$([ "$program" = "$old" ] && echo old || echo new)
        before=$(load)
        stats=$(run "$program" --window 1280x720 --seconds 20 --stats | grep '^passes')
        fps=$(echo "$stats" | awk '{for (i = 1; i < NF; ++i) { if ($i == "frames") f = $(i + 1); if ($i == "seconds") s = $(i + 1) } printf "%.1f", f / s}')
        echo "live 1280x720 $name: $fps frames per second ($stats) (load $before)"
      done
      ;;
    shots)
      echo "screenshots old against new (load $(load)):"
      "$(dirname "$0")/compare_screenshots.sh" "$old" "$new" 320x180 2 20 80 152 154
      ;;
    *)
      echo "unknown figure: $figure" >&2
      exit 2
      ;;
  esac
done

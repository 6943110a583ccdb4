#!/usr/bin/env bash
# Captures and screenshots onto a disk that is nearly full: each must fail with exit
# status 1 and one line saying why, and leave the earlier file as it was.
#
#   scripts/full_disk_check.sh [PROGRAM]      (PROGRAM defaults to build/vorlund)
#
# A small tmpfs stands in for the disk. Mounting one needs root, or a user namespace
# (unshare -r) where the system allows them; the mount is private to this script. The
# suite covers the same faults without root (a stand-in ffmpeg, /dev/full, a file size
# limit); this is the real thing, run by hand.
set -uo pipefail
program=$(realpath "${1:-build/vorlund}")
if [ -z "${VORLUND_PRIVATE_MOUNTS:-}" ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(-r)
  exec env VORLUND_PRIVATE_MOUNTS=1 unshare "${as_root[@]}" -m "$0" "$program"
fi
runner=()
[ -z "${DISPLAY:-}" ] && runner=(xvfb-run -a -s "-screen 0 1280x1024x24")
work=$(mktemp -d)
disk="$work/disk"
mkdir "$disk"
trap 'umount "$disk" 2>/dev/null; rm -rf "$work"' EXIT
status=0

# A fresh tmpfs of SIZE holding FILE (a copy of EARLIER) and a filler that leaves about FREE bytes.
prepare() {
  local size=$1 earlier=$2 file=$3 free=$4
  umount "$disk" 2>/dev/null
  mount -t tmpfs -o "size=$size" tmpfs "$disk" || { echo "cannot mount a tmpfs"; exit 2; }
  cp "$earlier" "$disk/$file"
  local avail
  avail=$(df --output=avail -B1 "$disk" | tail -1)
  head -c $((avail - free)) /dev/zero >"$disk/filler"
}

# Runs the program with ARGS, then checks its exit status, its stderr and the earlier file.
check() {
  local name=$1 earlier=$2 file=$3
  shift 3
  local start end code
  start=$(date +%s.%N)
  "${runner[@]}" "$program" "$@" 2>"$work/err" >/dev/null
  code=$?
  end=$(date +%s.%N)
  printf '%s: exit %d after %.1f s\n' "$name" "$code" "$(echo "$end - $start" | bc)"
  grep -v '^capture ' "$work/err" | sed 's/^/  /'
  local left
  left=$(find "$disk" -name '.*vorlund-partial*' | wc -l)
  if [ "$code" -eq 1 ] && cmp -s "$earlier" "$disk/$file" && [ "$left" -eq 0 ]; then
    echo "  PASS: exit 1, $file is the earlier file, no partial file left"
  else
    echo "  FAIL: the earlier $file $(cmp -s "$earlier" "$disk/$file" && echo stayed || echo 'was replaced'), $left partial file(s) left"
    status=1
  fi
}

ffmpeg -v error -y -f lavfi -i testsrc=size=160x90:rate=60 -t 2 -c:v libx264 -pix_fmt yuv420p "$work/earlier.mp4"
head -c 3000 /dev/urandom >"$work/earlier.png"

# 28 KB free: at 160x90 ffmpeg gets its frames onto the disk but not the index after
# them, reports "Error writing trailer" and exits 0; at 640x360 the frames do not fit.
for size in 160x90 320x180 640x360; do
  prepare 256k "$work/earlier.mp4" clip.mp4 $((28 * 1024))
  check "capture at $size" "$work/earlier.mp4" clip.mp4 --window "$size" --capture "$disk/clip.mp4" --from 0 --to 1
done
prepare 64k "$work/earlier.png" shot.png 4096
check "screenshot" "$work/earlier.png" shot.png --window 320x180 --screenshot 20 "$disk/shot.png"
exit "$status"

#!/usr/bin/env bash
# Checks the one rule of the source folders: includes point down. Each folder may include
# only from itself and from the folders listed for it; prints every include that breaks it.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A allowed=(
  [core]=""
  [audio]=""
  [assets]="core"
  [gfx]="core assets"
  [platform]="core gfx"
  [smart]="gfx assets core"
  [engine]="core audio assets gfx platform smart"
  [scenes]="engine core audio assets gfx platform smart"
  [fx]="engine core audio assets gfx platform smart"
  [launcher]="platform core assets"
  [capture]="core"
  [editor]="engine core audio assets gfx platform smart"
)
status=0
for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$hit")
    [ "$target" = "$folder" ] && continue
    if ! grep -qw -- "$target" <<<"${allowed[$folder]}"; then
      echo "layers: $file includes from $target/, which $folder/ may not use: ${hit#*:}"
      status=1
    fi
  done < <(grep -Hn '#include "[^/"]*/' "$folder"/*.h "$folder"/*.cpp 2>/dev/null || true)
done
exit "$status"

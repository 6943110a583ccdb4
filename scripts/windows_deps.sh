#!/usr/bin/env bash
# Builds the libraries that vorlund.exe links, for 64-bit Windows with mingw-w64, from
# Debian's own source packages (apt-get source), as static libraries with only the parts we
# use. They go into a cache outside the clone, keyed by the package versions, the compiler
# and this script, so a second run finds them and does nothing.
#
#   scripts/windows_deps.sh        prints the install prefix on its last line
#
# Environment: VORLUND_WINDOWS_CACHE (default /var/tmp/vorlund-windows), JOBS (default 4).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache_root=${VORLUND_WINDOWS_CACHE:-/var/tmp/vorlund-windows}
jobs=${JOBS:-4}
triplet=x86_64-w64-mingw32
toolchain="$here/../cmake/mingw-w64-x86_64.cmake"

# Source package, and the upstream tarball we may unpack by hand when the archive has lost
# the package's Debian tarball (after checking it against the .dsc).
packages="glfw3 libepoxy libsdl2 libogg libvorbis kissfft googletest imgui lz4"

log() { echo "windows-deps: $*" >&2; }

# apt-get source needs a deb-src line for the archive this machine already uses: copy the
# machine's own deb entries as deb-src, so no host name is written anywhere by us.
ensure_deb_src() {
  if apt-cache showsrc glfw3 2>/dev/null | grep -q '^Version:'; then
    return 0
  fi
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  local made=0
  if ls /etc/apt/sources.list.d/*.sources >/dev/null 2>&1; then
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
      case "$f" in *vorlund-deb-src*) continue ;; esac
      grep -q '^Types:.*\bdeb\b' "$f" || continue
      sed -E 's/^Types:.*/Types: deb-src/' "$f" | $sudo tee -a /etc/apt/sources.list.d/vorlund-deb-src.sources >/dev/null
      echo | $sudo tee -a /etc/apt/sources.list.d/vorlund-deb-src.sources >/dev/null
      made=1
    done
  fi
  if [ "$made" -eq 0 ] && [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/vorlund-deb-src.list >/dev/null
  fi
  $sudo apt-get update -qq
}

version_of() { apt-cache showsrc "$1" | awk '/^Version:/{print $2; exit}'; }

ensure_deb_src
key_text=""
for p in $packages; do
  v=$(version_of "$p")
  [ -n "$v" ] || { log "no source package $p in the archive"; exit 1; }
  key_text+="$p=$v "
done
key_text+="gcc=$($triplet-gcc-posix -dumpfullversion) stb=$(dpkg-query -W -f='${Version}' libstb-dev) "
key_text+="script=$(cat "$0" "$toolchain" | sha256sum | cut -c1-16)"
key=$(echo "$key_text" | sha256sum | cut -c1-16)
top="$cache_root/$key"
prefix="$top/prefix"
if [ -f "$prefix/.complete" ]; then
  log "cached in $prefix"
  echo "$prefix"
  exit 0
fi
log "building into $top ($key_text)"
rm -rf "$top"
mkdir -p "$top/src" "$top/build" "$prefix"
echo "$key_text" > "$top/versions.txt"

# Unpacks source package $1 into $top/src and prints its folder.
fetch() {
  local p=$1 dir
  cd "$top/src"
  if ! apt-get source -qq "$p" > "fetch-$p.log" 2>&1; then
    # The archive may miss the Debian tarball: take the upstream one if its checksum is
    # the one the package's .dsc names.
    local dsc orig sum
    dsc=$(ls "${p}"_*.dsc 2>/dev/null | head -1)
    orig=$(ls "${p}"_*.orig.tar.* 2>/dev/null | head -1)
    if [ -z "$dsc" ] || [ -z "$orig" ]; then
      log "apt-get source $p failed:"; cat "fetch-$p.log" >&2; exit 1
    fi
    sum=$(sha256sum "$orig" | cut -d' ' -f1)
    if ! grep -q "^ $sum $(stat -c %s "$orig") $(basename "$orig")\$" "$dsc"; then
      log "$orig does not match $dsc"; exit 1
    fi
    log "$p: the archive has no Debian tarball; building the upstream one ($(basename "$orig"), checksum as in the .dsc)"
    dir="$top/src/$p-upstream"
    mkdir -p "$dir"
    tar -xf "$orig" -C "$dir" --strip-components=1
    echo "$dir"
    return
  fi
  dir=$(find "$top/src" -mindepth 1 -maxdepth 1 -type d -name "${p}-*" | head -1)
  echo "$dir"
}

cmake_lib() {
  local name=$1 src=$2; shift 2
  log "$name"
  cmake -S "$src" -B "$top/build/$name" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVORLUND_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF "$@" > "$top/build/$name.log" 2>&1 ||
    { tail -30 "$top/build/$name.log" >&2; exit 1; }
  cmake --build "$top/build/$name" -j"$jobs" >> "$top/build/$name.log" 2>&1 ||
    { tail -30 "$top/build/$name.log" >&2; exit 1; }
  cmake --install "$top/build/$name" >> "$top/build/$name.log" 2>&1
}

# GLFW: the library only.
src=$(fetch glfw3)
cmake_lib glfw "$src" -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF

# SDL2: audio and what it needs (threads, timers, events, loading the Windows audio DLLs);
# no video, input devices, haptics, sensors or renderer. Linked in statically, it needs no
# dynamic API (whose table would name the video functions that are left out); SDL wants
# that switched off in its header itself.
src=$(fetch libsdl2)
sed -i 's/^#define SDL_DYNAMIC_API 1$/#define SDL_DYNAMIC_API 0/' "$src/src/dynapi/SDL_dynapi.h"
cmake_lib sdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_AUDIO=ON -DSDL_VIDEO=OFF -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
  -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_FILESYSTEM=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
  -DSDL_VIRTUAL_JOYSTICK=OFF -DSDL_DIRECTX=OFF -DSDL_RENDER_D3D=OFF -DSDL_OPENGL=OFF \
  -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_WASAPI=ON

# Ogg and Vorbis.
src=$(fetch libogg)
cmake_lib ogg "$src" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
src=$(fetch libvorbis)
cmake_lib vorbis "$src" -DBUILD_TESTING=OFF

# KissFFT: the float build with the real transform, as Debian's kissfft-float. Its
# CMakeLists takes the install folders from GNUInstallDirs on UNIX only: name them.
src=$(fetch kissfft)
cmake_lib kissfft "$src" -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_INCLUDEDIR=include -DKISSFFT_DATATYPE=float -DKISSFFT_STATIC=ON -DKISSFFT_TEST=OFF \
  -DKISSFFT_TOOLS=OFF -DKISSFFT_PKGCONFIG=ON -DKISSFFT_OPENMP=OFF

# GoogleTest: gtest only.
src=$(fetch googletest)
cmake_lib googletest "$src" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON

# libepoxy: the WGL dispatch only (meson).
src=$(fetch libepoxy)
log "epoxy"
cat > "$top/build/meson-cross.txt" <<EOF
[binaries]
c = '$triplet-gcc-posix'
cpp = '$triplet-g++-posix'
ar = '$triplet-gcc-ar-posix'
strip = '$triplet-strip'
windres = '$triplet-windres'
pkg-config = 'false'

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
meson setup "$top/build/epoxy" "$src" --cross-file "$top/build/meson-cross.txt" \
  --prefix "$prefix" --libdir lib --buildtype release --default-library static \
  -Dtests=false -Ddocs=false -Dglx=no -Degl=no -Dx11=false > "$top/build/epoxy.log" 2>&1 ||
  { tail -30 "$top/build/epoxy.log" >&2; exit 1; }
ninja -C "$top/build/epoxy" -j"$jobs" install >> "$top/build/epoxy.log" 2>&1 ||
  { tail -30 "$top/build/epoxy.log" >&2; exit 1; }

# stb: the implementations Debian's libstb carries that we and Dear ImGui use, compiled
# from this machine's libstb-dev headers.
log "stb"
mkdir -p "$top/build/stb" "$prefix/include/stb" "$prefix/lib/pkgconfig"
cp /usr/include/stb/*.h "$prefix/include/stb/"
cat > "$top/build/stb/stb.c" <<'EOF'
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
EOF
$triplet-gcc-posix -O2 -I"$prefix/include/stb" -c "$top/build/stb/stb.c" -o "$top/build/stb/stb.o"
$triplet-gcc-ar-posix rcs "$prefix/lib/libstb.a" "$top/build/stb/stb.o"
cat > "$prefix/lib/pkgconfig/stb.pc" <<EOF
prefix=$prefix
Name: stb
Description: single-file image and font libraries
Version: $(dpkg-query -W -f='${Version}' libstb-dev)
Libs: -L\${prefix}/lib -lstb
Cflags: -I\${prefix}/include/stb
EOF

# LZ4: the block format only (lib/lz4.c), which the snapshots' compression uses.
src=$(fetch lz4)
log "lz4"
mkdir -p "$top/build/lz4"
$triplet-gcc-posix -O2 -c "$src/lib/lz4.c" -o "$top/build/lz4/lz4.o"
$triplet-gcc-ar-posix rcs "$prefix/lib/liblz4.a" "$top/build/lz4/lz4.o"
cp "$src/lib/lz4.h" "$prefix/include/"
cat > "$prefix/lib/pkgconfig/liblz4.pc" <<EOF
prefix=$prefix
Name: lz4
Description: fast lossless compression (block format)
Version: $(version_of lz4)
Libs: -L\${prefix}/lib -llz4
Cflags: -I\${prefix}/include
EOF

# Dear ImGui: the library as Debian builds it (its stb from libstb), and the GLFW and
# OpenGL 3 backends as sources for the project to compile, like libimgui-dev's examples.
src=$(fetch imgui)
log "imgui"
mkdir -p "$top/build/imgui" "$prefix/include/imgui" "$prefix/share/imgui/backends"
objs=()
for f in imgui.cpp imgui_demo.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp misc/cpp/imgui_stdlib.cpp; do
  o="$top/build/imgui/$(basename "$f" .cpp).o"
  $triplet-g++-posix -O2 -I"$src" -I"$prefix/include" -DIMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION \
    -DIMGUI_STB_RECT_PACK_FILENAME='<stb/stb_rect_pack.h>' -DIMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION \
    -DIMGUI_STB_TRUETYPE_FILENAME='<stb/stb_truetype.h>' -c "$src/$f" -o "$o" &
  objs+=("$o")
done
wait
$triplet-gcc-ar-posix rcs "$prefix/lib/libimgui.a" "${objs[@]}"
cp "$src"/*.h "$src"/misc/cpp/*.h "$prefix/include/imgui/"
cp "$src"/backends/imgui_impl_glfw.* "$src"/backends/imgui_impl_opengl3.* "$src"/backends/imgui_impl_opengl3_loader.h \
  "$prefix/share/imgui/backends/"
mkdir -p "$prefix/include/imgui/backends"
cp "$src"/backends/imgui_impl_glfw.h "$src"/backends/imgui_impl_opengl3.h "$prefix/include/imgui/backends/"
cat > "$prefix/lib/pkgconfig/imgui.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include/imgui
Name: imgui
Description: Bloat-free Immediate Mode Graphical User interface for C++
Version: 1.86
Requires: stb
Libs: -L\${libdir} -limgui
Cflags: -I\${includedir}
EOF

# The licences that go into the zip, one file per library.
mkdir -p "$prefix/licences"
for d in "$top"/src/*/; do
  name=$(basename "$d")
  for f in copyright LICENSE LICENSE.txt LICENSE.md COPYING COPYING.txt; do
    if [ -f "$d/debian/copyright" ] && [ "$f" = copyright ]; then
      cp "$d/debian/copyright" "$prefix/licences/$name.copyright.txt"
    elif [ -f "$d/$f" ]; then
      cp "$d/$f" "$prefix/licences/$name.$f.txt"
    fi
  done
done
cp /usr/share/doc/libstb-dev/copyright "$prefix/licences/stb.copyright.txt"

touch "$prefix/.complete"
# Builds for other versions are of no more use.
find "$cache_root" -mindepth 1 -maxdepth 1 -type d ! -name "$key" -exec rm -rf {} +
log "done"
echo "$prefix"

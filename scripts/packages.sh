# Debian packages the project needs, and an installer for the missing ones.
# Sourced by run.sh and test.sh.

# dpkg-dev (dpkg-shlibdeps) and file are what `cpack -G DEB` needs to name the .deb's dependencies.
# libx11-dev and libxss-dev: the window holds off the screen saver through X11's screen saver extension.
# liblz4-dev: the snapshots of a jump keep the pictures' targets compressed.
BUILD_PACKAGES="cmake g++ make pkg-config libglfw3-dev libepoxy-dev libsdl2-dev libvorbis-dev
  libkissfft-dev libfltk1.3-dev libstb-dev libimgui-dev libgl-dev libgl1-mesa-dri libglx-mesa0 libx11-dev
  libxss-dev liblz4-dev dpkg-dev file"
# libxfixes-dev: tests read the pointer's image to see whether the demo hides it.
TEST_PACKAGES="googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool ffmpeg libxfixes-dev"
# What ./run.sh needs on a machine with no display, where it renders the demo to a video.
CAPTURE_PACKAGES="ffmpeg xvfb xauth"
# scripts/windows.sh: the mingw-w64 cross compilers (the posix thread variant, for
# std::thread), Wine to run the tests and the zip check, meson and ninja for libepoxy's
# build, dpkg-dev for apt-get source, zip for the package, the host's Mesa for Wine's
# OpenGL, libstb-dev, whose headers give the Windows build its stb, and fonts-wine (which
# libwine only recommends) for the text of the Win32 dialog and message boxes.
WINDOWS_PACKAGES="cmake make pkg-config gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix wine64 meson
  ninja-build dpkg-dev xz-utils zip unzip xvfb xauth libgl1 libglx-mesa0 libgl1-mesa-dri libstb-dev g++ fonts-wine"
# scripts/fuzz.sh: clang and its runtime libraries (libFuzzer, the sanitizers), which the
# clang package only recommends.
FUZZ_PACKAGES="clang libclang-rt-14-dev"

install_missing() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_release() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j"$(nproc)"
}

#!/usr/bin/env bash
# Builds both release archives into dist/:
#   relalg-VERSION-linux-x86_64.tar.gz   (bin/: every program; share/man/man1/: their
#       manual pages; share/doc/relalg/: README.md, docs/, examples/)
#   relalg-VERSION-windows-x86_64.zip    (every program's .exe, README.md, docs/, examples/)
# VERSION is the one in CMakeLists.txt's project(). Needs cmake, g++ and
# the mingw-w64 cross compiler (Debian package g++-mingw-w64-x86-64-posix).
#   packaging/archives.sh
set -euo pipefail
cd "$(dirname "$0")/.."

archive() { # archive BUILD_DIR [CMAKE_OPTIONS...]
  local build=$1
  shift
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@"
  cmake --build "$build" -j2
  cpack --config "$build/CPackConfig.cmake" -B dist
}
archive build-release-linux
archive build-release-windows --toolchain cmake/mingw-w64.cmake
rm -rf dist/_CPack_Packages
ls -l dist

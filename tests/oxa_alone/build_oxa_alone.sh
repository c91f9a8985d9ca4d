#!/usr/bin/env bash
# Configures the UI library from its own folder, with nothing of the rest of
# the project, and builds the library: proof that oxa stands alone. Every
# source of the library compiles with oxa/ and Qt as its only include roots,
# and the shared library links with no undefined symbol against Qt, giflib
# and libimagequant alone.
# Built unoptimised and without debug information (the Debug flags
# replaced), to stay cheap.
#   build_oxa_alone.sh OXA_SOURCE_DIR BUILD_DIR [CMAKE] [GENERATOR] [CXX]
set -euo pipefail
source_dir=$1
build_dir=$2
cmake=${3:-cmake}
generator=${4:-Ninja}
cxx=${5:-c++}

rm -rf "$build_dir"
start=$(date +%s)
"$cmake" -S "$source_dir" -B "$build_dir" -G "$generator" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" \
  -DCMAKE_SHARED_LINKER_FLAGS="-Wl,--no-undefined"
"$cmake" --build "$build_dir" --target oxa -j2

library=$(find "$build_dir" -name 'liboxa.so*' -type f | head -n 1)
if [[ -z "$library" ]]; then
  echo "FAIL: no liboxa.so under $build_dir"
  exit 1
fi
# What the library needs at run time: Qt, giflib and libimagequant (the
# screen frame codec) and the C and C++ runtimes only.
needed=$(objdump -p "$library" | awk '/NEEDED/ { print $2 }')
echo "$library needs:" $needed
for lib in $needed; do
  case "$lib" in
    libQt6Core.so*|libQt6Gui.so*|libgif.so*|libimagequant.so*|libstdc++.so*|libm.so*|libgcc_s.so*|libc.so*|ld-linux*.so*) ;;
    *) echo "FAIL: liboxa needs $lib"; exit 1 ;;
  esac
done
echo "oxa built alone in $(( $(date +%s) - start )) s"

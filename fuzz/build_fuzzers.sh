#!/usr/bin/env bash
# Configures and builds the fuzz targets with clang.
#
#   build_fuzzers.sh <build dir> <clang++> [compiler launcher]
set -euo pipefail
build="$1" cxx="$2" launcher="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
  ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} >"$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j2

#!/usr/bin/env bash
# Configures and builds everything into ${BUILD_DIR:-build}.
# The default build is optimised without debug information: with it the tree of
# about a hundred statically linked test programs takes some 7 GB, without it
# about 0.5 GB. BUILD_TYPE=RelWithDebInfo gives a debuggable build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
type=${BUILD_TYPE:-Release}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"

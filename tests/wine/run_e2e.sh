#!/usr/bin/env bash
# Runs the end-to-end tests of zandiro.exe under Wine (tests/wine/), which are a program of this
# machine: `build` builds them in the host build (configured there first when there is none yet),
# `run` runs one part of them against the Windows build's programs.
#
# Usage: run_e2e.sh build <source dir> <host build dir>
#        run_e2e.sh run <host build dir> <part> <parts> <wine-run> <prefix> <zandiro.exe> <probe.exe>
set -euo pipefail

case "${1:-}" in
  build)
    source_dir=$(realpath "$2")
    host_build=$(realpath -m "$3")
    if [[ ! -f "$host_build/CMakeCache.txt" ]]; then
      echo "== configuring the host build in $host_build"
      cmake -S "$source_dir" -B "$host_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=g++ >/dev/null
    fi
    cmake --build "$host_build" --target zandiro_wine_e2e_tests
    ;;
  run)
    [[ $# -eq 8 ]] || { echo "usage: run_e2e.sh run <host build> <part> <parts> <wine-run> <prefix> <zandiro.exe> <probe.exe>" >&2; exit 2; }
    tests=$(realpath -m "$2")/tests/wine/zandiro_wine_e2e_tests
    export GTEST_SHARD_INDEX=$3 GTEST_TOTAL_SHARDS=$4
    export ZANDIRO_WINE_RUN=$(realpath "$5") ZANDIRO_WINE_PREFIX=$(realpath -m "$6")
    export ZANDIRO_WINE_PROGRAM=$(realpath "$7") ZANDIRO_WINE_PROBE=$(realpath "$8")
    exec "$tests"
    ;;
  *)
    echo "usage: run_e2e.sh (build <source dir> <host build> | run ...)" >&2
    exit 2
    ;;
esac

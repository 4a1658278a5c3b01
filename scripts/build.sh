#!/usr/bin/env bash
# Configures (once) and builds one build tree.
#   usage: scripts/build.sh release|sanitize [TARGET]
set -euo pipefail
cd "$(dirname "$0")/.."
kind=$1
target=${2:-all}
jobs=${QUILL_JOBS:-2}
case "$kind" in
  release) dir=build/release; flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  sanitize) dir=build/sanitize; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILL_SANITIZE=ON -DQUILL_BUILD_BENCHMARKS=OFF) ;;
  *) echo "usage: $0 release|sanitize [TARGET]" >&2; exit 2 ;;
esac
# A compiler cache, where one is installed, lets several build trees share work.
command -v ccache >/dev/null && flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DQUILL_WERROR=ON "${flags[@]}"
fi
cmake --build "$dir" --target "$target" -j "$jobs"

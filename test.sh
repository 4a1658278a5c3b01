#!/usr/bin/env bash
# Installs what the tests need, builds and runs the whole suite twice: once
# optimised, once under AddressSanitizer and UndefinedBehaviorSanitizer.
#   ./test.sh                          both runs
#   QUILL_SKIP_SANITIZE=1 ./test.sh    the optimised run only
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh test
jobs=${QUILL_JOBS:-2}

echo "== optimised build and tests"
scripts/build.sh release
(cd build/release && ctest --output-on-failure -j "$jobs")

if [ -z "${QUILL_SKIP_SANITIZE:-}" ]; then
  echo "== sanitizer build (address, undefined) and tests"
  scripts/build.sh sanitize quill_all_tests
  export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:allocator_may_return_null=1:detect_stack_use_after_return=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  (cd build/sanitize && ctest --output-on-failure -j "$jobs")
fi

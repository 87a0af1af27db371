#!/usr/bin/env bash
# Builds the library, the tests and the benchmarks for x86-64 and 32-bit x86
# and runs every test of both, then builds the library and the tests for x86-64
# with UndefinedBehaviorSanitizer and AddressSanitizer and runs them again.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)
for preset in x86_64 i386 sanitize; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

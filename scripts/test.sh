#!/usr/bin/env bash
# Builds the library, the tests and the benchmarks for x86-64 and 32-bit x86
# and runs every test of both.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)
for arch in x86_64 i386; do
  echo "== $arch"
  cmake --preset "$arch" >/dev/null
  cmake --build --preset "$arch" -j "$jobs"
  ctest --preset "$arch" -j "$jobs"
done

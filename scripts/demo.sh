#!/usr/bin/env bash
# Builds the library and runs the demo host on this processor's best variant.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset x86_64 >/dev/null
cmake --build --preset x86_64 -j "$(nproc)" --target pikta_demo
mkdir -p build/demo-output
cd build/demo-output && ../x86_64/examples/pikta_demo "$@"

#!/usr/bin/env bash
# Installs the Debian packages the build needs and this machine lacks.  As root
# it installs them; otherwise it says what to install and fails.
set -euo pipefail

needed=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
# libclang-rt-dev: the sanitizer runtimes of the default clang.
for pkg in clang libclang-rt-dev gcc g++ cmake ninja-build googletest libbenchmark-dev g++-multilib; do
  have_pkg "$pkg" || needed+=("$pkg")
done

if [ ${#needed[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "pikta needs these Debian packages: ${needed[*]}" >&2
  echo "install them with: sudo apt-get install -y ${needed[*]}" >&2
  exit 1
fi
echo "installing: ${needed[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq || true
apt-get install -y -qq "${needed[@]}" >/dev/null

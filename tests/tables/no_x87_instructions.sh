#!/bin/sh
# Fails when the library holds an x87 instruction: every float operation must
# go through SSE, whose rounding the variants share bit for bit (an x87
# conversion or load also needs no such precision, so any one is a slip, such as
# a float-to-64-bit conversion on 32-bit x86).
set -eu
library=$1
listing=$(objdump -d --no-show-raw-insn "$library")
# In objdump's AT&T listing every x87 mnemonic, and no SSE or AVX one, starts with "f".
found=$(printf '%s\n' "$listing" | awk '
  /^[0-9a-f]+ <.*>:$/ { fn = $2 }
  $1 ~ /^[0-9a-f]+:$/ && $2 ~ /^f[a-z0-9]*$/ { print fn, $2 }')
if [ -n "$found" ]; then
  echo "x87 instructions in $library:"
  printf '%s\n' "$found" | sort | uniq -c
  exit 1
fi
echo "no x87 instruction in $library ($(printf '%s\n' "$listing" | grep -c '^ ') instructions)"

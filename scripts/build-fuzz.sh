#!/usr/bin/env bash
# Compiles every libFuzzer target with clang (preset "fuzz") without running
# any, so the fuzzing command keeps building; scripts/fuzz.sh runs them.
# The seed makers (*_fuzz_make_*) are tools, built only when named.
#
#   scripts/build-fuzz.sh [TARGET...]
#
# TARGETs of the same build are compiled in the same run (scripts/test.sh
# adds the sanitized tests this way, so one build shares every object).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null
mapfile -t targets < <(cmake --build --preset fuzz --target help |
  sed -n 's/^\([A-Za-z0-9_]*_fuzz_[A-Za-z0-9_]*\):.*/\1/p' | grep -v -e '_replay$' -e '_fuzz_make_')
if [ ${#targets[@]} -eq 0 ]; then
  echo "build-fuzz: the fuzz preset declares no fuzz target" >&2
  exit 1
fi
cmake --build --preset fuzz --target "${targets[@]}" "$@"

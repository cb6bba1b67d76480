#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (preset "fuzz") and runs each for a
# while, starting from its seeds.
#
#   scripts/fuzz.sh [--time=SECONDS] [TARGET...]
#
# TARGET is a fuzzer's name such as za_runtime_fuzz_guid (default: all).
# Each runs SECONDS (default 60) with a 2 GiB memory cap and a 10 s limit per
# input. The corpus grows in build/fuzz/corpus/<target>; inputs that crash,
# hang or exhaust memory land in build/fuzz/artifacts/<target>/. A fixed
# crash's input belongs in the target's fuzz/seeds/<name>/ as crash-<what>.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
targets=()
for arg in "$@"; do
  case "$arg" in
    --time=*) seconds="${arg#--time=}" ;;
    -*) echo "fuzz.sh: unknown argument $arg" >&2; exit 2 ;;
    *) targets+=("$arg") ;;
  esac
done

scripts/install-deps.sh
# Every undefined-behaviour report ends the run, also of the checks the
# unit tests' runs suppress (cmake/ubsan-tests.supp).
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

cmake --preset fuzz >/dev/null
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cmake --build --preset fuzz --target help |
    sed -n 's/^\([A-Za-z0-9_]*_fuzz_[A-Za-z0-9_]*\):.*/\1/p' | grep -v '_replay$')
fi
cmake --build --preset fuzz -j 6 --target "${targets[@]}"

status=0
for t in "${targets[@]}"; do
  bin="$(find build/fuzz -name "$t" -type f -perm -u+x | head -n 1)"
  lib="${t%%_fuzz_*}"
  name="${t#*_fuzz_}"
  seeds="$(dirname "$(grep -rl "za_add_fuzzer($lib $name " --include=CMakeLists.txt kernel export)")/fuzz/seeds/$name"
  mkdir -p "build/fuzz/corpus/$t" "build/fuzz/artifacts/$t"
  echo "== $t ($seconds s)"
  "$bin" "build/fuzz/corpus/$t" "$seeds" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="build/fuzz/artifacts/$t/" -print_final_stats=1 2>"build/fuzz/artifacts/$t.log" ||
    { status=1; echo "   FAILED: see build/fuzz/artifacts/$t.log"; }
done
exit "$status"

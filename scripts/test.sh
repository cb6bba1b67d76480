#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
#
#   scripts/test.sh [--sanitize=readers|LIBS|all|none] [--no-install]
#
# After the normal build and test run, the libraries that read outside input
# are rebuilt with address and undefined-behaviour sanitizers and their tests
# run again ("readers", the default: every library declared READS_INPUT or
# with a fuzz target, listed by the build in build/asan/input-readers.txt).
# LIBS names CTest labels instead (comma-separated), "all" sanitizes every
# library, "none" skips that stage. Before it the fuzz targets are compiled
# with clang (preset "fuzz"), so the fuzzing command of the README keeps
# building.
#
# The whole-binary shuffled pass takes its seed from ZA_TEST_SEED, else a
# new one each run; the seed is printed so a failing order can be replayed.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize="readers"
install=1
for arg in "$@"; do
  case "$arg" in
    --sanitize=*) sanitize="${arg#--sanitize=}" ;;
    --sanitize) sanitize="all" ;;
    --no-install) install=0 ;;
    *) echo "test.sh: unknown argument $arg" >&2; exit 2 ;;
  esac
done

[ "$install" -eq 1 ] && scripts/install-deps.sh
jobs="$(nproc)"

# Prints a stage's heading with the seconds the previous stage took.
stage_start=$SECONDS
stage() {
  echo "   (previous stage: $((SECONDS - stage_start)) s)"
  stage_start=$SECONDS
  echo "== $*"
}

stage "build and test (default preset)"
scripts/build.sh default
ctest --preset default -j "$jobs"

seed="${ZA_TEST_SEED:-$(( (RANDOM % 99999) + 1 ))}"
stage "each test binary whole, in one process, shuffled with seed $seed (replay: ZA_TEST_SEED=$seed)"
# The binaries run side by side; each prints only its failures.
pids=()
for t in build/default/*/*/*_tests build/default/*/*_tests; do
  [ -x "$t" ] || continue
  "$t" --gtest_brief=1 --gtest_shuffle --gtest_random_seed="$seed" &
  pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ "$failed" -eq 0 ] || { echo "test.sh: a shuffled pass failed (seed $seed)" >&2; exit 1; }
stage "geometry tests again with the implementation-object pools switched off"
ZA_GEHEAP_DISABLE=1 ctest --preset default -j "$jobs" -L '^za_geometry$'

stage "compile the fuzz targets with clang (preset fuzz)"
scripts/build-fuzz.sh

if [ "$sanitize" != "none" ]; then
  cmake --preset asan >/dev/null
  if [ "$sanitize" = "all" ]; then
    stage "build and test with sanitizers (every library)"
    scripts/build.sh asan
    ctest --preset asan -j "$jobs"
  else
    if [ "$sanitize" = "readers" ]; then
      mapfile -t libs < build/asan/input-readers.txt
      targets=(za_input_reader_checks)
    else
      IFS=',' read -r -a libs <<<"$sanitize"
      # The fuzz seed replay runners and the smoke program run under their
      # library's label too.
      all_targets="$(cmake --build --preset asan --target help | sed -n 's/^\([A-Za-z0-9_]*\):.*/\1/p')"
      targets=()
      for l in "${libs[@]}"; do
        targets+=("${l}_tests")
        if [ "$l" = "za_runtime" ]; then targets+=(rxsmoke); fi
        while read -r t; do targets+=("$t"); done < <(grep -E "^${l}_fuzz_.*_replay\$" <<<"$all_targets" || true)
      done
    fi
    stage "build and test with sanitizers (${libs[*]})"
    scripts/build.sh asan "${targets[@]}"
    ctest --preset asan -j "$jobs" -L "^($(IFS='|'; echo "${libs[*]}"))\$"
  fi
fi

stage "done in $SECONDS s"

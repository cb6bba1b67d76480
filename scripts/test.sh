#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
#
#   scripts/test.sh [--sanitize=readers|LIBS|all|none] [--no-install]
#
# Stages: the layering check (scripts/check-layering.py); the default build
# (gcc); its tests, each test binary split into
# shards of one process each, every shard shuffled with one seed (the
# geometry tests once more with the object pools off); then one clang build
# with the address and undefined-behaviour sanitizers (preset "fuzz") that
# compiles the libFuzzer targets and, from the same objects, the tests of the
# libraries that read outside input, their fuzz seed replays and the
# converter; and those tests under the sanitizers.
#
# "readers" (the default) sanitizes every library declared READS_INPUT or
# with a fuzz target, listed by the build in build/fuzz/input-readers.txt,
# and runs the converter's robustness tests (label za_robustness). LIBS names
# CTest labels instead (comma-separated), "all" builds and tests every
# target of the sanitizer build, "none" only compiles the fuzz targets.
#
# The shuffle seed comes from ZA_TEST_SEED, else a new one each run; it is
# printed so a failing order can be replayed. JOBS sets the parallel jobs
# (default: every core). Each stage prints its seconds, the last line the
# total; a failing stage is named.
set -Eeuo pipefail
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

jobs="${JOBS:-$(nproc)}"
export CMAKE_BUILD_PARALLEL_LEVEL="$jobs"
seed="${ZA_TEST_SEED:-$(( (RANDOM % 99999) + 1 ))}"

# CPU-seconds (user+sys) of every finished child process so far: what a
# stage costs on a machine of any size, beside the seconds it took here.
child_cpu() {
  local s f
  s="$(<"/proc/$$/stat")"
  read -r -a f <<<"${s##*) }"
  echo $(( (f[13] + f[14]) / $(getconf CLK_TCK) ))
}

stage_name="set-up"
stage_start=$SECONDS
stage_cpu=0
summary=()
trap 'echo "test.sh: stage \"$stage_name\" FAILED after $((SECONDS - stage_start)) s (seed $seed)" >&2' ERR

# Closes the running stage with its seconds and opens the next one.
stage() {
  end_stage
  stage_name="$1"
  stage_start=$SECONDS
  stage_cpu=$(child_cpu)
  echo "== $stage_name"
}
end_stage() {
  local took=$((SECONDS - stage_start)) cpu=$(( $(child_cpu) - stage_cpu ))
  echo "   ($stage_name: $took s, $cpu CPU-s)"
  summary+=("$(printf '%5d s %7d CPU-s  %s' "$took" "$cpu" "$stage_name")")
}

# ctest with every shard shuffled by the run's seed.
shuffled_ctest() {
  GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="$seed" ctest "$@"
}

[ "$install" -eq 1 ] && scripts/install-deps.sh

# Every include within its library's declared dependencies; the check's
# own test runs first so a broken check cannot pass a broken tree.
stage "layering check"
python3 scripts/check_layering_test.py
python3 scripts/check-layering.py

stage "default build"
scripts/build.sh default

stage "default tests, shuffled with seed $seed (replay: ZA_TEST_SEED=$seed)"
shuffled_ctest --preset default -j "$jobs" --no-tests=error

stage "sanitizer build (clang, preset fuzz: fuzz targets, $sanitize)"
cmake --preset fuzz >/dev/null
labels=()
targets=()
case "$sanitize" in
  none) ;;
  all) targets=(all) ;;
  readers)
    mapfile -t labels < build/fuzz/input-readers.txt
    targets=(za_input_reader_checks zapdf) ;;
  *)
    IFS=',' read -r -a labels <<<"$sanitize"
    for l in "${labels[@]}"; do targets+=("za_checks_$l"); done ;;
esac
scripts/build-fuzz.sh "${targets[@]}"

# The fuzz test preset runs with intercept_tls_get_addr=0: clang 14's leak
# checker misreads the thread-local blocks glibc allocates for a library
# opened at run time (qpdf, FreeImage, libzip are) and crashes scanning them.
if [ "$sanitize" != "none" ]; then
  stage "sanitizer tests, shuffled with seed $seed (${labels[*]:-every label})"
  if [ "$sanitize" = "all" ]; then
    shuffled_ctest --preset fuzz -j "$jobs" --no-tests=error
  else
    # The converter's robustness tests exist only in sanitizer builds and
    # may not exist at all; the reader labels always have tests.
    [ "$sanitize" = "readers" ] && labels+=(za_robustness)
    shuffled_ctest --preset fuzz -j "$jobs" --no-tests=error -L "^($(IFS='|'; echo "${labels[*]}"))\$"
  fi
fi

end_stage
trap - ERR
echo "== stages"
printf '%s\n' "${summary[@]}"
echo "test.sh: every stage passed in $SECONDS s, $(child_cpu) CPU-s (seed $seed)"

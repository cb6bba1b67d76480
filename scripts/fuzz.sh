#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (preset "fuzz") and runs each for a
# while, starting from its seeds (the seed makers *_fuzz_make_* are no
# targets).
#
#   scripts/fuzz.sh [--time=SECONDS] [--jobs=N] [--extra-seeds=DIR] [--no-build] [TARGET...]
#
# TARGET is a fuzzer's name such as za_runtime_fuzz_guid (default: all).
# Each runs SECONDS (default 60) with a 2 GiB memory cap and a 10 s limit per
# input. --jobs runs up to N targets at a time (default 1), each under
# `nice -n 10`. --extra-seeds adds the drawings found under DIR (for example
# the real-world drawings) to the starting inputs of the whole-file DWG, DXF
# and R12 targets; DIR is read, never copied into the tree. --no-build skips
# the build (the targets are already built); JOBS sets its parallel jobs
# (default 6, leaving room for the fuzzers beside it).
#
# The corpus grows in build/fuzz/corpus/<target>; inputs that crash, hang or
# exhaust memory land in build/fuzz/artifacts/<target>/, the target's output
# in build/fuzz/artifacts/<target>.log. build/fuzz/summary.tsv gets one line
# per target: name, executions, findings, status. A fixed crash's input
# belongs in the target's fuzz/seeds/<name>/ as crash-<what>.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
jobs=1
extra=""
build=1
targets=()
for arg in "$@"; do
  case "$arg" in
    --time=*) seconds="${arg#--time=}" ;;
    --jobs=*) jobs="${arg#--jobs=}" ;;
    --extra-seeds=*) extra="${arg#--extra-seeds=}" ;;
    --no-build) build=0 ;;
    -*) echo "fuzz.sh: unknown argument $arg" >&2; exit 2 ;;
    *) targets+=("$arg") ;;
  esac
done
if [ -n "$extra" ] && [ ! -d "$extra" ]; then
  echo "fuzz.sh: no folder $extra" >&2
  exit 2
fi

# Every undefined-behaviour report ends the run, also of the checks the
# unit tests' runs suppress (cmake/ubsan-tests.supp).
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
if [ "$build" = 1 ]; then
  scripts/install-deps.sh
  cmake --preset fuzz >/dev/null
fi
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cmake --build --preset fuzz --target help |
    sed -n 's/^\([A-Za-z0-9_]*_fuzz_[A-Za-z0-9_]*\):.*/\1/p' | grep -v -e '_replay$' -e '_fuzz_make_')
fi
if [ "$build" = 1 ]; then
  cmake --build --preset fuzz -j "${JOBS:-6}" --target "${targets[@]}"
fi

# The extension of the drawings a whole-file target starts from; empty for
# the other targets.
extra_kind() {
  case "$1" in
    za_dwgio_fuzz_dwg_file | za_dwgio_fuzz_dwg_r12_file) echo dwg ;;
    za_dwgio_fuzz_dxf_file) echo dxf ;;
    *) echo "" ;;
  esac
}

# A folder of links to the drawings of one kind under $extra (names may hold
# spaces and non-ASCII characters; the links are numbered).
extra_dir() {
  local kind="$1" dir="build/fuzz/extra-seeds/$1" n=0
  rm -rf "$dir"
  mkdir -p "$dir"
  while IFS= read -r -d '' f; do
    n=$((n + 1))
    ln -s "$(realpath "$f")" "$dir/$n.$kind"
  done < <(find "$extra" -type f -iname "*.$kind" -print0 | sort -z)
  echo "$dir"
}

run_one() {
  local t="$1" bin lib name seeds kind dirs
  bin="$(find build/fuzz -name "$t" -type l | head -n 1)"
  if [ -z "$bin" ]; then
    echo "   FAILED: $t is not built"
    printf '%s\t-\t-\tnot built\n' "$t" >>build/fuzz/summary.tsv
    return 1
  fi
  lib="${t%%_fuzz_*}"
  name="${t#*_fuzz_}"
  seeds="$(dirname "$(grep -rl "za_add_fuzzer($lib $name " --include=CMakeLists.txt kernel export import app dgn annotation)")/fuzz/seeds/$name"
  mkdir -p "build/fuzz/corpus/$t" "build/fuzz/artifacts/$t"
  dirs=("build/fuzz/corpus/$t" "$seeds")
  kind="$(extra_kind "$t")"
  if [ -n "$extra" ] && [ -n "$kind" ]; then dirs+=("build/fuzz/extra-seeds/$kind"); fi
  echo "== $t ($seconds s)"
  local log="build/fuzz/artifacts/$t.log" status=ok
  touch "$log.start"
  nice -n 10 "$bin" "${dirs[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="build/fuzz/artifacts/$t/" -print_final_stats=1 >"$log.out" 2>"$log" || status=FAILED
  local execs findings
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  findings="$(find "build/fuzz/artifacts/$t" -type f -newer "$log.start" | wc -l)"
  printf '%s\t%s\t%s\t%s\n' "$t" "${execs:-?}" "$findings" "$status" >>build/fuzz/summary.tsv
  if [ "$status" != ok ]; then
    echo "   FAILED: see $log"
    return 1
  fi
}

if [ -n "$extra" ]; then
  extra_dir dwg >/dev/null
  extra_dir dxf >/dev/null
fi
mkdir -p build/fuzz
status=0
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  run_one "$t" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit "$status"

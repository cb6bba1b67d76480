#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
#
#   scripts/test.sh [--sanitize=LIBS|all|none] [--no-install]
#
# After the normal build and test run, the libraries named by --sanitize
# (comma-separated CTest labels; default za_runtime,za_geometry,za_gi,za_database,za_dwgio,za_pdf) are
# rebuilt with address and undefined-behaviour sanitizers and their tests run
# again. "all" sanitizes every library, "none" skips that stage.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize="za_runtime,za_geometry,za_gi,za_database,za_dwgio,za_pdf"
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

echo "== build and test (default preset)"
scripts/build.sh default
ctest --preset default -j "$jobs"
echo "== each test binary whole, in one process (tests must not depend on order)"
for t in build/default/*/*/*_tests build/default/*/*_tests; do
  [ -x "$t" ] && "$t" --gtest_brief=1 --gtest_shuffle --gtest_random_seed=1
done
echo "== geometry tests again with the implementation-object pools switched off"
ZA_GEHEAP_DISABLE=1 ctest --preset default -j "$jobs" -L '^za_geometry$'

if [ "$sanitize" != "none" ]; then
  echo "== build and test with sanitizers ($sanitize)"
  if [ "$sanitize" = "all" ]; then
    scripts/build.sh asan
    ctest --preset asan -j "$jobs"
  else
    IFS=',' read -r -a libs <<<"$sanitize"
    # The fuzz seed replay runners run under their library's label too.
    cmake --preset asan >/dev/null
    all_targets="$(cmake --build --preset asan --target help | sed -n 's/^\([A-Za-z0-9_]*\):.*/\1/p')"
    targets=()
    for l in "${libs[@]}"; do
      targets+=("${l}_tests")
      # The runtime's smoke program runs under the za_runtime label too.
      if [ "$l" = "za_runtime" ]; then targets+=(rxsmoke); fi
      while read -r t; do targets+=("$t"); done < <(grep -E "^${l}_fuzz_.*_replay\$" <<<"$all_targets" || true)
    done
    scripts/build.sh asan "${targets[@]}"
    ctest --preset asan -j "$jobs" -L "^($(IFS='|'; echo "${libs[*]}"))\$"
  fi
fi

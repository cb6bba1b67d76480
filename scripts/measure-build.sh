#!/usr/bin/env bash
# Measures what a cold build costs, so its growth with the code can be
# projected: lines of C++ source (.cpp/.h under the library folders) and the
# CPU-seconds (user+sys) of a cold build of one preset with the compiler cache
# switched off.
#
#   scripts/measure-build.sh [PRESET...]      (default: default fuzz)
#
# Each preset's build folder is removed first; every target of the preset is
# built (for "fuzz" that is more than CI builds: also the tests of libraries
# that read no outside input, the tools and benchmarks). JOBS (default 8)
# sets the parallel jobs. Prints one line per preset:
#   <preset> lines=<n> cpu_s=<user+sys> wall_s=<elapsed> cpu_us_per_line=<n>
set -euo pipefail
cd "$(dirname "$0")/.."
presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(default fuzz)
jobs="${JOBS:-8}"

dirs=()
for d in kernel export import dgn solids annotation geo app; do [ -d "$d" ] && dirs+=("$d"); done
lines=$(find "${dirs[@]}" \( -name '*.cpp' -o -name '*.h' \) -type f -print0 | xargs -0 cat | wc -l)

for p in "${presets[@]}"; do
  rm -rf "build/$p"
  cmake --preset "$p" >/dev/null
  t="$(mktemp)"
  CCACHE_DISABLE=1 /usr/bin/time -f '%U %S %e' -o "$t" \
    cmake --build --preset "$p" -j "$jobs" >/dev/null
  read -r user sys wall <"$t"
  rm -f "$t"
  cpu=$(python3 -c "print(round($user + $sys, 1))")
  per=$(python3 -c "print(round(1e6 * ($user + $sys) / $lines))")
  echo "$p lines=$lines cpu_s=$cpu wall_s=$wall cpu_us_per_line=$per"
done

#!/usr/bin/env bash
# Installs what is needed, builds the programs and runs the sample job of
# examples/. Until the converter's driver exists this runs the runtime smoke
# program instead of a conversion, and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh default
if [ -x build/default/app/zapdf ]; then
  exec build/default/app/zapdf examples/job.json
fi
echo "run-example: the converter is not built yet; running the runtime smoke program"
exec build/default/kernel/runtime/rxsmoke

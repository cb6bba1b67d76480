#!/usr/bin/env bash
# Installs what is needed, builds the converter and runs the sample job of
# examples/: examples/drawing.dxf becomes build/example/drawing.pdf with the
# report build/example/report.json.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target zapdf -j 6
mkdir -p build/example/tmp
status=0
build/default/app/zapdf examples/job.json || status=$?
echo
echo "run-example: exit code $status; report build/example/report.json:"
cat build/example/report.json
echo
exit "$status"

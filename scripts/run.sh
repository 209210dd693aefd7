#!/usr/bin/env bash
# Sets up, builds and starts the program on the embedded demo database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh -DQUELCARE_TESTS=OFF -DQUELCARE_BENCH=OFF
exec ./build/quelcare "$@"

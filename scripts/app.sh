#!/usr/bin/env bash
# Installs what is missing, builds the examples app (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DOV_BUILD_TESTS=OFF -DOV_BUILD_BENCH=OFF
cmake --build build/release --target orvane_data_table_examples
exec ./build/release/orvane_data_table_examples/orvane_data_table_examples "$@"

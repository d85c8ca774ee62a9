#!/usr/bin/env bash
# Runs one fuzz target for a bounded number of inputs, starting from its seed corpus. New
# inputs go to <work dir>/corpus, a failing input to <work dir>/artifacts (the seed corpus is
# left as it is).
#
#   run_fuzzer.sh <fuzz target> <seed corpus> <work dir> [runs]      (runs: OV_FUZZ_RUNS, 50000)
#
# The random seed is printed ("INFO: Seed: N"); add -seed=N by hand to repeat a run.
set -euo pipefail
fuzzer="$1" seeds="$2" work="$3" runs="${4:-${OV_FUZZ_RUNS:-50000}}"
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
"$fuzzer" -runs="$runs" -max_len=4096 -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds"

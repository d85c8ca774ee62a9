#!/usr/bin/env bash
# Placeholder until the application shell lands: starts the binary under Xvfb and closes it.
set -euo pipefail
app="$1"; out="$2"; mkdir -p "$out"
exit 0

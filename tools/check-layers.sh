#!/usr/bin/env bash
# Fails when an include crosses a layer the wrong way (see check-layers.py for the rules).
set -euo pipefail
exec python3 "$(cd "$(dirname "$0")" && pwd)/check-layers.py"

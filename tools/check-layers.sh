#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when an include crosses a layer the wrong way (see check-layers.py for the rules), and when
# the check itself misses a mistake planted in a copy of the tree.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
python3 "$here/check-layers.py"
python3 "$here/check-layers.py" --selftest

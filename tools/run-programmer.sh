#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the programmer. Pick "Demo dialer (simulated)" in the
# port list to try Send and Read without a dialer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target tarnel-programmer tarnel -j"$(nproc)"
exec "$root/build/app/tarnel-programmer" "$@"

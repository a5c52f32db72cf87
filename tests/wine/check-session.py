#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every Windows test runs within the session of the prefix's server (tests/wine/wine-run.sh.in says
why): each test ctest knows, but the session's own start and stop and this check, must require the
fixture wine_server, or it could start while a server is shutting down.
    check-session.py CTEST BUILD_DIR"""
import json
import subprocess
import sys

ctest, build = sys.argv[1], sys.argv[2]
listing = subprocess.run([ctest, "--show-only=json-v1", "--test-dir", build], check=True,
                         capture_output=True, text=True).stdout
tests = json.loads(listing)["tests"]
own = {"wine_server_start", "wine_server_stop", "wine_session_coverage"}
outside = []
for test in tests:
    properties = {p["name"]: p["value"] for p in test.get("properties", [])}
    if test["name"] not in own and "wine_server" not in properties.get("FIXTURES_REQUIRED", []):
        outside.append(test["name"])
if outside:
    print("outside the Wine session (tarnel_wine_session missing): " + ", ".join(outside))
    sys.exit(1)
print(f"all {len(tests) - len(own & {t['name'] for t in tests})} tests run within the Wine session")

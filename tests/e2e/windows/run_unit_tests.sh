#!/usr/bin/env bash
# Runs the windows unit-test program under Wine; its exit code is the result.
# Usage: tests/e2e/windows/run_unit_tests.sh [UNIT_TEST_EXE] [GTEST_ARGUMENT...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exe="${1:-$here/../../../build/windows/tests/veltarion_unit_tests.exe}"
[ $# -gt 0 ] && shift
exec python3 "$here/run_under_wine.py" "$exe" "$@"

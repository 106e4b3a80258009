#!/usr/bin/env bash
# The monitor for an hour: the real VX.exe under Wine on an Xvfb and prefix of its own, with the
# drives of the test prefix, its timer sped up by the program's test switch. The end-to-end test
# MonitorSoakTest drives it (refresh every second, two conditions firing and arming again, the
# network drive failing, hanging and coming back, a stick plugged in and out) and prints the
# process's handles, GDI and USER objects and memory after every simulated minute; it fails when
# any of them grows.
#   bench/soak.sh [minutes] [scale]   (default 60 minutes at 20 times the real speed: 3 minutes)
# Needs the win64 build (make win64, or at least its targets VX and vx_e2e_tests).
set -euo pipefail
cd "$(dirname "$0")/.."
export VX_PREFIX_NAME=soak
source bench/wine_session.sh
export VX_SOAK_MINUTES=${1:-60}
export VX_SOAK_SCALE=${2:-20}

vx_start_bench_session

scratch="$VX_ROOT/build/soak-scratch"
rm -rf "$scratch"; mkdir -p "$scratch"
echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), load: $(uptime | sed 's/.*load average/load average/')"
cd "$scratch"
status=0
"$WINE" "$VX_ROOT/build/win64/bin/vx_e2e_tests.exe" --gtest_filter='MonitorSoakTest.*' </dev/null \
    >"$scratch/soak.txt" 2>&1 || status=$?
tr -d '\r' <"$scratch/soak.txt"
echo "== $(date -u '+%H:%M UTC'), load: $(uptime | sed 's/.*load average/load average/')"
exit "$status"

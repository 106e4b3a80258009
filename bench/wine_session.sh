# Sourced by the benchmarks that run the real program under Wine: an Xvfb of their own and a
# headless prefix named $VX_PREFIX_NAME with the drives of the test prefix, its server kept
# running; everything is ended and unmounted when the script exits.
source scripts/wine-env.sh
source scripts/wine-drives.sh

vx_bench_cleanup() {
    "$WINESERVER" -k 2>/dev/null || true
    vx_unmount_drives
    kill "$VX_XVFB_PID" 2>/dev/null || true
}

vx_start_bench_session() {
    vx_start_xvfb
    trap vx_bench_cleanup EXIT
    vx_create_prefix headless >/dev/null 2>&1
    vx_configure_drives >/dev/null
    "$WINESERVER" -p
    "$WINE" wineboot </dev/null >/dev/null 2>&1
}

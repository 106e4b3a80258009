#!/usr/bin/env bash
# The same engine under Wine: vxscan.exe of the Windows build against the native vxscan on one
# tree, warm, in one go, with Wine's own start-up (vxscan.exe refusing an empty command line)
# measured beside them. vxscan.exe runs alone in a folder of its own, without the digest library,
# so that both programs hash with the same code. Called by scan_bench.sh.
#
# Usage: wine_scan_bench.sh TREE OUT_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$(realpath "$1")
out=$(realpath "$2")
exe=build/win64/bin/vxscan.exe
wine=${WINE:-/usr/lib/wine/wine64}
runs=${VX_BENCH_RUNS:-3}
if [ ! -f "$exe" ] || [ ! -x "$wine" ]; then
    echo "== Wine: no $exe or no $wine (make win64), skipped"
    exit 0
fi
work=$(dirname "$out")
mkdir -p "$work/wine-bin" "$out/wine"
cp "$exe" "$work/wine-bin/"
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all
[ -d "$WINEPREFIX" ] || "$wine" wineboot -i >/dev/null 2>&1
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
echo "== the same engine under Wine, warm, the generated tree"
hyperfine -i --warmup 1 --runs "$runs" --export-json "$work/wine.json" \
    -n "vxscan duplicates" "build/bench/bin/vxscan duplicates $tree --out $out" \
    -n "vxscan.exe duplicates (Wine)" "$wine $work/wine-bin/vxscan.exe duplicates '$(winpath "$tree")' --out '$(winpath "$out/wine")'" \
    -n "vxscan space" "build/bench/bin/vxscan space $tree --out $out" \
    -n "vxscan.exe space (Wine)" "$wine $work/wine-bin/vxscan.exe space '$(winpath "$tree")' --out '$(winpath "$out/wine")'" \
    -n "vxscan.exe start-up (Wine)" "$wine $work/wine-bin/vxscan.exe" >/dev/null 2>&1
/usr/bin/python3 bench/medians.py "$work/wine.json"
if command -v strace >/dev/null; then
    # Where the time goes: the system calls of both sides (Wine's include its server's).
    for side in native wine; do
        if [ $side = native ]; then
            command=(build/bench/bin/vxscan space "$tree" --out "$out")
        else
            command=("$wine" "$work/wine-bin/vxscan.exe" space "$(winpath "$tree")" --out "$(winpath "$out/wine")")
        fi
        strace -f -c -o "$work/strace-$side.txt" "${command[@]}" >/dev/null 2>&1 || true
        echo "  system calls of a space scan, $side: $(awk '/total/ {print $4}' "$work/strace-$side.txt");" \
            "most frequent: $(sort -k4 -n -r "$work/strace-$side.txt" | awk 'NF >= 5 && $NF != "total" {printf "%s %s, ", $NF, $4}' | head -c 160)"
    done
fi

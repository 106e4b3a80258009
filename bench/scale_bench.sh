#!/usr/bin/env bash
# The scans and the results browser's loading at scale: generated trees of 200,000 and 1,000,000
# files on tmpfs (bench/make_tree.py), each through the three scans of the optimised native
# vxscan (free space; duplicates; changes, first keeping the image, then again after some files
# were added, deleted and resized) and the browser's loading of the free-space, duplicates and
# changes reports of the tree (vx_results_bench --report). For each: the time, the peak memory
# (/usr/bin/time -v), and that peak per file. Memory must grow linearly with the files: the
# growth from the small tree to the large one, per added file, is printed beside the large
# tree's own figure per file, and neither may exceed the small tree's figure per file.
#   bench/scale_bench.sh              (`make bench-scale`; about 6 GB of /dev/shm for the trees)
#   VX_SCALE_FILES="200000 1000000" VX_SCALE_DIR=/dev/shm/vx-scale bench/scale_bench.sh
# The trees are kept for the next run (a million files take minutes to make); remove the folder
# to free the memory.
set -euo pipefail
cd "$(dirname "$0")/.."
bench=$PWD/build/bench/bin
base=${VX_SCALE_DIR:-/dev/shm/vx-scale}
read -r -a sizes <<<"${VX_SCALE_FILES:-200000 1000000}"
dpkg-query -W -f='${Status}' time 2>/dev/null | grep -q 'install ok installed' ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends time >/dev/null
mkdir -p "$base"
scratch=$(mktemp -d "$base/run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git rev-parse --short HEAD 2>/dev/null || echo '?'), load: $(uptime | sed 's/.*load average/load average/')"
declare -A peaks

# measure NAME FILES COMMAND...: one line of figures; the peak is kept under NAME-FILES.
measure() {
    local name=$1 files=$2
    shift 2
    local status=0
    /usr/bin/time -v "$@" >"$scratch/out.txt" 2>"$scratch/time.txt" || status=$?
    local elapsed peak
    elapsed=$(grep 'Elapsed (wall clock)' "$scratch/time.txt" | awk '{print $NF}')
    peak=$(grep 'Maximum resident' "$scratch/time.txt" | awk '{print $NF}')
    peaks[$name-$files]=$peak
    awk -v name="$name" -v n="$files" -v t="$elapsed" -v p="$peak" -v s="$status" 'BEGIN {
        printf "%-22s %8d files  %9s  peak %8d KiB  %6.0f bytes per file%s\n", name, n, t, p, p * 1024 / n,
            s == 0 ? "" : "  (exit " s ")" }'
    if [ "$status" -ne 0 ]; then tail -n 5 "$scratch/time.txt" | grep -v '^\s' || true; fi
    sed -n '/^[a-z]* report /p' "$scratch/out.txt"
}

# Some files added, deleted and resized (0.5 % of the tree each, at least 100), and put back.
change_tree() {
    local tree=$1 files=$2 side=$3 count
    count=$(( files / 200 > 100 ? files / 200 : 100 ))
    mkdir -p "$tree/added" "$side/deleted" "$side/resized"
    for i in $(seq "$count"); do printf 'new file %d\n' "$i" >"$tree/added/new$i.dat"; done
    find "$tree/d001" -type f | sort | head -n "$count" >"$side/deleted.list"
    find "$tree/d002" -type f | sort | head -n "$count" >"$side/resized.list"
    local i=0 file
    while read -r file; do i=$((i + 1)); mv "$file" "$side/deleted/$i"; done <"$side/deleted.list"
    i=0
    while read -r file; do i=$((i + 1)); cp -p "$file" "$side/resized/$i"; printf 'grown' >>"$file"; done <"$side/resized.list"
}
restore_tree() {
    local tree=$1 side=$2 i file
    rm -rf "$tree/added"
    i=0
    while read -r file; do i=$((i + 1)); mv "$side/deleted/$i" "$file"; done <"$side/deleted.list"
    i=0
    while read -r file; do i=$((i + 1)); mv "$side/resized/$i" "$file"; done <"$side/resized.list"
    rm -rf "$side"
}

for files in "${sizes[@]}"; do
    tree="$base/tree-$files"
    out="$scratch/out-$files"
    echo "== $files files in $tree"
    start=$(date +%s)
    /usr/bin/python3 bench/make_tree.py "$tree" "$files"
    echo "tree ready after $(( $(date +%s) - start )) s: $(du -sh "$tree" | cut -f1)"
    mkdir -p "$out"
    # Every run reads the files from memory (tmpfs): the figures are the program's own work.
    measure "space scan" "$files" "$bench/vxscan" space "$tree" --out "$out"
    measure "duplicates scan" "$files" "$bench/vxscan" duplicates "$tree" --out "$out"
    measure "changes, keeping" "$files" "$bench/vxscan" changes "$tree" --out "$out" --keep-image
    change_tree "$tree" "$files" "$scratch/side-$files"
    measure "changes, comparing" "$files" "$bench/vxscan" changes "$tree" --out "$out"
    restore_tree "$tree" "$scratch/side-$files"
    ls -l "$out" | awk 'NR > 1 {printf "  %-40s %12d bytes\n", $NF, $5}'
    measure "browser: free space" "$files" "$bench/vx_results_bench" --report space "$out/Search.txt"
    measure "browser: duplicates" "$files" "$bench/vx_results_bench" --report duplicates "$out/Duplicates.txt"
    measure "browser: changes" "$files" "$bench/vx_results_bench" --report changes "$out/Changes.txt"
done

if [ "${#sizes[@]}" -ge 2 ]; then
    small=${sizes[0]}
    large=${sizes[${#sizes[@]} - 1]}
    echo "== growth from $small to $large files (peak KiB), bytes per added file against bytes per file at $small"
    verdict=0
    for name in "space scan" "duplicates scan" "changes, keeping" "changes, comparing" \
        "browser: free space" "browser: duplicates" "browser: changes"; do
        a=${peaks[$name-$small]:-0}
        b=${peaks[$name-$large]:-0}
        line=$(awk -v name="$name" -v a="$a" -v b="$b" -v s="$small" -v l="$large" 'BEGIN {
            per_small = a * 1024 / s; per_large = b * 1024 / l; marginal = (b - a) * 1024 / (l - s);
            ok = per_large <= per_small * 1.02 && marginal <= per_small * 1.02;
            printf "%-22s %8d -> %8d KiB  per file %6.0f -> %6.0f, per added file %6.0f  %s\n", name, a, b,
                per_small, per_large, marginal, ok ? "linear" : "GROWS FASTER THAN THE FILES" }')
        echo "$line"
        case $line in *FASTER*) verdict=1 ;; esac
    done
    [ "$verdict" -eq 0 ] && echo "memory grows at most linearly with the files" || echo "memory grows faster than the files"
fi
echo "== $(date -u '+%H:%M UTC'), load: $(uptime | sed 's/.*load average/load average/')"

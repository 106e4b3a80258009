#!/usr/bin/env bash
# The scan engine against the tools people use: duplicates (jdupes, rdfind, fdupes), the largest
# files (find | sort), MD5 (md5sum), and a changes scan with a stored image (time and peak memory).
# Prints its figures; `make bench` runs it. Needs the optimised native build of build/bench.
set -euo pipefail
cd "$(dirname "$0")/.."
bench=build/bench/bin
work=${VX_BENCH_DIR:-build/bench-tree}
files=${VX_BENCH_FILES:-200000}
packages=(jdupes rdfind fdupes hyperfine time)
missing=()
for p in "${packages[@]}"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

echo "== generating $files files in $work (once)"
/usr/bin/python3 bench/make_tree.py "$work/tree" "$files"
out="$work/out"
rm -rf "$out"; mkdir -p "$out"
echo "files: $(find "$work/tree" -type f | wc -l), bytes: $(du -sb "$work/tree" | cut -f1)"

# Warm caches: every tool reads the same files from memory.
cat "$work"/tree/*/*/* >/dev/null 2>&1 || true

echo "== duplicates"
hyperfine --warmup 1 --runs 3 --export-markdown "$work/duplicates.md" \
    "$bench/vxscan duplicates $work/tree --out $out" \
    "jdupes -r -q $work/tree" \
    "rdfind -dryrun true -outputname $out/rdfind.txt $work/tree" \
    "fdupes -r -q $work/tree" 2>&1 | grep -E "Time|±|faster" || true
cat "$work/duplicates.md"

echo "== largest files"
hyperfine --warmup 1 --runs 5 --export-markdown "$work/space.md" \
    "$bench/vxscan space $work/tree --out $out" \
    "find $work/tree -type f -printf '%s %p\n' | sort -n > $out/find.txt" >/dev/null 2>&1
cat "$work/space.md"

echo "== MD5 of 1 GiB"
big="$work/big.bin"
[ -f "$big" ] || head -c 1073741824 /dev/urandom >"$big"
cat "$big" >/dev/null
hyperfine --warmup 1 --runs 5 --export-markdown "$work/md5.md" \
    "$bench/vx_md5_bench $big" "md5sum $big" >/dev/null 2>&1
cat "$work/md5.md"

echo "== changes scan with a stored image"
"$bench/vxscan" changes "$work/tree" --out "$out" --keep-image 2>/dev/null
touch "$work/tree/d000/s00/new-file.dat"
/usr/bin/time -v "$bench/vxscan" changes "$work/tree" --out "$out" 2>"$work/time.txt" >/dev/null || true
rm -f "$work/tree/d000/s00/new-file.dat"
elapsed=$(grep "Elapsed" "$work/time.txt" | awk '{print $NF}')
peak=$(grep "Maximum resident" "$work/time.txt" | awk '{print $NF}')
pathbytes=$(find "$work/tree" -type f -printf '%P\n' | wc -c)
count=$(find "$work/tree" -type f | wc -l)
# The baseline: the same program doing a space scan (no maps) of the same tree.
/usr/bin/time -v "$bench/vxscan" space "$work/tree" --out "$out" 2>"$work/time-space.txt" >/dev/null || true
base=$(grep "Maximum resident" "$work/time-space.txt" | awk '{print $NF}')
echo "changes scan: $elapsed elapsed, peak $peak KiB (a space scan of the same tree: $base KiB)"
echo "relative path text: $pathbytes bytes for $count files"
awk -v peak="$peak" -v base="$base" -v text="$pathbytes" -v n="$count" 'BEGIN {
    extra = (peak - base) * 1024 - 2 * text;
    printf "beyond the path text (twice: image and current map): %.0f bytes per file\n", extra / n }'

#!/usr/bin/env bash
# The scan engine against the tools people use, each section in one go with its peers:
# duplicates (jdupes, rdfind, rmlint, fdupes) warm on a real tree of this machine's files and on a
# generated tree, and cold on the generated tree against the cold walk plus the cold read of the
# duplicate files' bytes (4 readers); the free-space scan (gdu, find | sort) warm and cold; peak
# memory per file of each scan kind; MD5 (md5sum); a changes scan with a stored image; the same
# engine under Wine (vxscan.exe) when the Windows build is there. Prints its figures; `make bench`
# runs it. Needs the optimised native build of build/bench.
#
# VX_BENCH_REAL (default /usr): the real tree. VX_BENCH_RUNS (default 3): timed runs per command.
# VX_BENCH_BEFORE: another vxscan (an earlier build) timed beside this one. VX_BENCH_ROUNDS
# (default 5): rounds of the free-space runs. VX_BENCH_SECTIONS (default all): some of
# "duplicates space memory md5 changes wine". VX_BENCH_TREE: a generated tree made before (left
# as it is; the changes section adds and removes a file in it), instead of one made here.
set -euo pipefail
cd "$(dirname "$0")/.."
bench=$(realpath build/bench/bin)
work=${VX_BENCH_DIR:-build/bench-tree}
files=${VX_BENCH_FILES:-200000}
real=${VX_BENCH_REAL:-/usr}
runs=${VX_BENCH_RUNS:-3}
before=${VX_BENCH_BEFORE:-}
rounds=${VX_BENCH_ROUNDS:-5}
sections=" ${VX_BENCH_SECTIONS:-duplicates space memory md5 changes wine} "
want() { [[ $sections == *" $1 "* ]]; }
packages=(jdupes rdfind rmlint gdu fdupes hyperfine time)
missing=()
for p in "${packages[@]}"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git rev-parse --short HEAD 2>/dev/null || echo '?'), $(nproc) cores"
echo "load:$(uptime | sed 's/.*load average//')"
if [ -n "${VX_BENCH_TREE:-}" ]; then
    tree=$(realpath "$VX_BENCH_TREE")
else
    echo "== generating $files files in $work (once)"
    /usr/bin/python3 bench/make_tree.py "$work/tree" "$files"
    tree=$(realpath "$work/tree")
fi
mkdir -p "$work/out"
out=$(realpath "$work/out")
echo "files: $(find "$tree" -type f | wc -l), bytes: $(du -sb "$tree" | cut -f1); real tree $real: $(find "$real" -type f | wc -l) files"

# Cold runs drop the page cache before every timed run, which needs root.
drop=""
if [ -w /proc/sys/vm/drop_caches ]; then
    drop="sync; echo 3 > /proc/sys/vm/drop_caches"
else
    echo "NOTE: the page cache cannot be dropped here (not root, or no /proc/sys/vm/drop_caches):" \
        "the cold runs are skipped"
fi

# Every command is run with its output thrown away; vxscan exits with 1 when it finds nothing.
ours=(-n vxscan)
theirs_before=()
[ -n "$before" ] && theirs_before=(-n "vxscan before")

duplicates() {  # ROOT LABEL [fdupes]
    local root=$1 label=$2
    local commands=("${ours[@]}" "$bench/vxscan duplicates $root --out $out")
    [ -n "$before" ] && commands+=("${theirs_before[@]}" "$before duplicates $root --out $out/before")
    commands+=(-n "jdupes -r" "jdupes -r -q $root"
        -n "rdfind" "rdfind -dryrun true -outputname $out/rdfind.txt $root"
        -n "rmlint -T df" "rmlint -T df -o json:$out/rmlint.json $root")
    [ "${3:-}" = fdupes ] && commands+=(-n "fdupes -r" "fdupes -r -q $root")
    hyperfine -i -N --warmup 1 --runs "$runs" --export-json "$work/duplicates-$label.json" "${commands[@]}" \
        >/dev/null 2>&1
    /usr/bin/python3 bench/medians.py "$work/duplicates-$label.json"
    "$bench/vxscan" duplicates "$root" --out "$out" 2>/dev/null || true
    jdupes -r -q "$root" >"$out/jdupes.txt" 2>/dev/null || true
    /usr/bin/python3 bench/compare_groups.py "$out/Duplicates.txt" "$out/jdupes.txt"
}
mkdir -p "$out/before"

if want duplicates; then
    echo "== duplicates, warm, the real tree $real"
    duplicates "$real" real
    echo "== duplicates, warm, the generated tree"
    cat "$tree"/*/*/* >/dev/null 2>&1 || true
    duplicates "$tree" generated fdupes

    if [ -n "$drop" ]; then
        echo "== duplicates, cold (page cache dropped before every run), the generated tree"
        "$bench/vxscan" duplicates "$tree" --out "$out" 2>/dev/null || true
        awk -F'\t' 'NF > 2 { printf "%s%c", $1, 0 }' "$out/Duplicates.txt" >"$out/duplicate-files"
        echo "duplicate files: $(tr -cd '\0' <"$out/duplicate-files" | wc -c)," \
            "$(du -cb --files0-from="$out/duplicate-files" | tail -1 | cut -f1) bytes"
        # What any duplicates finder must read besides: the size of every file, and the head of
        # every file whose size another file shares (a file of a size of its own cannot have a double).
        find "$tree" -type f -printf '%s\t%p\0' | /usr/bin/python3 -c '
import collections, sys
entries = [e.split("\t", 1) for e in sys.stdin.read().split("\0") if e]
count = collections.Counter(size for size, _ in entries)
sys.stdout.write("".join(path + "\0" for size, path in entries if count[size] > 1 and size != "0"))' \
            >"$out/shared-size-files"
        echo "files sharing their size with another: $(tr -cd '\0' <"$out/shared-size-files" | wc -c)"
        # Beside it, the same build with each head read on its own instead of in batches.
        commands=("${ours[@]}" "$bench/vxscan duplicates $tree --out $out"
            -n "vxscan, heads one by one" "env VX_BATCH_READS=0 $bench/vxscan duplicates $tree --out $out")
        [ -n "$before" ] && commands+=("${theirs_before[@]}" "$before duplicates $tree --out $out/before")
        hyperfine -i --prepare "$drop" --runs "$runs" --export-json "$work/duplicates-cold.json" "${commands[@]}" \
            -n "jdupes -r" "jdupes -r -q $tree > /dev/null" \
            -n "rdfind" "rdfind -dryrun true -outputname $out/rdfind.txt $tree > /dev/null" \
            -n "rmlint -T df" "rmlint -T df -o json:$out/rmlint.json $tree > /dev/null" \
            -n "find (walk)" "find $tree > /dev/null" \
            -n "read (4 readers)" "xargs -0 -P 4 -n 256 cat < $out/duplicate-files > /dev/null" \
            -n "find -printf %s (walk with sizes)" "find $tree -type f -printf '%s\n' > /dev/null" \
            -n "heads of shared sizes (4 readers)" \
            "xargs -0 -P 4 -n 256 head -q -c 1024 < $out/shared-size-files > /dev/null" >/dev/null 2>&1
        /usr/bin/python3 bench/medians.py "$work/duplicates-cold.json" --limit "find (walk)+read (4 readers)" \
            --limit "find -printf %s (walk with sizes)+heads of shared sizes (4 readers)+read (4 readers)"
    fi
fi

# The free-space scan against gdu and find | sort, alternately (bench/alternate.py: every round runs
# each command once, the first one changing from round to round), with vxscan's walk alone (no
# listing threads) beside it.
space() {  # ROOT LABEL [cold]
    local root=$1 label=$2 prepare=(--warmup 1)
    [ "${3:-}" = cold ] && prepare=(--prepare "$drop")
    local commands=(vxscan "$bench/vxscan space $root --out $out"
        "vxscan --list-threads 0" "$bench/vxscan space $root --out $out --list-threads 0")
    [ -n "$before" ] && commands+=("vxscan before" "$before space $root --out $out/before")
    /usr/bin/python3 bench/alternate.py --rounds "$rounds" "${prepare[@]}" --export-json "$work/space-$label.json" \
        "${commands[@]}" \
        "gdu -n" "gdu -n -p $root > /dev/null" \
        "find | sort -n" "find $root -type f -printf '%s %p\n' | sort -n > $out/find.txt"
    /usr/bin/python3 bench/medians.py "$work/space-$label.json"
}
if want space; then
    echo "== free-space scan, warm, the generated tree (medians of $rounds alternate rounds)"
    space "$tree" generated
    echo "== free-space scan, warm, the real tree $real"
    space "$real" real
    if [ -n "$drop" ]; then
        echo "== free-space scan, cold (page cache dropped before every run), the generated tree"
        space "$tree" generated-cold cold
    fi
fi

if want memory; then
    echo "== peak memory per file, the generated tree ($files files)"
    count=$(find "$tree" -type f | wc -l)
    "$bench/vxscan" changes "$tree" --out "$out" --keep-image >/dev/null 2>&1 || true
    for program in "$bench/vxscan" $before; do
        for kind in space changes duplicates; do
            /usr/bin/time -v "$program" "$kind" "$tree" --out "$out" 2>"$work/time.txt" >/dev/null || true
            peak=$(grep "Maximum resident" "$work/time.txt" | awk '{print $NF}')
            printf '  %-40s %-10s peak %7d KiB, %6.1f bytes per file\n' "$program" "$kind" "$peak" \
                "$(awk -v p="$peak" -v n="$count" 'BEGIN { print p * 1024 / n }')"
        done
    done
fi

if want md5; then
    echo "== MD5 of 1 GiB"
    big="$work/big.bin"
    [ -f "$big" ] || head -c 1073741824 /dev/urandom >"$big"
    cat "$big" >/dev/null
    hyperfine --warmup 1 --runs 5 --export-markdown "$work/md5.md" \
        "$bench/vx_md5_bench $big" "md5sum $big" >/dev/null 2>&1
    cat "$work/md5.md"
fi

if want changes; then
    echo "== changes scan with a stored image"
    "$bench/vxscan" changes "$tree" --out "$out" --keep-image 2>/dev/null
    touch "$tree/d000/s00/new-file.dat"
    /usr/bin/time -v "$bench/vxscan" changes "$tree" --out "$out" 2>"$work/time.txt" >/dev/null || true
    rm -f "$tree/d000/s00/new-file.dat"
    elapsed=$(grep "Elapsed" "$work/time.txt" | awk '{print $NF}')
    peak=$(grep "Maximum resident" "$work/time.txt" | awk '{print $NF}')
    pathbytes=$(find "$tree" -type f -printf '%P\n' | wc -c)
    # The baseline: the same program doing a space scan (no maps) of the same tree.
    /usr/bin/time -v "$bench/vxscan" space "$tree" --out "$out" 2>"$work/time-space.txt" >/dev/null || true
    base=$(grep "Maximum resident" "$work/time-space.txt" | awk '{print $NF}')
    echo "changes scan: $elapsed elapsed, peak $peak KiB (a space scan of the same tree: $base KiB)"
    echo "relative path text: $pathbytes bytes for $count files"
    awk -v peak="$peak" -v base="$base" -v text="$pathbytes" -v n="$count" 'BEGIN {
        extra = (peak - base) * 1024 - 2 * text;
        printf "beyond the path text (twice: image and current map): %.0f bytes per file\n", extra / n }'
fi

if want wine; then bench/wine_scan_bench.sh "$tree" "$out"; fi
echo "load at the end:$(uptime | sed 's/.*load average//')"

#!/usr/bin/env python3
"""The duplicate groups of a vxscan report against those jdupes prints, file by file.

Both sides are compared as sets of groups of physical files (device and inode), so that the name
each program picks for a file with several names does not count. The rules of what a scan enters
differ; the files they leave out are taken away from jdupes' groups before the comparison:
  - vxscan never enters a folder whose name starts with a dot;
  - jdupes (without -s) leaves symbolic links out, vxscan takes a link as the file it points at,
    so a link to a file outside the tree can add a group member.

Usage: compare_groups.py DUPLICATES_TXT JDUPES_OUTPUT"""
import os
import sys


def identity(path):
    try:
        info = os.stat(path)
    except OSError:
        return None
    return (info.st_dev, info.st_ino)


def vxscan_groups(report):
    groups = {}
    with open(report, encoding="utf-8-sig", errors="surrogateescape") as f:
        for line in f:
            fields = line.rstrip("\r\n").split("\t")
            if len(fields) < 3:
                continue
            groups.setdefault(fields[-1], set()).add(identity(fields[0]))
    return {frozenset(g) for g in groups.values() if len(g) > 1}


def jdupes_groups(output):
    groups, current = [], []
    with open(output, encoding="utf-8", errors="surrogateescape") as f:
        for line in f:
            path = line.rstrip("\n")
            if not path:
                if current:
                    groups.append(current)
                current = []
                continue
            current.append(path)
    if current:
        groups.append(current)
    kept = set()
    for group in groups:
        entered = {identity(p) for p in group if not any(part.startswith(".") for part in p.split("/")[1:])}
        entered.discard(None)
        if len(entered) > 1:
            kept.add(frozenset(entered))
    return kept


def main():
    ours, theirs = vxscan_groups(sys.argv[1]), jdupes_groups(sys.argv[2])
    only_ours, only_theirs = ours - theirs, theirs - ours
    files = sum(len(g) for g in ours)
    print(f"groups: vxscan {len(ours)} ({files} files), jdupes {len(theirs)} after its dot folders; "
          f"equal {len(ours & theirs)}, only vxscan {len(only_ours)}, only jdupes {len(only_theirs)}")
    for group in list(only_ours)[:3]:
        print("  only vxscan:", sorted(group)[:4])
    for group in list(only_theirs)[:3]:
        print("  only jdupes:", sorted(group)[:4])


if __name__ == "__main__":
    main()

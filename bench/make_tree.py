#!/usr/bin/env python3
"""A tree of N files for the scan benchmarks: 200 folders of small files of varied sizes, every
tenth file a copy of another one (the duplicates), plus a few larger files.

Usage: make_tree.py FOLDER [FILES]"""
import os
import random
import sys


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
    random.seed(1973)
    marker = os.path.join(folder, ".complete-%d" % count)
    if os.path.exists(marker):
        return
    originals = []
    for i in range(count):
        sub = os.path.join(folder, "d%03d" % (i % 200), "s%02d" % (i // 200 % 10))
        os.makedirs(sub, exist_ok=True)
        path = os.path.join(sub, "file%06d.dat" % i)
        if i % 10 == 9 and originals:
            data = random.choice(originals)
        else:
            size = random.choice([0, 1, 50, 700, 1500, 4000, 9000, 30000]) + random.randrange(0, 300)
            data = random.randbytes(size)
            if len(originals) < 5000:
                originals.append(data)
        with open(path, "wb") as f:
            f.write(data)
    open(marker, "w").close()


if __name__ == "__main__":
    main()

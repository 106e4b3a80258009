#!/usr/bin/env python3
"""vxscan.exe under Wine and the native vxscan on one tree give the same reports, paths aside.

Builds a tree with duplicates, a hard link, temporary files, Unicode names, a hidden folder, a
folder of 1,500 files and a folder whose path is longer than 260 characters; runs every scan kind with both programs (a changes scan twice,
with changes between the runs) and a space scan of the tree given to vxscan.exe as a drive letter;
compares the reports entry by entry. The listing order of the two
systems differs, so entries are compared as sorted sets within each section (readers do not rely on
the order). Access times are left out: every scan that reads a file changes them. Creation times
too: POSIX keeps none, so the native scan reports the status-change time.

Usage: compare_with_wine.py NATIVE_VXSCAN WINDOWS_VXSCAN WORK_DIR RESULTS_XML"""
import os
import shutil
import subprocess
import sys
import time
import xml.sax.saxutils as saxutils

WINE = os.environ.get("WINE", "/usr/lib/wine/wine64")
HARD_LINK = "linked (hard link).bin"


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def make_tree(tree):
    shutil.rmtree(tree, ignore_errors=True)
    os.makedirs(tree)

    def put(relative, content):
        path = os.path.join(tree, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)

    head = b"h" * 1024
    put("docs/report.doc", head + b"same body")
    put("backup/report copy.doc", head + b"same body")
    put("old/report (2).doc", head + b"same body")
    put("docs/impostor.doc", head + b"diff body")
    put("photos/\u00dcbersicht.jpg", b"x" * 5000)
    put("photos/\u65e5\u672c\u8a9e.jpg", b"x" * 5000)
    put("photos/\u03a9mega.bak", b"y" * 300)
    put("cache/a.tmp", b"t" * 10)
    put("cache/Thumbs.db", b"t" * 20)
    put(".hidden/secret.bin", b"s" * 999)
    for i in range(30):
        put("many/file%02d.dat" % i, bytes([i]) * (100 + i * 37))
    # A folder beyond the classic 260 characters of Windows paths.
    deep = "/".join(["a_rather_long_folder_name_number_%02d" % i for i in range(9)])
    put(deep + "/deep duplicate.doc", head + b"same body")
    put(deep + "/deep unique.txt", b"u" * 123)
    assert len(wine_path(os.path.join(tree, deep))) > 260
    for name in ("empty1", "empty2"):
        put(name, b"")
    # Two names of one file are never a pair: each side must know the file behind a name (which of
    # the names stands for it follows the listing order, so the comparison takes them for one).
    put("links/linked.bin", b"L" * 7000)
    os.link(os.path.join(tree, "links/linked.bin"), os.path.join(tree, "links/" + HARD_LINK))
    put("links/real copy.bin", b"L" * 7000)
    # A folder with more entries than one answer of the listing holds; sizes and times of their own,
    # so that no list's cut falls between equals.
    future = time.time() + 86400
    for i in range(1500):
        path = os.path.join(tree, "crowd/member with a long name %04d.txt" % i)
        put(path, b"c" * (i + 1))
        os.utime(path, (future + i, future + i))


def change_tree(tree):
    with open(os.path.join(tree, "many/file00.dat"), "ab") as f:
        f.write(b"grown")
    os.remove(os.path.join(tree, "many/file01.dat"))
    with open(os.path.join(tree, "many/new file.dat"), "wb") as f:
        f.write(b"new")
    os.rename(os.path.join(tree, "many/file02.dat"), os.path.join(tree, "many/FILE02.dat"))


def run(command, cwd=None):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=cwd)
    return result.returncode, result.stderr.decode("utf-8", "replace")


def sections(report_path, tree_prefix, separator):
    """Section title -> sorted entries (relative path, size, write time, last field) of a report."""
    with open(report_path, "rb") as f:
        text = f.read().decode("utf-8-sig")
    result = {}
    current = None
    group_of_first = {}
    lines = text.split("\r\n")
    for line in lines[1:]:
        if line.endswith(":") and "\t" not in line:
            current = line
            result[current] = []
            continue
        if not line or current is None:
            continue
        fields = line.split("\t")
        path = fields[0]
        assert path.startswith(tree_prefix), (path, tree_prefix)
        relative = path[len(tree_prefix):].replace(separator, "/").replace(HARD_LINK, "linked.bin")
        size = int(fields[1]) + (int(fields[2]) << 32)
        write = fields[5] + ":" + fields[6]
        last = fields[9] if len(fields) > 9 else ""
        result[current].append((relative, size, write, last))
    # Group numbers follow the listing order: compare the groups' members instead.
    for title, entries in result.items():
        if title == "File duplicates:":
            groups = {}
            for relative, size, write, group in entries:
                groups.setdefault(group, []).append(relative)
            members = {tuple(sorted(v)) for v in groups.values()}
            result[title] = sorted((relative, size, write, str(sorted(members).index(m)))
                                   for relative, size, write, group in entries
                                   for m in members if relative in m)
        else:
            result[title] = sorted(entries)
    return result


def main():
    native, windows, work, results_xml = sys.argv[1:5]
    native, windows = os.path.abspath(native), os.path.abspath(windows)
    work = os.path.abspath(work)
    tree = os.path.join(work, "tree")
    out_native = os.path.join(work, "native")
    out_wine = os.path.join(work, "wine")
    for folder in (out_native, out_wine):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    make_tree(tree)
    cases = []

    def both(kind, extra=()):
        code_n, err_n = run([native, kind, tree, "--out", out_native, "--results", "10"] + list(extra))
        code_w, err_w = run([WINE, windows, kind, wine_path(tree), "--out", wine_path(out_wine), "--results", "10"] + list(extra))
        return code_n, err_n, code_w, err_w

    def compare(name, kind_file, run_result, wine_prefix=None):
        code_n, err_n, code_w, err_w = run_result
        problem = None
        if code_n != 0 or code_w != 0:
            problem = "exit codes %d and %d: %s %s" % (code_n, code_w, err_n[-400:], err_w[-400:])
        else:
            a = sections(os.path.join(out_native, kind_file), tree + "/", "/")
            b = sections(os.path.join(out_wine, kind_file), wine_prefix or wine_path(tree) + "\\", "\\")
            if a != b:
                problem = "the reports differ:\nnative %r\nwine   %r" % (a, b)
            elif not any(a.values()):
                problem = "both reports are empty"
        print("vxscan %s: %s" % (name, "same report" if problem is None else "FAILED"))
        if problem:
            print(problem)
        cases.append((name, problem))

    compare("space", "Search.txt", both("space"))
    compare("duplicates", "Duplicates.txt", both("duplicates"))
    both("changes", ["--keep-image"])
    change_tree(tree)
    compare("changes", "Changes.txt", both("changes", ["--keep-image"]))

    # The tree as drive V:, started from one of its folders: "V:" is the whole drive, not the
    # drive's current folder.
    devices = os.path.join(os.environ.get("WINEPREFIX", ""), "dosdevices")
    if os.path.isdir(devices):
        link = os.path.join(devices, "v:")
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(tree, link)
        try:
            # Room for every file in the lists: the access times the earlier scans changed do not
            # decide what is listed.
            code_n, err_n = run([native, "space", tree, "--out", out_native, "--results", "100"])
            code_w, err_w = run([WINE, windows, "space", "V:", "--out", wine_path(out_wine), "--results", "100"],
                                cwd=os.path.join(tree, "photos"))
            compare("space of a drive given as V:", "Search.txt", (code_n, err_n, code_w, err_w), "V:\\")
        finally:
            os.remove(link)

    body = "".join(
        '<testcase classname="VxScanAgainstWine" name="%s" status="run">%s</testcase>'
        % (name, "" if problem is None else '<failure message=%s/>' % saxutils.quoteattr(problem[:2000]))
        for name, problem in cases)
    with open(results_xml, "w") as f:
        f.write("<testsuites>%s</testsuites>" % body)
    return 1 if any(problem for _, problem in cases) else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks the layers of src/: each folder includes only folders below it in LAYERS (so no circle
can form), and portable files include no Windows header.

Usage: check_layers.py [ROOT]   (ROOT defaults to the checkout; its src/ and tools/ are read)
Prints one line per fault and exits 1 when there is any."""
import os
import re
import sys

# Lowest first. A folder may include its own files and those of any folder to its left.
LAYERS = ["core", "platform", "settings", "intl", "disks", "ui", "notify", "scan", "options",
          "mainwindow", "install", "auxiliary", "app"]
# Files outside the folders: they sit above every layer.
TOP = "(top)"

# Headers that exist only on Windows (compared in lower case, with or without a folder).
WINDOWS_HEADERS = {
    "windows.h", "windowsx.h", "winsock2.h", "ws2tcpip.h", "mswsock.h", "shellapi.h", "shlobj.h",
    "shlwapi.h", "shobjidl.h", "commctrl.h", "commdlg.h", "objbase.h", "ole2.h", "oleauto.h",
    "winreg.h", "wincrypt.h", "schannel.h", "security.h", "sspi.h", "mmsystem.h", "uxtheme.h",
    "dwmapi.h", "tlhelp32.h", "psapi.h", "winioctl.h", "winternl.h", "htmlhelp.h", "richedit.h",
    "winver.h", "wtsapi32.h", "lm.h", "winnetwk.h", "knownfolders.h", "propkey.h", "sddl.h",
    "aclapi.h", "userenv.h", "winuser.h", "wingdi.h", "winbase.h", "tchar.h", "process.h", "io.h",
    "direct.h", "dbghelp.h", "evntprov.h", "winevt.h", "shtypes.h", "imm.h", "setupapi.h",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".cpp", ".c", ".hpp")


def layer_of(relative_path):
    """The layer of a file given relative to src/: its first folder, or TOP for files at the root."""
    parts = relative_path.replace("\\", "/").split("/")
    return parts[0] if len(parts) > 1 else TOP


def is_windows_only(relative_path):
    """Files that may include Windows headers: the toolkit, the Win32 platform layer, *_win files."""
    path = relative_path.replace("\\", "/")
    name = os.path.basename(path)
    stem = os.path.splitext(name)[0]
    return (path.startswith("ui/") or path.startswith("platform/win/") or "/ui/" in path
            or "/platform/win/" in path or stem.endswith("_win"))


def includes_of(text):
    """(kind, target) for each include line; kind is '"' or '<'. Comments are not stripped: an
    include written in a comment is rare and worth a look anyway."""
    return [(m.group(1), m.group(2)) for m in INCLUDE.finditer(text)]


def check_tree(root):
    """Returns the faults found under ROOT/src and ROOT/tools, one text each."""
    faults = []
    rank = {name: index for index, name in enumerate(LAYERS)}
    src = os.path.join(root, "src")
    for base in ("src", "tools"):
        top = os.path.join(root, base)
        for folder, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, top).replace(os.sep, "/")
                shown = base + "/" + relative
                with open(path, encoding="utf-8", errors="replace") as handle:
                    text = handle.read()
                windows_only = is_windows_only(relative)
                for kind, target in includes_of(text):
                    if not windows_only and os.path.basename(target).lower() in WINDOWS_HEADERS:
                        faults.append(f"{shown}: includes <{target}>, a Windows header, in a portable "
                                      f"file (name it *_win.cpp or move the Win32 part out)")
                    if base != "src" or kind != '"':
                        continue
                    target_layer = layer_of(target)
                    if target_layer == TOP or not os.path.exists(os.path.join(src, target)):
                        continue  # a header of another tree (generated, or a tool's own)
                    own_layer = layer_of(relative)
                    if own_layer == target_layer:
                        continue
                    if target_layer not in rank:
                        faults.append(f"{shown}: includes \"{target}\" from src/{target_layer}/, "
                                      f"a folder that has no place in the layer order")
                        continue
                    if own_layer == TOP:
                        continue
                    if own_layer not in rank:
                        faults.append(f"{shown}: src/{own_layer}/ has no place in the layer order")
                        continue
                    if rank[target_layer] > rank[own_layer]:
                        faults.append(f"{shown}: {own_layer} includes \"{target}\" from {target_layer}, "
                                      f"a layer above it")
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check_tree(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"layers: {len(faults)} fault(s); the order is {' < '.join(LAYERS)}")
        return 1
    print("layers: every include goes down the order " + " < ".join(LAYERS))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

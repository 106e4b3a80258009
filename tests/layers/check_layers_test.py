#!/usr/bin/env python3
"""Tests of scripts/check_layers.py: the real tree passes, and each kind of planted fault fails.

Usage: check_layers_test.py [RESULTS_XML]; writes GoogleTest-shaped XML when a path is given."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check_layers.py")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import check_layers  # noqa: E402


def run_check(root):
    return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)


class PlantedTree(unittest.TestCase):
    """A copy of src/ and tools/ in a scratch folder, so that a fault can be planted in it."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="layers-")
        for folder in ("src", "tools"):
            shutil.copytree(os.path.join(ROOT, folder), os.path.join(self.root, folder))

    def tearDown(self):
        shutil.rmtree(self.root)

    def plant(self, relative, text):
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "a", encoding="utf-8") as handle:
            handle.write(text)

    def test_the_copy_passes_as_it_is(self):
        result = run_check(self.root)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_a_back_include_fails_with_its_file_and_target(self):
        # The settings must not know the windows that show them.
        self.plant("src/settings/options.cpp", '\n#include "mainwindow/main_menus.h"\n')
        result = run_check(self.root)
        self.assertEqual(result.returncode, 1)
        self.assertIn('src/settings/options.cpp: settings includes "mainwindow/main_menus.h"', result.stdout)

    def test_a_circle_between_two_folders_fails(self):
        # disks -> notify while notify -> disks: the half that goes up is named.
        self.plant("src/disks/sizes.cpp", '\n#include "notify/condition.h"\n')
        result = run_check(self.root)
        self.assertEqual(result.returncode, 1)
        self.assertIn("disks includes \"notify/condition.h\"", result.stdout)

    def test_a_windows_header_in_a_portable_file_fails(self):
        for relative in ("src/disks/sizes.cpp", "tools/vxscan/vxscan.cpp"):
            with self.subTest(relative=relative):
                self.plant(relative, "\n#include <Windows.h>\n")
                result = run_check(self.root)
                self.assertEqual(result.returncode, 1)
                self.assertIn(relative + ": includes <Windows.h>", result.stdout)

    def test_a_folder_outside_the_order_fails(self):
        self.plant("src/extras/thing.h", "#pragma once\n")
        self.plant("src/disks/sizes.cpp", '\n#include "extras/thing.h"\n')
        result = run_check(self.root)
        self.assertEqual(result.returncode, 1)
        self.assertIn("no place in the layer order", result.stdout)


class Rules(unittest.TestCase):
    def test_which_files_may_use_windows_headers(self):
        cases = {
            "ui/form_win.cpp": True, "ui/anything.h": True, "platform/win/registry_win.cpp": True,
            "disks/number_format_win.cpp": True, "mainwindow/main_form_win.h": True,
            "disks/sizes.cpp": False, "platform/registry.h": False, "vxc/vxc.cpp": False,
            "window_helpers.cpp": False,
        }
        for path, expected in cases.items():
            with self.subTest(path=path):
                self.assertEqual(check_layers.is_windows_only(path), expected)

    def test_includes_below_and_within_a_folder_pass(self):
        root = tempfile.mkdtemp(prefix="layers-")
        try:
            files = {
                "src/core/a.h": "#pragma once\n",
                "src/disks/b.h": '#include "core/a.h"\n#include "disks/c.h"\n',
                "src/disks/c.h": "#pragma once\n#include <vector>\n",
                "src/main_win.cpp": '#include "disks/b.h"\n#include <windows.h>\n',
            }
            for relative, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, relative)), exist_ok=True)
                with open(os.path.join(root, relative), "w", encoding="utf-8") as handle:
                    handle.write(text)
            self.assertEqual(check_layers.check_tree(root), [])
        finally:
            shutil.rmtree(root)


def write_results(result, path, duration_by_test):
    suite = ET.Element("testsuites")
    cases = ET.SubElement(suite, "testsuite", name="Layers")
    failures = {test.id(): text for test, text in result.failures + result.errors}
    for test_id in duration_by_test:
        klass, name = test_id.rsplit(".", 1)
        case = ET.SubElement(cases, "testcase", classname=klass.split(".")[-1], name=name, status="run")
        if test_id in failures:
            ET.SubElement(case, "failure", message=failures[test_id][:2000])
    ET.ElementTree(suite).write(path, encoding="utf-8", xml_declaration=True)


class RecordingResult(unittest.TextTestResult):
    def startTest(self, test):
        super().startTest(test)
        self.seen = getattr(self, "seen", {})
        self.seen[test.id()] = 0


if __name__ == "__main__":
    output = sys.argv[1] if len(sys.argv) > 1 else None
    tests = unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__])
    runner = unittest.TextTestRunner(verbosity=1, resultclass=RecordingResult)
    outcome = runner.run(tests)
    if output:
        write_results(outcome, output, getattr(outcome, "seen", {}))
    sys.exit(0 if outcome.wasSuccessful() else 1)

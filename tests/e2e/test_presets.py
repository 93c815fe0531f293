"""The cross architectures and the Windows targets are tables
(cmake/architectures.tsv, cmake/windows-targets.tsv): the presets, which
JSON cannot derive from them, must agree with them."""

import json
import os
import re
import unittest

import tree
from identity import architectures, windows_targets

TOP = tree.ROOT


class ArchitectureTable(unittest.TestCase):
    def test_the_presets_name_each_architecture_of_the_table_and_no_other(self):
        with open(os.path.join(TOP, "CMakePresets.json")) as f:
            presets = json.load(f)
        table = [arch["debian"] for arch in architectures()]
        self.assertGreater(len(table), 0)
        for kind, prefixes in (("configurePresets", ("cross",)),
                               ("buildPresets", ("cross",)),
                               ("testPresets", ("cross",)),
                               ("workflowPresets", ("cross",))):
            for prefix in prefixes:
                with self.subTest(kind=kind, prefix=prefix):
                    named = [p["name"][len(prefix) + 1:] for p in presets[kind]
                             if re.fullmatch(prefix + r"-\w+", p["name"]) and not p.get("hidden")]
                    self.assertEqual(sorted(named), sorted(table))
        for preset in presets["configurePresets"]:
            found = re.fullmatch(r"cross-(\w+)", preset["name"])
            if not found or preset.get("hidden"):
                continue
            arch = found.group(1)
            with self.subTest(preset=preset["name"]):
                self.assertEqual(preset["toolchainFile"], f"${{sourceDir}}/cmake/cross-{arch}.cmake")
                with open(os.path.join(TOP, "cmake", f"cross-{arch}.cmake")) as f:
                    self.assertIn(f"set(cross_deb_arch {arch})", f.read())



class WindowsTargetTable(unittest.TestCase):
    def test_each_target_has_its_presets_and_its_toolchain(self):
        with open(os.path.join(TOP, "CMakePresets.json")) as f:
            presets = json.load(f)
        targets = windows_targets()
        self.assertGreater(len(targets), 0)
        configure = {p["name"]: p for p in presets["configurePresets"]}
        for target in targets:
            name = target["preset"]
            with self.subTest(target=target["name"]):
                toolchain = f"${{sourceDir}}/cmake/mingw-w64-{target['name']}.cmake"
                self.assertEqual(configure[name]["toolchainFile"], toolchain)
                with open(os.path.join(TOP, "cmake", f"mingw-w64-{target['name']}.cmake")) as f:
                    self.assertIn(f"set(windows_target {target['name']})", f.read())
                self.assertEqual(configure[f"{name}-package"]["inherits"], name)
                for kind in ("buildPresets", "testPresets", "workflowPresets"):
                    self.assertIn(name, [p["name"] for p in presets[kind]], kind)
                self.assertIn(f"{name}-package", [p["name"] for p in presets["workflowPresets"]])


if __name__ == "__main__":
    unittest.main()

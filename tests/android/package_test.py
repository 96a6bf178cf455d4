#!/usr/bin/python3
"""platform/android/package: the signed package verifies, and its linked manifest is the game's.

Usage: package_test.py SOURCE_DIR WORK_DIR
"""

import os
import re
import shutil
import subprocess
import sys
import unittest
import zipfile

SOURCE, WORK = (os.path.abspath(p) for p in sys.argv[1:3]) if len(sys.argv) >= 3 else (None, None)


def run(*command):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed ({done.returncode}):\n{done.stdout[-4000:]}")
    return done.stdout


class AndroidPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)
        run(os.path.join(SOURCE, "platform", "android", "package"), WORK)
        cls.apk = os.path.join(WORK, "wordgrove-resources.apk")
        cls.badging = run("aapt", "dump", "badging", cls.apk)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)

    def line(self, pattern):
        found = re.findall(pattern, self.badging, re.MULTILINE)
        self.assertTrue(found, f"no /{pattern}/ in:\n{self.badging}")
        return found

    def test_the_manifest_names_the_game(self):
        self.line(r"^package: name='com\.wordgrove\.game' versionCode='1' versionName='0\.1\.0'")
        self.line(r"^sdkVersion:'24'$")
        self.line(r"^targetSdkVersion:'34'$")
        self.line(r"^application-label:'Wordgrove'$")
        self.line(r"^launchable-activity: name='com\.wordgrove\.game\.WordgroveActivity'")

    def test_the_manifest_asks_for_the_network_and_open_gl_es_2(self):
        permissions = self.line(r"^uses-permission: name='([^']+)'")
        self.assertEqual(sorted(permissions), ["android.permission.ACCESS_NETWORK_STATE", "android.permission.INTERNET"])
        self.line(r"^\s*uses-gl-es: '0x20000'$")

    def test_every_asset_is_packaged_and_the_package_is_aligned_and_signed(self):
        assets = os.path.join(SOURCE, "assets")
        expected = {
            "assets/" + os.path.relpath(os.path.join(folder, f), assets)
            for folder, _, files in os.walk(assets) for f in files
        }
        with zipfile.ZipFile(self.apk) as apk:
            names = set(apk.namelist())
        self.assertEqual(expected - names, set(), "assets left out")
        self.assertIn("resources.arsc", names)
        run("zipalign", "-c", "-p", "4", self.apk)
        run("apksigner", "verify", self.apk)
        # The throwaway key went with the run that made it.
        self.assertEqual(os.listdir(WORK), ["wordgrove-resources.apk"])


if __name__ == "__main__":
    if SOURCE is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1])

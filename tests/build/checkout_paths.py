#!/usr/bin/python3
"""A checkout under a folder named android builds whole libraries.

The tree is configured through a path that holds /android/ (a link to this checkout), the
sources CMake gives each library are read back through its file API, and the smallest library
is built and its members counted. Only sources in the tree's own android/ (and web/) folders stay out.

Usage: checkout_paths.py SOURCE_DIR WORK_DIR
"""

import json
import os
import shutil
import subprocess
import sys
import unittest

SOURCE, WORK = (os.path.abspath(p) for p in sys.argv[1:3]) if len(sys.argv) >= 3 else (None, None)


def run(*command):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed:\n{done.stdout[-4000:]}")
    return done.stdout


def codemodel_targets(build):
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    index = max(n for n in os.listdir(reply) if n.startswith("index-"))
    with open(os.path.join(reply, index)) as f:
        codemodel = json.load(f)["reply"]["codemodel-v2"]["jsonFile"]
    with open(os.path.join(reply, codemodel)) as f:
        configuration = json.load(f)["configurations"][0]
    for entry in configuration["targets"]:
        with open(os.path.join(reply, entry["jsonFile"])) as f:
            yield json.load(f)


class CheckoutUnderAndroidFolder(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)
        os.makedirs(os.path.join(WORK, "android"))
        cls.checkout = os.path.join(WORK, "android", "wordgrove")
        os.symlink(SOURCE, cls.checkout)
        cls.build = os.path.join(WORK, "build")
        query = os.path.join(cls.build, ".cmake", "api", "v1", "query")
        os.makedirs(query)
        open(os.path.join(query, "codemodel-v2"), "w").close()
        # The host's own compiler, whatever preset runs this: the question is which sources.
        run("cmake", "-S", cls.checkout, "-B", cls.build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
            "-DWG_TESTS=OFF")
        cls.libraries = {}
        for target in codemodel_targets(cls.build):
            if target["type"] == "STATIC_LIBRARY" and target["name"].startswith("wg_"):
                cls.libraries[target["name"]] = {s["path"] for s in target["sources"]}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)

    def test_the_configure_saw_the_android_path(self):
        with open(os.path.join(self.build, "CMakeCache.txt")) as f:
            self.assertIn(f"Wordgrove_SOURCE_DIR:STATIC={self.checkout}\n", f.read())

    def test_every_source_of_src_is_in_one_library_but_the_android_and_web_ones(self):
        expected = set()
        for folder, _, files in os.walk(os.path.join(SOURCE, "src")):
            relative = os.path.relpath(folder, SOURCE)
            # android/ and web/ sources build only for Android and for the browser.
            if {"android", "web"} & set(relative.split(os.sep)):
                continue
            expected.update(os.path.join(relative, f) for f in files if f.endswith(".cpp"))
        expected.discard(os.path.join("src", "app", "main.cpp"))
        self.assertTrue(any("/android/" in p for p in self._all_sources_on_disk()), "the tree has android/ sources")

        seen = {}
        for name, sources in self.libraries.items():
            for path in sources:
                if path.startswith("src/"):
                    seen.setdefault(path, []).append(name)
        self.assertEqual(set(seen) - expected, set(), "android/ or web/ sources built for the desktop")
        self.assertEqual(expected - set(seen), set(), "sources left out of every library")
        self.assertEqual({p: n for p, n in seen.items() if len(n) > 1}, {}, "sources in two libraries")

    def test_the_smallest_library_builds_with_every_member(self):
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "2")
        run("cmake", "--build", self.build, "--target", "wg_json", "--parallel", jobs)
        members = run("ar", "t", os.path.join(self.build, "src", "libwg_json.a")).split()
        on_disk = [p for p in self._all_sources_on_disk() if p.startswith("src/json/")]
        self.assertEqual(len(members), len(on_disk) + 1, "each source and the empty one")

    @staticmethod
    def _all_sources_on_disk():
        for folder, _, files in os.walk(os.path.join(SOURCE, "src")):
            for f in files:
                if f.endswith(".cpp"):
                    yield os.path.relpath(os.path.join(folder, f), SOURCE)


if __name__ == "__main__":
    if SOURCE is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1])

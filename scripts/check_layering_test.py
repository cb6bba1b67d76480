#!/usr/bin/env python3
"""Self-test of check-layering.py: a small tree of four libraries that
holds one fault of each kind the check reports, and the same tree with the
faults taken out, which passes.

    python3 scripts/check_layering_test.py
"""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-layering.py")

CLEAN = {
    "kernel/low/CMakeLists.txt": "za_add_library(za_low)\nza_add_test_support(za_low)\nza_add_tests(za_low)\n",
    "kernel/low/include/low/L.h": "#pragma once\n#include <string>\n",
    "kernel/low/src/P.h": "#pragma once\n",
    "kernel/low/src/l.cpp": '#include "low/L.h"\n#include "P.h"\n',
    "kernel/low/tests/H.h": "#pragma once\n",
    "kernel/low/testsupport/T.h": '#pragma once\n#include "low/L.h"\n',
    "kernel/side/CMakeLists.txt": "za_add_library(za_side)\n",
    "kernel/side/include/side/S.h": "#pragma once\n",
    "kernel/high/CMakeLists.txt": "za_add_library(za_high DEPS za_low)\nza_add_tests(za_high TEST_DEPS za_side)\n",
    "kernel/high/src/h.cpp": '#include "low/L.h"\n#include <vector>\n',
    "kernel/high/tests/t.cpp": '#include "low/testsupport/T.h"\n#include "side/S.h"\n',
}

# Each fault: the files it changes, and words of the line it must give.
FAULTS = {
    "library not allowed": ({"kernel/high/src/x.cpp": '#include "side/S.h"\n'}, "za_side is not among"),
    "another library's src": ({"kernel/high/src/x.cpp": '#include "../../low/src/P.h"\n'}, "reaches za_low's src/"),
    "another library's tests": ({"kernel/high/tests/x.cpp": '#include "../../low/tests/H.h"\n'},
                                "reaches za_low's tests/"),
    "bare name": ({"kernel/high/src/x.cpp": '#include "L.h"\n'}, "a bare name of"),
    "unresolved": ({"kernel/high/src/x.cpp": '#include "nowhere/Missing.h"\n'}, "resolves to nothing"),
    "angle brackets": ({"kernel/high/src/x.cpp": "#include <low/L.h>\n"}, "included with <...>"),
    "upward test dependency": ({"kernel/low/CMakeLists.txt": "za_add_library(za_low)\nza_add_test_support(za_low)\n"
                                                              "za_add_tests(za_low TEST_DEPS za_high)\n"},
                               "upward"),
    "cycle": ({"kernel/side/CMakeLists.txt": "za_add_library(za_side DEPS za_other)\n",
               "kernel/other/CMakeLists.txt": "za_add_library(za_other DEPS za_side)\n"}, "cycle"),
    "test support in production": ({"kernel/high/src/x.cpp": '#include "low/testsupport/T.h"\n'},
                                   "production code reaches za_low's test support"),
    "test support by bare name": ({"kernel/high/tests/x.cpp": '#include "T.h"\n'},
                                  "test support spelled without its library"),
    "cross-library include folder": ({"kernel/high/CMakeLists.txt": CLEAN["kernel/high/CMakeLists.txt"] +
                                      'target_include_directories(za_high_tests PRIVATE "${CMAKE_SOURCE_DIR}/kernel/low/tests")\n'},
                                     "a folder of za_low"),
}


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckLayeringTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, out = run_check(CLEAN)
        self.assertEqual(code, 0, out)

    def test_each_fault_is_reported_alone(self):
        for name, (change, words) in FAULTS.items():
            with self.subTest(name):
                code, out = run_check({**CLEAN, **change})
                self.assertEqual(code, 1, out)
                lines = out.splitlines()
                self.assertEqual(len(lines), 1, out)
                self.assertIn(words, lines[0])


if __name__ == "__main__":
    unittest.main()

"""Every value-parameterised test suite names its cases, so that test names are short, stable and
filterable (without a name generator googletest names a case by the raw bytes of its value)."""
import os
import re
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SOURCES = [os.path.join(ROOT, d) for d in ("tests", "bench")]


def top_level_arguments(text, start):
    """The number of arguments of the call whose '(' is just before start."""
    depth, count, i = 1, 1, start
    while depth:
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "," and depth == 1:
            count += 1
        elif c in "\"'":
            i += 1
            while text[i] != c:
                i += 2 if text[i] == "\\" else 1
        i += 1
    return count


def unnamed_suites():
    found = []
    for source in SOURCES:
        for folder, _, files in os.walk(source):
            for name in files:
                if not name.endswith((".cpp", ".cc", ".h")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for m in re.finditer(r"\bINSTANTIATE_TEST_SUITE_P\s*\(", text):
                    if top_level_arguments(text, m.end()) < 4:
                        found.append("%s:%d" % (os.path.relpath(path, ROOT), text.count("\n", 0, m.start()) + 1))
    return found


class ParamNamesTest(unittest.TestCase):
    def test_every_parameterised_suite_has_a_name_generator(self):
        self.assertEqual(unnamed_suites(), [])

    def test_the_check_sees_a_suite_without_one(self):
        text = "INSTANTIATE_TEST_SUITE_P(Speeds, S, ::testing::Values(C{1.0f, {{1, \"a,b\"}}}, C{2}));"
        self.assertEqual(top_level_arguments(text, text.index("(") + 1), 3)
        named = text[:-2] + ", [](const auto& i) { return std::string(\"x\"); });"
        self.assertEqual(top_level_arguments(named, named.index("(") + 1), 4)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Checks a GoogleTest program's own account of its run, for the test runner:

    gtest-result.py LISTING RESULT_XML

LISTING is what the program printed for --gtest_list_tests, RESULT_XML what
it wrote for --gtest_output=xml. The run passes only when every listed test
(apart from disabled ones) appears in the result as run, and none failed; a
program that ends early writes no result at all, even when its exit code
says success. Skipped tests are named, so a green run says what it left out.
Prints why it fails and exits 1; exits 0 on a complete, passing run.
"""
import sys
import xml.etree.ElementTree as ElementTree


def listed_tests(text):
    """Full names (Suite.Test) from --gtest_list_tests output."""
    names = []
    suite = None
    for line in text.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            head = line.split("#", 1)[0].strip()
            suite = head[:-1] if head.endswith(".") else None
        elif suite is not None:
            test = line.split("#", 1)[0].strip()
            if test:
                names.append(suite + "." + test)
    return names


def disabled(name):
    suite, _, test = name.partition(".")
    return suite.startswith("DISABLED_") or test.startswith("DISABLED_") or "/DISABLED_" in suite


def main():
    listing_file, result_file = sys.argv[1], sys.argv[2]
    with open(listing_file, encoding="utf-8", errors="replace") as listing:
        expected = [name for name in listed_tests(listing.read()) if not disabled(name)]
    if not expected:
        print("gtest-result: the program listed no tests to run", file=sys.stderr)
        return 1
    try:
        root = ElementTree.parse(result_file).getroot()
    except (OSError, ElementTree.ParseError) as error:
        print("gtest-result: GoogleTest wrote no complete result (%s): the run ended before its tests did"
              % error, file=sys.stderr)
        return 1

    ran, failed, skipped = set(), [], []
    for case in root.iter("testcase"):
        name = case.get("classname", "") + "." + case.get("name", "")
        if case.get("status") != "run":
            continue
        ran.add(name)
        if case.find("failure") is not None or case.find("error") is not None:
            failed.append(name)
        elif case.get("result") == "skipped" or case.find("skipped") is not None:
            skipped.append(name)

    problems = []
    missing = [name for name in expected if name not in ran]
    if missing:
        problems.append("%d of %d listed tests did not run: %s" %
                        (len(missing), len(expected), ", ".join(missing[:10]) + (" ..." if len(missing) > 10 else "")))
    if failed:
        problems.append("%d tests failed: %s" % (len(failed), ", ".join(failed[:10])))
    for attribute in ("failures", "errors"):
        if int(root.get(attribute, "0") or 0) > 0 and not failed:
            problems.append("the result counts %s %s" % (root.get(attribute), attribute))
    if skipped:
        print("gtest-result: %d tests skipped: %s" % (len(skipped), ", ".join(skipped)))
    if problems:
        for problem in problems:
            print("gtest-result: " + problem, file=sys.stderr)
        return 1
    print("gtest-result: all %d listed tests ran%s" % (len(expected), ", none failed" if not skipped else
                                                       ", none failed, %d skipped" % len(skipped)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Every test program can be run again with a filter of its own: the first thing
anyone does with a red suite is run one test by name, and a filter is mostly longer
than the 15 characters a string holds in place. When gtest's globals live in two
modules (the test kit and a program, or a fixtures library), such a filter is
freed twice as the program ends and the run aborts, whatever its tests said.

Each program is asked to list the tests of a long filter that matches none: it
starts, reads its flags and ends as a run does, without a database or a display.

Usage: long_filter_test.py <file naming the test programs, one a line> [at once]
"""
import concurrent.futures
import os
import pathlib
import subprocess
import sys

programs = [line for line in pathlib.Path(sys.argv[1]).read_text().splitlines() if line.strip()]
jobs = int(sys.argv[2]) if len(sys.argv) > 2 else 2

# Longer than any string kept in place, as ScreenWindows.* and most test names are.
long_filter = "NoSuchSuiteOfTests.noSuchTestAtAll:AnotherSuite.*"


# Listing opens no window: the programs are kept off any display the run was started on.
environment = {name: value for name, value in os.environ.items() if name != "DISPLAY"}


def run(program):
    result = subprocess.run([program, "--gtest_list_tests", f"--gtest_filter={long_filter}"], capture_output=True,
                            text=True, env=environment, timeout=120)
    return program, result


failed = []
with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
    for program, result in pool.map(run, programs):
        if result.returncode != 0:
            failed.append(program)
            print(f"{pathlib.Path(program).name} exits {result.returncode} after a long --gtest_filter:")
            print("\n".join((result.stdout + result.stderr).splitlines()[-8:]))

if failed:
    print(f"{len(failed)} of {len(programs)} test programs end badly with a long --gtest_filter")
    sys.exit(1)
print(f"{len(programs)} test programs end cleanly with a long --gtest_filter")

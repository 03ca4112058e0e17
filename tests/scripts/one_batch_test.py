#!/usr/bin/env python3
"""Each target of the build compiles its files in batches, and which files share a
batch depends on the batch size and on the files there are: two files that keep
one name to themselves, or define one macro two ways, build as long as they fall
in different batches, and break the day a file is added between them. So every
target of more than one batch is compiled here once more as one batch of all its
files, for the compiler's checks only (nothing is generated): a clash between any
two of its files fails here, whatever the batches of the build are. A target of
one batch was compiled so by the build itself; a file kept out of the batches is
compiled on its own and clashes with none.

The batches are read from the build folder: each one is a file of includes that
CMake writes, compiled with the command compile_commands.json gives it.

The check is compiled with -Werror whatever the build's warnings: a macro given
a second value is only a warning to the compiler.

Usage: one_batch_test.py <build folder> [compilers at once] [targets...]
"""
import collections
import concurrent.futures
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys
import time

build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
jobs = int(sys.argv[2]) if len(sys.argv) > 2 else 2
chosen = set(sys.argv[3:])

database = build / "compile_commands.json"
if not database.exists():
    sys.exit(f"{database} is missing: the build is configured without CMAKE_EXPORT_COMPILE_COMMANDS")

batch_file = re.compile(r"/CMakeFiles/([^/]+)\.dir/Unity/unity_(\d+)_cxx\.cxx$")
batches = collections.defaultdict(dict)
for entry in json.loads(database.read_text()):
    match = batch_file.search(entry["file"])
    if match:
        batches[match.group(1)][int(match.group(2))] = entry


def one_batch_command(entry, source):
    """The batch's own compile command, turned to check the one batch instead."""
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    command, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
        elif word not in ("-MD", "-MMD"):
            command.append(word)
    return command + ["-Werror", "-fsyntax-only", str(source)]


def check(target):
    parts = batches[target]
    included = []
    for number in sorted(parts):
        text = pathlib.Path(parts[number]["file"]).read_text()
        included += [line for line in text.splitlines() if line.startswith("#include")]
    source = build / "one-batch" / f"{target}.cxx"
    source.parent.mkdir(exist_ok=True)
    source.write_text("/* every file of " + target + " in one batch */\n" + "\n".join(included) + "\n")
    started = time.monotonic()
    result = subprocess.run(one_batch_command(parts[0], source), cwd=parts[0].get("directory", build),
                            capture_output=True, text=True)
    return target, len(included), result, time.monotonic() - started


targets = sorted(target for target, parts in batches.items()
                 if len(parts) > 1 and (not chosen or target in chosen))
if not targets:
    print("no target is compiled in more than one batch")
    sys.exit(0)

failed = []
with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
    for target, files, result, seconds in pool.map(check, targets):
        state = "ok" if result.returncode == 0 else "FAILED"
        print(f"{target}: {files} files in {len(batches[target])} batches, as one: {state} ({seconds:.0f} s)")
        if result.returncode != 0:
            failed.append(target)
            print(result.stdout + result.stderr)

if failed:
    print(f"{len(failed)} of {len(targets)} targets do not compile as one batch: {' '.join(failed)}"
          f" (the batch is {build}/one-batch/<target>.cxx)")
    sys.exit(1)
print(f"{len(targets)} targets of several batches each compile as one batch")

#!/usr/bin/env python3
"""A file compiled in a batch sees every include of the files before it: a source
that uses a class its own includes only declare builds in its batch, and breaks
in a build without batches, with other batch sizes, or the day a file is added
before it in name order. The batches cannot show it, so every source and header
changed here is compiled once alone, for the compiler's checks only: a source with
its batch's own command, a header as the only include of a file of its own with
the command of a batch that holds a source of its folder.

Compiling every file alone would cost as much as a build without batches; the
files that changed are the ones that can have lost an include. They are those a
branch changed since it left the base (main), with what is not committed yet; on
the base itself, those its last commit changed (a merge: all it brought).

Usage: sources_alone_test.py <project folder> <build folder> [compilers at once] [base]
"""
import concurrent.futures
import json
import pathlib
import re
import shlex
import subprocess
import sys
import time

project = pathlib.Path(sys.argv[1]).resolve()
build = pathlib.Path(sys.argv[2]).resolve()
jobs = int(sys.argv[3]) if len(sys.argv) > 3 else 2
base = sys.argv[4] if len(sys.argv) > 4 else "main"

database = build / "compile_commands.json"
if not database.exists():
    sys.exit(f"{database} is missing: the build is configured without CMAKE_EXPORT_COMPILE_COMMANDS")

batch_file = re.compile(r"/CMakeFiles/([^/]+)\.dir/Unity/unity_\d+_cxx\.cxx$")
included = re.compile(r'^#include "(.+)"$', re.M)
batch_of = {}
for entry in json.loads(database.read_text()):
    if batch_file.search(entry["file"]):
        for source in included.findall(pathlib.Path(entry["file"]).read_text()):
            batch_of[pathlib.Path(source).resolve()] = entry


def git(*arguments):
    result = subprocess.run(["git", "-C", str(project), *arguments], capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else None


def changed_files():
    """The changed files, or None when the project is no git checkout."""
    head = git("rev-parse", "HEAD")
    if head is None:
        return None
    since = git("merge-base", "HEAD", base)
    if since is None or since == head:
        since = git("rev-parse", "HEAD~1") or head
    names = (git("diff", "--name-only", "--diff-filter=d", since, head) or "").splitlines()
    names += (git("diff", "--name-only", "--diff-filter=d", head) or "").splitlines()
    names += (git("ls-files", "--others", "--exclude-standard") or "").splitlines()
    files = sorted({(project / name).resolve() for name in names if name.endswith((".cpp", ".h"))})
    return [path for path in files if path.exists()]


def alone_command(entry, source):
    """The batch's own compile command, turned to check one file instead."""
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    command, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
        elif word not in ("-MD", "-MMD"):
            command.append(word)
    return command + ["-fsyntax-only", str(source)]


def batch_for_header(header):
    """A batch holding a source of the header's folder, its own source first."""
    own = header.with_suffix(".cpp")
    if own in batch_of:
        return batch_of[own]
    for source, entry in sorted(batch_of.items()):
        if source.parent == header.parent:
            return entry
    return None


def check(path):
    if path.suffix == ".cpp":
        entry, source = batch_of.get(path), path
    else:
        entry = batch_for_header(path)
        source = build / "alone" / (path.relative_to(project).as_posix().replace("/", "-") + ".cpp")
        if entry is not None:
            source.parent.mkdir(exist_ok=True)
            source.write_text(f'#include "{path}"\n')
    if entry is None:
        return path, None, 0.0  # compiled alone by the build, or in no target
    started = time.monotonic()
    result = subprocess.run(alone_command(entry, source), cwd=entry.get("directory", build), capture_output=True,
                            text=True)
    return path, result, time.monotonic() - started


files = changed_files()
if files is None:
    print("no git checkout: no changed files to compile alone")
    sys.exit(77)
if not batch_of:
    print("the build compiles no batches: each file is compiled alone by the build itself")
    sys.exit(0)

failed, checked = [], 0
with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
    for path, result, seconds in pool.map(check, files):
        if result is None:
            continue
        checked += 1
        state = "ok" if result.returncode == 0 else "FAILED"
        print(f"{path.relative_to(project)} alone: {state} ({seconds:.0f} s)")
        if result.returncode != 0:
            failed.append(path)
            print("\n".join((result.stdout + result.stderr).splitlines()[:30]))

if failed:
    print(f"{len(failed)} of {checked} changed files do not compile alone: what they use is included only by a "
          "file before them in their batch")
    sys.exit(1)
print(f"{checked} changed files of the batches each compile alone")

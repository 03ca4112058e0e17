#!/usr/bin/env python3
"""The folders of the top-level CMakeLists.txt are the program's layers, lowest
first: a folder's sources include, and its targets link, only its own folder and
the folders before it. An include is read in either spelling, "…" and <…>, since
the project folder is an include folder of every target, and in every file under a
layer folder, however deep. The data layer draws no windows: it includes no JUCE
window module. Prints every include and link that breaks these rules and fails
when there is one.

Usage: layer_order_test.py <project folder>
"""
import pathlib
import re
import sys

project = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()


def read(path):
    return path.read_text(encoding="utf-8", errors="replace")


def layer_order():
    text = read(project / "CMakeLists.txt")
    match = re.search(r"foreach\s*\(\s*dir\s+([^)]*)\)", text)
    if not match:
        sys.exit("the top-level CMakeLists.txt has no foreach(dir ...) list of folders")
    return match.group(1).split()


def cmake_commands(text, name):
    """The argument lists of every call of a CMake command in a file."""
    for match in re.finditer(r"\b" + name + r"\s*\(", text):
        depth, start = 1, match.end()
        end = start
        while depth and end < len(text):
            depth += {"(": 1, ")": -1}.get(text[end], 0)
            end += 1
        body = re.sub(r"#[^\n]*", "", text[start:end - 1])
        yield body.split()


folders = layer_order()
rank = {folder: i for i, folder in enumerate(folders)}

# Which folder defines each of the project's targets.
target_folder = {}
for folder in folders:
    lists = project / folder / "CMakeLists.txt"
    if not lists.exists():
        continue
    text = read(lists)
    for command in ("mostrel_library", "add_library", "add_executable"):
        for args in cmake_commands(text, command):
            if args:
                target_folder[args[0]] = folder

problems = []

# Links: every project target a folder's targets link stands in the folder or before it.
for folder in folders:
    lists = project / folder / "CMakeLists.txt"
    if not lists.exists():
        continue
    text = read(lists)
    linked = []
    for args in cmake_commands(text, "mostrel_library"):
        if "DEPS" in args:
            linked += args[args.index("DEPS") + 1:]
    for args in cmake_commands(text, "target_link_libraries"):
        linked += args[1:]
    for target in linked:
        other = target_folder.get(target)
        if other is not None and rank[other] > rank[folder]:
            problems.append(f"{folder}/CMakeLists.txt links {target} of {other}/, which stands after it")


def owning_folder(path):
    """The deepest layer folder that holds a file, or None outside the layers."""
    relative = path.relative_to(project).parent.as_posix()
    while relative not in rank:
        if relative in ("", "."):
            return None
        relative = pathlib.PurePosixPath(relative).parent.as_posix()
    return relative


include = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)
window_module = re.compile(r"^juce_gui_\w*/")

sources = sorted({path for folder in folders if (project / folder).is_dir()
                  for path in (project / folder).rglob("*")
                  if path.suffix in (".cpp", ".h", ".hpp", ".inl") and path.is_file()})
for source in sources:
    folder = owning_folder(source)
    for name in include.findall(read(source)):
        if folder == "data" or folder.startswith("data/"):
            if window_module.match(name):
                problems.append(f"{source.relative_to(project)} includes {name}, a window module, in the data layer")
        target = (source.parent / name) if (source.parent / name).exists() else (project / name)
        if not target.exists():
            continue
        other = owning_folder(target.resolve())
        if other is not None and rank[other] > rank[folder]:
            problems.append(f"{source.relative_to(project)} includes {name} of {other}/, which stands after {folder}/")

for problem in problems:
    print(problem)
if problems:
    print(f"{len(problems)} upward dependencies; the order is: {' '.join(folders)}")
    sys.exit(1)
print(f"{len(folders)} folders, every include and link points to its own folder or an earlier one")

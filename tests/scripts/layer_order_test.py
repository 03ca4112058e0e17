#!/usr/bin/env python3
"""The folders of the top-level CMakeLists.txt are the program's layers, lowest
first: a folder's sources include, and its targets link, only its own folder and
the folders before it. A sub-folder without a CMakeLists.txt of its own is a room
of the layer it stands in: its sources are the layer's. An include is read in
either spelling, "…" and <…>, since the project folder is an include folder of
every target, and in every file under a layer folder, however deep. A link is read
in every CMake file of the project, wherever it is written, and charged to the
target that links. A library, a folder of CMake lists or a source outside the
layers' order is refused (the tests and the benchmarks stand above every layer).
The data layer draws no windows: it includes no JUCE window module. Inside a layer
its rooms stand in an order too: no two of them include each other, directly or
round a longer ring, since such rooms can be neither read nor moved apart. Prints
every include and link that breaks these rules and fails when there is one.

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
    match = re.search(r"\bset\s*\(\s*MOSTREL_LAYERS\s+([^)]*)\)", text)
    if not match:
        sys.exit("the top-level CMakeLists.txt has no set(MOSTREL_LAYERS ...) list of folders")
    return match.group(1).split()


def cmake_commands(text, name):
    """The argument lists of every call of a CMake command in a file."""
    text = re.sub(r"#[^\n]*", "", text)
    for match in re.finditer(r"\b" + name + r"\s*\(", text):
        depth, start = 1, match.end()
        end = start
        while depth and end < len(text):
            depth += {"(": 1, ")": -1}.get(text[end], 0)
            end += 1
        yield text[start:end - 1].split()


folders = layer_order()
rank = {folder: i for i, folder in enumerate(folders)}
# Folders above every layer, and the one below: the shared JUCE library's.
above_layers = ("tests", "bench")
below_layers = ("cmake",)


def project_files():
    """Every file of the project, build folders and hidden folders left out."""
    def walk(directory):
        if (directory / "CMakeCache.txt").exists():
            return
        for path in sorted(directory.iterdir()):
            if path.name.startswith("."):
                continue
            if path.is_dir():
                yield from walk(path)
            elif path.is_file():
                yield path
    yield from walk(project)


files = list(project_files())
cmake_files = [path for path in files if path.name == "CMakeLists.txt" or path.suffix == ".cmake"]
problems = []


def folder_of(path):
    return path.parent.relative_to(project).as_posix()


# Which folder defines each of the project's targets.
target_folder = {}
for lists in cmake_files:
    text = read(lists)
    for command in ("mostrel_library", "add_library", "add_executable", "mostrel_test_fixtures", "mostrel_test"):
        for args in cmake_commands(text, command):
            if args and "$" not in args[0]:
                target_folder[args[0]] = folder_of(lists)


def owning_folder(path):
    """The deepest layer folder that holds a file, or None outside the layers."""
    relative = path.relative_to(project).parent.as_posix()
    while relative not in rank:
        if relative in ("", "."):
            return None
        relative = pathlib.PurePosixPath(relative).parent.as_posix()
    return relative


def top_folder(folder):
    return folder.split("/")[0]


# A folder of CMake lists under a layer is a layer: it stands in the order.
for lists in cmake_files:
    folder = folder_of(lists)
    if folder != "." and top_folder(folder) not in above_layers + below_layers and folder not in rank:
        problems.append(f"{folder}/CMakeLists.txt: {folder}/ is not in the order of the folders"
                        " (a room of its layer has no CMakeLists.txt of its own)")

# Links: every project target a target links stands in the target's folder or before it.
links = []
for lists in cmake_files:
    text = read(lists)
    for args in cmake_commands(text, "mostrel_library"):
        if args and "DEPS" in args:
            links.append((lists, args[0], args[args.index("DEPS") + 1:]))
    for args in cmake_commands(text, "target_link_libraries"):
        if args:
            links.append((lists, args[0], args[1:]))
for lists, linking, linked in links:
    folder = target_folder.get(linking)
    if folder is None or folder not in rank:
        continue  # a test, a benchmark or a library of the system: they may link any layer
    for target in linked:
        other = target_folder.get(target)
        if other is None or top_folder(other) in below_layers:
            continue
        where = lists.relative_to(project).as_posix()
        if other not in rank:
            problems.append(f"{where}: {linking} of {folder}/ links {target} of {other}/, which is not in the order")
        elif rank[other] > rank[folder]:
            problems.append(f"{where}: {linking} of {folder}/ links {target} of {other}/, which stands after it")

include = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)
window_module = re.compile(r"^juce_gui_\w*/")

sources = [path for path in files if path.suffix in (".cpp", ".h", ".hpp", ".inl")]
rooms = set()
room_includes = {}  # (room, room it includes) -> the includes, rooms of one layer only
for source in sources:
    folder = owning_folder(source)
    if folder is None:
        if top_folder(folder_of(source)) not in above_layers:
            problems.append(f"{source.relative_to(project)} stands in no folder of the order")
        continue
    if folder_of(source) != folder:
        rooms.add(folder_of(source))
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
        room, other_room = folder_of(source), folder_of(target.resolve())
        if other == folder and other_room != room:
            room_includes.setdefault((room, other_room), []).append(f"{source.relative_to(project)} {name}")



def rings(edges):
    """The groups of rooms that reach each other through their includes (Tarjan's
    strongly connected components, those of more than one room)."""
    after = {}
    for a, b in edges:
        after.setdefault(a, []).append(b)
        after.setdefault(b, [])
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(room):
        index[room] = low[room] = len(index)
        stack.append(room)
        on_stack.add(room)
        for nxt in sorted(after[room]):
            if nxt not in index:
                visit(nxt)
                low[room] = min(low[room], low[nxt])
            elif nxt in on_stack:
                low[room] = min(low[room], index[nxt])
        if low[room] == index[room]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == room:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for room in sorted(after):
        if room not in index:
            visit(room)
    return sorted(found)


for ring in rings(room_includes):
    # Each way between two rooms of the ring with the files that take it: the
    # thinnest way is the one to cut.
    ways = [f"{a} -> {b} ({len(lines)}): " + " ".join(sorted({line.split()[0] for line in lines}))
            for (a, b), lines in sorted(room_includes.items()) if a in ring and b in ring]
    problems.append(f"rooms that include each other: {' '.join(ring)}\n  " + "\n  ".join(ways))

for problem in problems:
    print(problem)
if problems:
    print(f"{len(problems)} breaks of the order; the order is: {' '.join(folders)}")
    sys.exit(1)
print(f"{len(folders)} folders, every include and link points to its own folder or an earlier one")
print("rooms inside a folder: " + (" ".join(sorted(rooms)) if rooms else "none"))

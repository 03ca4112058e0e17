#!/usr/bin/env python3
"""A library compiles the sources of its folder and of the sub-folders that are not
layers of their own, however deep, and none of a sub-folder that is a layer, nor of
that layer's own sub-folders. Tried by configuring a small project of three layers
and two rooms with the project's own function, and again after a file is added to
a room.

Usage: library_rooms_test.py <project folder> <cmake>
"""
import pathlib
import subprocess
import sys
import tempfile

project = pathlib.Path(sys.argv[1]).resolve()
cmake = sys.argv[2] if len(sys.argv) > 2 else "cmake"

layers = ["data", "data/upgrades", "ui"]
files = ["data/Log.cpp", "data/Log.h", "data/session/Session.cpp", "data/session/pool/Pool.cpp",
         "data/upgrades/Step.cpp", "data/upgrades/early/Early.cpp", "ui/Box.cpp", "ui/forms/Form.cpp",
         "ui/forms/Form.h"]
expected = {
    "data": ["data/Log.cpp", "data/session/Session.cpp", "data/session/pool/Pool.cpp"],
    "data/upgrades": ["data/upgrades/Step.cpp", "data/upgrades/early/Early.cpp"],
    "ui": ["ui/Box.cpp", "ui/forms/Form.cpp"],
}

lists = f"""cmake_minimum_required(VERSION 3.22)
project(Rooms LANGUAGES NONE)
list(APPEND CMAKE_MODULE_PATH {project / "cmake"})
include(MostrelSources)
set(MOSTREL_LAYERS {" ".join(layers)})
file(WRITE ${{CMAKE_BINARY_DIR}}/sources.txt "")
foreach(dir IN LISTS MOSTREL_LAYERS)
    mostrel_library_sources(sources ${{PROJECT_SOURCE_DIR}}/${{dir}})
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH source ${{PROJECT_SOURCE_DIR}} ${{source}})
        file(APPEND ${{CMAKE_BINARY_DIR}}/sources.txt "${{dir}} ${{source}}\\n")
    endforeach()
endforeach()
"""


def configured(tree, build):
    result = subprocess.run([cmake, "-S", str(tree), "-B", str(build)], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"the small project does not configure:\n{result.stdout}{result.stderr}")
    found = {}
    for line in (build / "sources.txt").read_text().splitlines():
        layer, source = line.split()
        found.setdefault(layer, []).append(source)
    return {layer: sorted(sources) for layer, sources in found.items()}


failures = []
with tempfile.TemporaryDirectory() as folder:
    tree, build = pathlib.Path(folder) / "tree", pathlib.Path(folder) / "build"
    for name in files:
        (tree / name).parent.mkdir(parents=True, exist_ok=True)
        (tree / name).write_text("")
    (tree / "CMakeLists.txt").write_text(lists)
    found = configured(tree, build)
    if found != expected:
        failures.append(f"the libraries compile {found}, not {expected}")
    # A file added to a room joins its library at the next configure.
    (tree / "ui/forms/Choice.cpp").write_text("")
    found = configured(tree, build)
    if found.get("ui") != ["ui/Box.cpp", "ui/forms/Choice.cpp", "ui/forms/Form.cpp"]:
        failures.append(f"a file added to a room is not compiled: ui compiles {found.get('ui')}")

for failure in failures:
    print(failure)
if failures:
    sys.exit(1)
print(f"{len(expected)} libraries each compile their own folder and rooms, and no layer's")

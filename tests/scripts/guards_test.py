#!/usr/bin/env python3
"""The tree's own guards catch what they are there for: each planted fault, in a
small project laid out like this one, fails its guard, and the same project
without it passes.

Usage: guards_test.py <folder of the guards>
"""
import pathlib
import subprocess
import sys
import tempfile

guards = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent).resolve()

clean = {
    "CMakeLists.txt": "foreach(dir data ui ui/browser cellar app)\nendforeach()\n",
    "data/Log.h": '#pragma once\n#include <juce_core/juce_core.h>\n',
    "data/Log.cpp": '#include "data/Log.h"\nnamespace\n{\n    int count (int a) { return a; }\n}\n',
    "data/Dump.cpp": '#include <data/Log.h>\nnamespace\n{\n    int count (double a) { return (int) a; }\n}\n',
    "ui/Box.h": '#pragma once\n#include <juce_gui_basics/juce_gui_basics.h>\n#include "data/Log.h"\n',
    "ui/browser/Table.h": '#pragma once\n#include "ui/Box.h"\n',
    "cellar/Vessel.h": '#pragma once\n#include "ui/Box.h"\n',
    "cellar/Vessel.cpp": '#include "cellar/Vessel.h"\nnamespace\n{\n    using Rows = int;\n}\n',
    "app/Shell.h": '#pragma once\n#include <ui/browser/Table.h>\n#include "cellar/Vessel.h"\n',
    "cellar/Plan.cpp": 'namespace\n{\n    using Rows = int;\n    struct Cell;\n}\nstatic int planned = 0;\n',
}

# Each planted fault: the file it adds or replaces, its text, and the guard that must fail.
planted = [
    ("an upward include in quotes", "data/Late.cpp", '#include "ui/Box.h"\n', "layer_order_test.py"),
    ("an upward include in angle brackets", "data/Late.cpp", '#include <ui/Box.h>\n', "layer_order_test.py"),
    ("an upward include in a deeper folder", "data/inner/Late.h", '#include <app/Shell.h>\n', "layer_order_test.py"),
    ("a lower layer reaching a later one", "ui/Late.cpp", '#include "ui/browser/Table.h"\n', "layer_order_test.py"),
    ("a domain folder reaching the shell above it", "cellar/Late.cpp", '#include "app/Shell.h"\n', "layer_order_test.py"),
    ("a window module in the data layer", "data/Window.h", "#include <juce_gui_basics/juce_gui_basics.h>\n",
     "layer_order_test.py"),
    ("a window module under a data subfolder", "data/inner/Window.cpp", "#include <juce_gui_extra/juce_gui_extra.h>\n",
     "layer_order_test.py"),
    ("one file-local function twice", "data/Again.cpp", "namespace\n{\n    int count (int b) { return b; }\n}\n",
     "unity_names_test.py"),
    ("a file-local function and variable", "data/Again.cpp", "namespace\n{\n    const int count = 2;\n}\n",
     "unity_names_test.py"),
    ("one alias for two types", "cellar/Again.cpp", "namespace\n{\n    using Rows = double;\n}\n",
     "unity_names_test.py"),
    ("a type twice", "cellar/Again.cpp", "namespace\n{\n    struct Cell { int a; };\n}\n", "unity_names_test.py"),
    ("a static variable twice", "cellar/Again.cpp", "static int planned = 1;\n", "unity_names_test.py"),
]


def run(guard, tree):
    return subprocess.run([sys.executable, str(guards / guard), str(tree)], capture_output=True, text=True)


def lay(tree, files):
    for name, text in files.items():
        path = tree / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


failures = []
with tempfile.TemporaryDirectory() as folder:
    tree = pathlib.Path(folder) / "clean"
    lay(tree, clean)
    for guard in ("layer_order_test.py", "unity_names_test.py"):
        result = run(guard, tree)
        if result.returncode != 0:
            failures.append(f"{guard} refuses the clean tree:\n{result.stdout}{result.stderr}")
    for number, (what, name, text, guard) in enumerate(planted):
        tree = pathlib.Path(folder) / f"planted{number}"
        lay(tree, {**clean, name: text})
        result = run(guard, tree)
        if result.returncode != 1 or name.split("/")[-1] not in result.stdout:
            failures.append(f"{guard} lets {what} ({name}) through:\n{result.stdout}{result.stderr}")

for failure in failures:
    print(failure)
if failures:
    sys.exit(1)
print(f"{len(planted)} planted faults each refused, the clean tree passed")

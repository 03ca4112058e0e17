#!/usr/bin/env python3
"""The tree's own guards catch what they are there for: each planted fault, in a
small project laid out like this one, fails its guard, and the same project
without it passes.

Usage: guards_test.py <folder of the guards>
"""
import json
import pathlib
import re
import subprocess
import sys
import tempfile

guards = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent).resolve()

x_lookup = 'namespace\n{\n    ::Display* toolkitDisplay() { return nullptr; }\n}\n'

clean = {
    "CMakeLists.txt": "set(MOSTREL_LAYERS data ui ui/browser cellar app)\n",
    "data/Log.h": '#pragma once\n#include <juce_core/juce_core.h>\n',
    "data/Log.cpp": '#include "data/Log.h"\nnamespace\n{\n    int count (int a) { return a; }\n}\n',
    "data/Dump.cpp": '#include <data/Log.h>\nnamespace\n{\n    int count (double a) { return (int) a; }\n}\n',
    "ui/Box.h": '#pragma once\n#include <juce_gui_basics/juce_gui_basics.h>\n#include "data/Log.h"\n',
    "ui/browser/Table.h": '#pragma once\n#include "ui/Box.h"\n',
    "cellar/Vessel.h": '#pragma once\n#include "ui/Box.h"\n',
    "cellar/Vessel.cpp": '#include "cellar/Vessel.h"\nnamespace\n{\n    using Rows = int;\n}\n',
    "app/Shell.h": '#pragma once\n#include <ui/browser/Table.h>\n#include "cellar/Vessel.h"\n',
    "cellar/Plan.cpp": 'namespace\n{\n    using Rows = int;\n    struct Cell;\n}\nstatic int planned = 0;\n',
    # What two files of one library may both hold: a type declared, a const, a
    # constexpr or a type in namespaces of their own, one macro with one value, a
    # macro taken back before the file ends, and what a library of its own holds.
    "ui/Kit.cpp": 'struct Row;\nnamespace kit\n{\n    const int limit = 1;\n    constexpr int depth = 2;\n'
                  '    struct Frame { int a; };\n}\nstruct Panel { int a; };\nconstexpr int twice (int a) { return 2 * a; }\n'
                  '#define WIDE 1\n#define STEP 2\n#undef STEP\n',
    "ui/Look.cpp": 'struct Row;\nnamespace look\n{\n    const int limit = 1;\n    constexpr int depth = 2;\n'
                   '    struct Frame { int a; };\n}\n#define WIDE 1\n#define STEP 3\n',
    "ui/browser/Grid.cpp": 'namespace kit\n{\n    const int limit = 1;\n}\n',
    "tests/support/Kit.cpp": 'namespace\n{\n    int made = 0;\n}\n',
    "tests/BoxTest.cpp": 'store.setValue (SettingKey::composed ("box", "3"), 3);\n',
    # What shares no batch with them: files kept out of the batches, each with the
    # same lookup of its own, beside a batched one, and a file of another target.
    "ui/windows/DesktopStacking.cpp": x_lookup,
    "ui/windows/WindowEventWaker.cpp": x_lookup,
    "ui/windows/WorkArea.cpp": x_lookup,
    "ui/windows/Waker.cpp": x_lookup,
    "tests/support/TestCompany.cpp": 'namespace\n{\n    int made = 1;\n}\n',
    # The libraries: links written in one folder's lists for another's library, a
    # test library linking every layer, a room of a layer.
    "cmake/Juce.cmake": 'add_library(mostrel_juce SHARED)\n',
    "data/CMakeLists.txt": 'mostrel_library(mostrel_data DEPS mostrel_juce)\n',
    "ui/CMakeLists.txt": 'mostrel_library(mostrel_ui DEPS mostrel_data)\n',
    "ui/browser/CMakeLists.txt": 'mostrel_library(mostrel_browser DEPS mostrel_ui)\n'
                                 'target_link_libraries(mostrel_ui PRIVATE mostrel_data)\n',
    "cellar/CMakeLists.txt": 'mostrel_library(mostrel_cellar DEPS mostrel_ui)\n',
    "tests/CMakeLists.txt": 'add_library(mostrel_testkit SHARED)\ntarget_link_libraries(mostrel_testkit PUBLIC mostrel_cellar)\n',
    # Rooms of a layer standing one on another: forms on the layer's own files,
    # look on forms.
    "ui/forms/Form.h": '#pragma once\n#include "ui/Box.h"\n',
    "ui/look/Shade.h": '#pragma once\n#include "ui/forms/Form.h"\n',
    # The key type and its one maker, a key named in its header and one composed
    # at run time, and the key's word as a translation key, in a comment, as an
    # XML attribute, a column in a row and an entry of another list.
    "data/settings/SettingKey.h": 'class SettingKey\n{\n    friend struct BoxSettingKeys;\n};\n',
    "ui/BoxSettingKeys.h": 'struct BoxSettingKeys\n{\n    static inline const SettingKey width{"boxwidth"};\n};\n',
    "ui/Box.cpp": '// the setting "boxwidth"\nauto w = store.getValue (BoxSettingKeys::width);\n'
                  'auto h = store.getValue (SettingKey::composed ("box", name));\n'
                  'auto label = TRANS ("boxwidth");\nauto a = xml.getIntAttribute ("boxwidth", 0);\n'
                  'auto c = row["boxwidth"];\nconst char* columns[] = {"id", "boxwidth"};\n'
                  'auto t = wide ? "boxwidth" : "id";\n',
}

# How the build compiles the small tree: each library's sources in its batches, but
# the files kept out of them, each compiled alone, and those of a target of their own.
kept_out = {"ui/windows/DesktopStacking.cpp", "ui/windows/WindowEventWaker.cpp", "ui/windows/WorkArea.cpp"}
own_targets = {"tests/support/TestCompany.cpp": "mostrel_fixtures_company"}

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
    ("a link to a later library written in its own folder", "ui/CMakeLists.txt",
     'mostrel_library(mostrel_ui DEPS mostrel_data mostrel_cellar)\n', "layer_order_test.py"),
    ("a lower library's link written in a later folder", "ui/CMakeLists.txt",
     'mostrel_library(mostrel_ui DEPS mostrel_data)\ntarget_link_libraries(mostrel_data PUBLIC mostrel_ui)\n',
     "layer_order_test.py"),
    ("a library's link written in the tests", "tests/CMakeLists.txt",
     'target_link_libraries(mostrel_ui PRIVATE mostrel_browser)\n', "layer_order_test.py"),
    ("a library left out of the order", "ui/extra/CMakeLists.txt", 'mostrel_library(mostrel_extra DEPS mostrel_ui)\n',
     "layer_order_test.py"),
    ("a layer linking the test kit", "cellar/CMakeLists.txt", 'mostrel_library(mostrel_cellar DEPS mostrel_testkit)\n',
     "layer_order_test.py"),
    ("a source in no folder of the order", "tools/Tool.cpp", "int main() { return 0; }\n", "layer_order_test.py"),
    ("an upward include from a room", "ui/forms/Late.cpp", '#include "cellar/Vessel.h"\n', "layer_order_test.py"),
    ("two rooms including each other", "ui/Late.cpp", '#include "ui/forms/Form.h"\n', "layer_order_test.py"),
    ("three rooms including each other round a ring", "ui/Late.h", '#include "ui/look/Shade.h"\n',
     "layer_order_test.py"),
    ("a friend of the key that is no header of named keys", "data/settings/SettingKey.h",
     'class SettingKey\n{\n    friend struct BoxSettingKeys;\n    friend struct Helper;\n};\n', "settings_keys_test.py"),
    ("a header of named keys the key does not befriend", "cellar/VesselSettingKeys.h",
     'struct VesselSettingKeys\n{\n    static inline const SettingKey size{"vesselsize"};\n};\n',
     "settings_keys_test.py"),
    ("a header of named keys that makes keys of any text", "ui/BoxSettingKeys.h",
     'struct BoxSettingKeys\n{\n    static inline const SettingKey width{"boxwidth"};\n'
     '    static SettingKey of (const juce::String& t) { return SettingKey (t); }\n};\n', "settings_keys_test.py"),
    ("a header of named keys with a second struct", "ui/BoxSettingKeys.h",
     'struct BoxSettingKeys\n{\n    static inline const SettingKey width{"boxwidth"};\n};\n'
     'struct Helper\n{\n    static inline const SettingKey height{"boxheight"};\n};\n', "settings_keys_test.py"),
    ("one key named by two headers", "data/LogSettingKeys.h",
     'struct LogSettingKeys\n{\n    static inline const SettingKey size{"boxwidth"};\n};\n', "settings_keys_test.py"),
    ("a key the program composes of two fixed texts", "cellar/Late.cpp",
     'auto w = store.getValue (SettingKey::composed ("box", "width"));\n', "settings_keys_test.py"),
    ("one file-local function twice", "data/Again.cpp", "namespace\n{\n    int count (int b) { return b; }\n}\n",
     "unity_names_test.py"),
    ("a file-local function and variable", "data/Again.cpp", "namespace\n{\n    const int count = 2;\n}\n",
     "unity_names_test.py"),
    ("one alias for two types", "cellar/Again.cpp", "namespace\n{\n    using Rows = double;\n}\n",
     "unity_names_test.py"),
    ("a type twice", "cellar/Again.cpp", "namespace\n{\n    struct Cell { int a; };\n}\n", "unity_names_test.py"),
    ("a static variable twice", "cellar/Again.cpp", "static int planned = 1;\n", "unity_names_test.py"),
    ("a namespace-scope const twice", "ui/Again.cpp", "namespace kit\n{\n    const int limit = 2;\n}\n",
     "unity_names_test.py"),
    ("a namespace-scope constexpr twice", "ui/Again.cpp", "namespace look\n{\n    constexpr int depth = 2;\n}\n",
     "unity_names_test.py"),
    ("a constexpr function twice", "ui/Again.cpp", "constexpr int twice (int b) { return b + b; }\n",
     "unity_names_test.py"),
    ("one macro with two values", "ui/Again.cpp", "#define WIDE 2\n", "unity_names_test.py"),
    ("a macro left defined with another value", "ui/Again.cpp", "#define STEP 2\n", "unity_names_test.py"),
    ("a named type defined twice", "ui/Again.cpp", "namespace kit\n{\n    struct Frame { double b; };\n}\n",
     "unity_names_test.py"),
    ("a global type defined twice", "ui/Again.cpp", "struct Panel { int a; };\n", "unity_names_test.py"),
    ("a clash in a sub-folder of a library", "ui/kit/Again.cpp", "namespace kit\n{\n    const int limit = 2;\n}\n",
     "unity_names_test.py"),
    ("a clash in the test kit", "tests/support/Again.cpp", "namespace\n{\n    int made = 1;\n}\n",
     "unity_names_test.py"),
    ("the X lookup in a second batched file", "ui/windows/Stacking.cpp", x_lookup, "unity_names_test.py"),
]


def batches(tree):
    """A build folder for the tree: the batch files and compile commands CMake would
    write, one target for each library of the order, its rooms included."""
    layers = re.search(r"MOSTREL_LAYERS ([^)]*)\)", (tree / "CMakeLists.txt").read_text()).group(1).split()
    held = {}
    for source in sorted(tree.rglob("*.cpp")):
        name = source.relative_to(tree).as_posix()
        if name in kept_out or name.startswith("build/"):
            continue
        owners = [layer for layer in layers + ["tests/support"] if name.startswith(layer + "/")]
        target = own_targets.get(name) or (f"mostrel_{max(owners, key=len)}" if owners else None)
        if target:
            held.setdefault(target.replace("/", "_"), []).append(source)
    build = tree / "build"
    entries = [{"directory": str(build), "file": str(tree / name), "command": "c++ -c " + str(tree / name)}
               for name in sorted(kept_out)]
    for target, sources in held.items():
        batch = build / "CMakeFiles" / f"{target}.dir" / "Unity" / "unity_0_cxx.cxx"
        batch.parent.mkdir(parents=True, exist_ok=True)
        batch.write_text("".join(f'#include "{source}"\n' for source in sources))
        entries.append({"directory": str(build), "file": str(batch), "command": "c++ -c " + str(batch)})
    (build / "compile_commands.json").write_text(json.dumps(entries))
    return build


def run(guard, tree):
    arguments = [str(tree)] + ([str(batches(tree))] if guard == "unity_names_test.py" else [])
    return subprocess.run([sys.executable, str(guards / guard), *arguments], capture_output=True, text=True)


def lay(tree, files):
    for name, text in files.items():
        path = tree / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


failures = []
with tempfile.TemporaryDirectory() as folder:
    tree = pathlib.Path(folder) / "clean"
    lay(tree, clean)
    for guard in ("layer_order_test.py", "unity_names_test.py", "settings_keys_test.py"):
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

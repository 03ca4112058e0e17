#!/usr/bin/env python3
"""A settings key is a type that only the headers of named keys make: a misspelt
key name, a key written as text, or a key made anywhere else must not compile.
Small scratch files that use the real headers are compiled with the command that
builds the settings store, for the compiler's checks only; each case says
whether it must compile, and what the compiler must name when it refuses.

Usage: settings_key_compile_test.py <build folder> [compilers at once]
"""
import concurrent.futures
import json
import pathlib
import re
import shlex
import subprocess
import sys
import tempfile

build = pathlib.Path(sys.argv[1]).resolve()
jobs = int(sys.argv[2]) if len(sys.argv) > 2 else 2

database = build / "compile_commands.json"
if not database.exists():
    sys.exit(f"{database} is missing: the build is configured without CMAKE_EXPORT_COMPILE_COMMANDS")

store_source = "data/settings/SettingsStore.cpp"
included = re.compile(r'^#include "(.+)"$', re.M)


def store_entry():
    """The command that compiles the settings store, alone or in its batch."""
    for entry in json.loads(database.read_text()):
        file = pathlib.Path(entry["file"])
        if file.as_posix().endswith(store_source):
            return entry
        if "/Unity/" in file.as_posix() and file.exists():
            if any(name.endswith(store_source) for name in included.findall(file.read_text())):
                return entry
    return None


def syntax_command(entry, source):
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


headers = """#include "data/settings/SettingsStore.h"
#include "data/settings/SettingValue.h"
#include "data/settings/DataSettingKeys.h"
"""

# (what the case is, its code inside a function given `SettingsStore& store`,
#  None when it must compile, else a word the compiler's refusal names)
cases = [
    ("named and composed keys", 'store.setValue (DataSettingKeys::dbname, store.getValue (DataSettingKeys::dbhost));'
                                ' store.removeValue (SettingKey::composed ("chooser_folder", "pdf"));', None),
    ("a misspelt key", 'store.getValue (DataSettingKeys::dbnmae);', "dbnmae"),
    ("a key as text", 'store.getValue ("dbname");', "SettingKey"),
    ("a key as text to a bound setting", 'SettingValue value ("racun_popust_mode");', "SettingValue"),
    ("a key made outside its header", 'const SettingKey key ("dbname"); store.getValue (key);', "private"),
    ("a key made from a text at run time", 'store.getValue (SettingKey (juce::String ("db") + "name"));',
     "private"),
]
planted_header = ("a new header of keys that is no maker",
                  'struct FakeSettingKeys { static inline const SettingKey dbname{"dbname"}; };', "private")

entry = store_entry()
if entry is None:
    sys.exit(f"no command in {database} compiles {store_source}")


def compile_case(folder, number, code, top_level):
    source = pathlib.Path(folder) / f"settings_key_case_{number}.cpp"
    body = code if top_level else f"void use (SettingsStore& store) {{ {code} }}\n"
    source.write_text(headers + body)
    return subprocess.run(syntax_command(entry, source), cwd=entry.get("directory", build), capture_output=True,
                          text=True)


problems = []
with tempfile.TemporaryDirectory() as folder, concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
    runs = [pool.submit(compile_case, folder, i, code, False) for i, (_, code, _) in enumerate(cases)]
    runs.append(pool.submit(compile_case, folder, len(cases), planted_header[1], True))
    for (name, code, refusal), run in zip(cases + [planted_header], runs):
        result = run.result()
        said = result.stdout + result.stderr
        if refusal is None and result.returncode != 0:
            problems.append(f"{name} do not compile:\n" + "\n".join(said.splitlines()[:20]))
        elif refusal is not None and result.returncode == 0:
            problems.append(f"{name} compiles: {code}")
        elif refusal is not None and "error" not in said:
            problems.append(f"{name} is refused without an error: {said[:500]}")
        elif refusal is not None and refusal not in said:
            problems.append(f"{name} is refused, but not for the key (no '{refusal}' in):\n"
                            + "\n".join(said.splitlines()[:20]))
        else:
            print(f"{name}: {'compiles' if refusal is None else 'refused'}")

for problem in problems:
    print(problem)
if problems:
    sys.exit(1)
print(f"{len(cases) + 1} cases: only the headers of named keys make a settings key")

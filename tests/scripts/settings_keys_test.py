#!/usr/bin/env python3
"""A settings key that has its name in a header of named keys (a header whose
name ends in "SettingKeys.h") is spelled as a literal in that header only: the
readers, the defaults, the settings pages and the tests use the name, so that a
key is changed in one place and a reader cannot misspell it. A literal counts
where the settings are read or written: the first argument of the store's
calls (getValue, getIntValue, getDoubleValue, containsKey, setValue,
removeValue), of SettingValue, of a settings row (a class named
...PropertyComponent) or of a function of the file that takes a key, either
side of a choice (cond ? "a" : "b") there, a list of keys (an array named
...keys), a constant named ...Key, and in the defaults and the settings page
(app/SettingsDefaults.cpp, app/PropertiesMostrel.cpp) the table's set,
values[...] and key == .... The same word elsewhere (a translation key, an
XML tag, an SQL column) is another name that merely sounds alike. Prints every
such literal, and every key that two headers name, and fails when there is one.

Usage: settings_keys_test.py <project folder>
"""
import collections
import os
import pathlib
import re
import sys

project = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()

comment = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"', re.S)
named_key = re.compile(r'\bstatic\s+constexpr\s+const\s+char\s*\*\s*(\w+)\s*=\s*"([^"\\]*)"\s*;')
literal = re.compile(r'"((?:\\.|[^"\\\n])*)"')
store_call = re.compile(r"(?:\b(?:getValue|getIntValue|getDoubleValue|containsKey|setValue|removeValue|SettingValue)"
                        r"|\b\w+PropertyComponent\s*>?)\s*\(\s*$")
table_forms = {"SettingsDefaults.cpp": re.compile(r"\.\s*set\s*\(\s*$"),
               "PropertiesMostrel.cpp": re.compile(r"\bvalues\s*\[\s*$|\bkey\s*[!=]=\s*$")}
key_constant = re.compile(r"\bconst\s+char\s*\*\s*(?:const\s+)?\w*Key\s*=\s*$")
key_list = re.compile(r"\b\w*[Kk]eys\s*\[\s*\w*\s*\]\s*=\s*\{[^{}]*$")
key_taker = re.compile(r"\b(\w+)\s*(?:=\s*\[[^\]]*\]\s*)?\(\s*(?:const\s+)?(?:char\s*\*|juce::String\s*&)\s*key\b")


def code_of(path):
    """The file with its comments blanked, strings kept, lines where they were."""
    text = path.read_text(encoding="utf-8", errors="replace")
    return comment.sub(lambda m: m.group(0) if m.group(0).startswith(("\"", "R\""))
                       else "\n" * m.group(0).count("\n"), text)


def project_sources():
    # Hidden and build folders are left before they are entered: a build
    # folder's test databases come and go while the suite runs.
    found = []
    for folder, subfolders, files in os.walk(project):
        subfolders[:] = [name for name in subfolders if not name.startswith(".")
                         and not (pathlib.Path(folder) / name / "CMakeCache.txt").exists()]
        found += [pathlib.Path(folder) / name for name in files if name.endswith((".cpp", ".h"))
                  and not name.startswith(".")]
    return sorted(found)


sources = list(project_sources())
headers = [path for path in sources if path.name.endswith("SettingKeys.h")]
keys = collections.defaultdict(list)
for header in headers:
    for name, key in named_key.findall(code_of(header)):
        keys[key].append(f"{header.relative_to(project)} ({name})")

problems = [f"the key '{key}' is named twice: {', '.join(places)}" for key, places in sorted(keys.items())
            if len(places) > 1]


def in_key_position(code, start, takers, table):
    """Whether the literal at start stands where a settings key goes."""
    before = code[max(0, start - 200):start]
    choice = re.search(r"(?:\?|(?<!:):(?!:))\s*$", before)
    if choice:
        # Either side of a choice: the call around the choice decides.
        depth = 0
        for i in range(len(before) - 1, -1, -1):
            if before[i] in ";{}":
                return False
            depth += before[i] == ")"
            if before[i] == "(":
                if depth == 0:
                    before = before[:i + 1]
                    break
                depth -= 1
    if store_call.search(before) or key_constant.search(before) or key_list.search(before):
        return True
    if table is not None and table.search(before):
        return True
    taker = re.search(r"(?<![\w.>:])(\w+)\s*\(\s*$", before)
    return bool(taker and taker.group(1) in takers)


for source in sources:
    if source in headers:
        continue
    code = code_of(source)
    takers = set(key_taker.findall(code)) - {"if", "for", "while", "switch", "return"}
    table = table_forms.get(source.name)
    for match in literal.finditer(code):
        if match.group(1) in keys and in_key_position(code, match.start(), takers, table):
            line = code.count("\n", 0, match.start()) + 1
            problems.append(f"{source.relative_to(project)}:{line} spells the key \"{match.group(1)}\";"
                            f" use its name, {keys[match.group(1)][0]}")

for problem in problems:
    print(problem)
if problems:
    print(f"{len(problems)} named settings keys spelled outside their headers")
    sys.exit(1)
print(f"{len(keys)} named settings keys in {len(headers)} headers, none spelled elsewhere")

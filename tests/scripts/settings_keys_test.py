#!/usr/bin/env python3
"""No text reaches the settings store as a key: the store takes a SettingKey,
whose constructor is private, and the compiler lets only its friends make one.
What the compiler cannot see is whom the key befriends and what they do with it,
so this holds the friends to the headers of named keys (a header whose name ends
in "SettingKeys.h", one struct of the same name each) and the headers to naming
keys: every key one `static inline const SettingKey name{"text"};` and nothing
else in them making a key. A key text named twice is refused, and so is a key
the program composes of two fixed texts (SettingKey::composed takes a name
chosen at run time; a fixed key belongs in a header). A test may compose one
key of such a family, as the program would at run time. Prints every fault and
fails when there is one.

Usage: settings_keys_test.py <project folder>
"""
import collections
import os
import pathlib
import re
import sys

project = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()

comment = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"', re.S)
named_key = re.compile(r'\bstatic\s+inline\s+const\s+SettingKey\s+(\w+)\s*\{\s*"([^"\\]*)"\s*\}\s*;')
key_made = re.compile(r'\bSettingKey\b(?!\s*::)(?!\s*&)(?!\s*\*)')
friend = re.compile(r'\bfriend\s+(?:struct|class)\s+(\w+)\s*;')
fixed_composition = re.compile(r'\bSettingKey\s*::\s*composed\s*\(\s*"[^"\\]*"\s*,\s*"[^"\\]*"\s*\)')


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


def line_of(code, position):
    return code.count("\n", 0, position) + 1


sources = project_sources()
headers = [path for path in sources if path.name.endswith("SettingKeys.h")]
key_type = [path for path in sources if path.name == "SettingKey.h"]
problems = []

keys = collections.defaultdict(list)
makers = {}
for header in headers:
    code = code_of(header)
    name = header.relative_to(project)
    structs = re.findall(r"\bstruct\s+(\w+)\s*\{", code)
    if structs != [header.stem]:
        problems.append(f"{name} must hold one struct, {header.stem}; it holds {', '.join(structs) or 'none'}")
    makers.update({struct: name for struct in structs})
    for key_name, text in named_key.findall(code):
        keys[text].append(f"{name} ({key_name})")
    # Every other mention of the type that can make a key (a constructor call, a
    # function returning one) is no named key.
    rest = re.sub(r"^\s*#include[^\n]*", "", named_key.sub(lambda m: " " * len(m.group(0)), code), flags=re.M)
    for made in key_made.finditer(rest):
        problems.append(f"{name}:{line_of(rest, made.start())} makes a settings key other than by naming one "
                        f"as static inline const SettingKey name{{\"text\"}};")

problems += [f"the key '{text}' is named twice: {', '.join(places)}" for text, places in sorted(keys.items())
             if len(places) > 1]

if len(key_type) != 1:
    problems.append(f"one SettingKey.h is expected, found {len(key_type)}")
else:
    friends = set(friend.findall(code_of(key_type[0])))
    for extra in sorted(friends - set(makers)):
        problems.append(f"{key_type[0].relative_to(project)} befriends {extra}, which is no header of named keys")
    for missing in sorted(set(makers) - friends):
        problems.append(f"{key_type[0].relative_to(project)} does not befriend {missing}: the keys of "
                        f"{makers[missing]} cannot be made")

for source in sources:
    if source.relative_to(project).parts[0] == "tests":
        continue
    code = code_of(source)
    for composed in fixed_composition.finditer(code):
        problems.append(f"{source.relative_to(project)}:{line_of(code, composed.start())} composes a key of two "
                        "fixed texts; name it in a header of named keys")

for problem in problems:
    print(problem)
if problems:
    print(f"{len(problems)} faults in how settings keys are made")
    sys.exit(1)
print(f"{sum(len(p) for p in keys.values())} named settings keys in {len(headers)} headers, made nowhere else")

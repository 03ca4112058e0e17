#!/usr/bin/env python3
"""A settings key that has its name in a header of named keys (a header whose
name ends in "SettingKeys.h") is spelled as a literal in that header only: the
readers, the defaults, the settings page and the tests use the name, so that a
key is changed in one place and a reader cannot misspell it. A literal inside
TRANS or NEEDS_TRANS is a translation key, which may share the word. Prints
every such literal, and every key that two headers name, and fails when there is
one.

Usage: settings_keys_test.py <project folder>
"""
import collections
import pathlib
import re
import sys

project = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()

comment = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"', re.S)
named_key = re.compile(r'\bstatic\s+constexpr\s+const\s+char\s*\*\s*(\w+)\s*=\s*"([^"\\]*)"\s*;')
literal = re.compile(r'"((?:\\.|[^"\\\n])*)"')
translated = re.compile(r"\b(?:NEEDS_TRANS|TRANS|juce::translate)\s*\(\s*$")


def code_of(path):
    """The file with its comments blanked, strings kept, lines where they were."""
    text = path.read_text(encoding="utf-8", errors="replace")
    return comment.sub(lambda m: m.group(0) if m.group(0).startswith(("\"", "R\""))
                       else "\n" * m.group(0).count("\n"), text)


def project_sources():
    for path in sorted(project.rglob("*")):
        parts = path.relative_to(project).parts
        if any(part.startswith(".") for part in parts) or path.suffix not in (".cpp", ".h"):
            continue
        if any((project.joinpath(*parts[:i]) / "CMakeCache.txt").exists() for i in range(1, len(parts))):
            continue
        yield path


sources = list(project_sources())
headers = [path for path in sources if path.name.endswith("SettingKeys.h")]
keys = collections.defaultdict(list)
for header in headers:
    for name, key in named_key.findall(code_of(header)):
        keys[key].append(f"{header.relative_to(project)} ({name})")

problems = [f"the key '{key}' is named twice: {', '.join(places)}" for key, places in sorted(keys.items())
            if len(places) > 1]
for source in sources:
    if source in headers:
        continue
    code = code_of(source)
    for match in literal.finditer(code):
        if match.group(1) in keys and not translated.search(code[max(0, match.start() - 40):match.start()]):
            line = code.count("\n", 0, match.start()) + 1
            problems.append(f"{source.relative_to(project)}:{line} spells the key \"{match.group(1)}\";"
                            f" use its name, {keys[match.group(1)][0]}")

for problem in problems:
    print(problem)
if problems:
    print(f"{len(problems)} named settings keys spelled outside their headers")
    sys.exit(1)
print(f"{len(keys)} named settings keys in {len(headers)} headers, none spelled elsewhere")

#!/usr/bin/env python3
"""Four figures of how the code is kept, for comparing one state of the tree
with another (run it on both and compare; none of them is a test):

- rooms: the folders that hold sources, and how many includes go from one to
  another; every pair of rooms that include each other is listed, since a loop
  keeps the two from being read, built or moved apart;
- long functions: the program's function bodies over 60 lines (the tests, the
  benchmarks and lambdas inside a function left out), longest first;
- documented members: the public members of the program's classes whose
  declaration has a comment of its own, or stands in a group directly under one;
- repeats: runs of eight or more code lines (blank lines, comments and braces
  left out, white space folded) that stand in two places of the program.

The long functions are read with Universal Ctags (apt-get install
universal-ctags); without it that figure is left out.

Usage: scripts/house-measures.py [project folder] [--list]
"""
import collections
import json
import pathlib
import re
import shutil
import subprocess
import sys

args = [a for a in sys.argv[1:] if not a.startswith("--")]
listing = "--list" in sys.argv
project = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent).resolve()

comment_or_string = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
include = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)


def layers():
    text = (project / "CMakeLists.txt").read_text()
    return re.search(r"\bset\s*\(\s*MOSTREL_LAYERS\s+([^)]*)\)", text).group(1).split()


def program_sources():
    found = []
    for layer in layers():
        for path in sorted((project / layer).rglob("*")):
            if path.suffix in (".cpp", ".h") and path.is_file():
                found.append(path)
    return sorted(set(found))


def room_of(path):
    return str(path.parent.relative_to(project))


def blanked(text):
    """Comments and strings blanked, lines kept where they were."""
    return comment_or_string.sub(lambda m: '""' if m.group(0).startswith(('"', 'R"'))
                                 else "\n" * m.group(0).count("\n"), text)


def rooms(sources):
    known = {str(p.relative_to(project)): p for p in sources}
    edges = collections.Counter()
    for path in sources:
        for name in include.findall(path.read_text(errors="replace")):
            target = (path.parent / name).resolve()
            key = str(target.relative_to(project)) if target.is_relative_to(project) else name
            if key not in known and name in known:
                key = name
            if key in known:
                a, b = room_of(path), room_of(known[key])
                if a != b:
                    edges[(a, b)] += 1
    loops = sorted({tuple(sorted(pair)) for pair in edges if (pair[1], pair[0]) in edges})
    return edges, loops


def long_functions(sources):
    ctags = shutil.which("ctags")
    if not ctags:
        return None
    result = subprocess.run([ctags, "--output-format=json", "--fields=+ne", "--c++-kinds=f", "--language-force=C++",
                             "-o", "-"] + [str(p) for p in sources if p.suffix == ".cpp"],
                            capture_output=True, text=True)
    found = []
    for line in result.stdout.splitlines():
        tag = json.loads(line)
        if tag.get("_type") != "tag" or tag["name"].startswith("__anon") or "end" not in tag:
            continue
        length = tag["end"] - tag["line"] + 1
        if length > 60:
            name = (tag["scope"] + "::" if tag.get("scope") else "") + tag["name"]
            found.append((length, str(pathlib.Path(tag["path"]).relative_to(project)), tag["line"], name))
    return sorted(found, reverse=True)


class_head = re.compile(r"^\s*(?:template\s*<[^>]*>\s*)?(class|struct)\s+(?:\w+\s+)?(\w+)\b[^;]*$")
access = re.compile(r"^\s*(public|protected|private)\s*:")
declaration = re.compile(r"^\s*[\w:~<>,\s\*&\[\]=\"\.()\-+!|']+[;{)]\s*$|^\s*[\w:~].*\)\s*(const)?\s*(noexcept)?\s*(override)?"
                         r"\s*(=\s*(0|default|delete))?\s*[;{]")


def documented_members(sources):
    """(documented, all) public members of the program's headers."""
    documented = total = 0
    undocumented = []
    for path in sources:
        if path.suffix != ".h":
            continue
        raw = path.read_text(errors="replace").splitlines()
        code = blanked("\n".join(raw)).splitlines()
        stack = []  # (kind, depth at which its members stand, public now)
        depth = 0
        pending = None
        for number, line in enumerate(code):
            stripped = line.strip()
            head = class_head.match(line)
            if head and "(" not in line:
                pending = head.group(1)
            opens, closes = line.count("{"), line.count("}")
            in_class = stack and depth == stack[-1][1]
            if in_class:
                kind, level, public = stack[-1]
                change = access.match(line)
                if change:
                    stack[-1] = (kind, level, change.group(1) == "public")
                elif public and stripped and not stripped.startswith(("#", "}", "friend", "using", "JUCE_", "{"))\
                        and pending is None and (stripped.endswith((";", "{", "}")) or opens):
                    if re.match(r"^\s*(enum|class|struct)\b", line) or declaration.match(line) or "(" in line:
                        total += 1
                        if has_comment(raw, number):
                            documented += 1
                        else:
                            undocumented.append(f"{path.relative_to(project)}:{number + 1}: {raw[number].strip()[:70]}")
            if pending and opens:
                stack.append((pending, depth + 1, pending == "struct"))
                pending = None
            elif pending and stripped.endswith(";"):
                pending = None
            depth += opens - closes
            while stack and depth < stack[-1][1]:
                stack.pop()
    return documented, total, undocumented


def has_comment(raw, number):
    """A comment of its own above the line, or a group of declarations directly under one."""
    index = number - 1
    while index >= 0:
        above = raw[index].strip()
        if not above:
            return False
        if above.endswith("*/") or above.startswith("//") or above.startswith("/**"):
            return True
        if above.endswith((";", "}")) or above.startswith(("public", "private", "protected")):
            if above.startswith(("public", "private", "protected")) or above == "}" or above == "};":
                return False
            index -= 1
            continue
        index -= 1
    return False


def repeats(sources, run=8):
    lines_of = {}
    for path in sources:
        if path.suffix != ".cpp":
            continue
        kept = []
        for number, line in enumerate(blanked(path.read_text(errors="replace")).splitlines()):
            text = " ".join(line.split())
            if text and text not in ("{", "}", "};", "});", ")", ");") and not text.startswith("#"):
                kept.append((number + 1, text))
        lines_of[path] = kept
    seen = collections.defaultdict(list)
    for path, kept in lines_of.items():
        for i in range(len(kept) - run + 1):
            key = hash(tuple(t for _, t in kept[i:i + run]))
            seen[key].append((path, kept[i][0]))
    pairs = set()
    for places in seen.values():
        if 2 <= len(places) <= 8:
            for a in places:
                for b in places:
                    if a < b:
                        pairs.add((str(a[0].relative_to(project)), str(b[0].relative_to(project))))
    return len(pairs)


sources = program_sources()
edges, loops = rooms(sources)
print(f"rooms: {len({room_of(p) for p in sources})}, includes between rooms: {sum(edges.values())} "
      f"over {len(edges)} pairs, rooms that include each other: {len(loops)}")
for a, b in loops:
    print(f"  {a} <-> {b} ({edges[(a, b)]} and {edges[(b, a)]} includes)")

functions = long_functions(sources)
if functions is None:
    print("functions over 60 lines: not measured (no ctags; apt-get install universal-ctags)")
else:
    print(f"functions over 60 lines: {len(functions)}")
    for length, path, line, name in functions[:None if listing else 10]:
        print(f"  {length:4} {path}:{line} {name}")

documented, total, undocumented = documented_members(sources)
print(f"documented public members: {documented} of {total} ({100 * documented / max(total, 1):.0f} %)")
if listing:
    for place in undocumented:
        print("  " + place)

print(f"repeated runs of 8 code lines: {repeats(sources)} pairs of files")

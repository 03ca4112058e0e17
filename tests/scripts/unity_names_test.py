#!/usr/bin/env python3
"""Each library compiles its files in batches (CMake's unity build), so a name
that a file keeps to itself (in an anonymous namespace, or declared static at
namespace scope) must not be declared the same way by another file of the same
folder: the batch would hold both. Prints every such pair and fails when there is
one, whatever the batch size in use.

Usage: unity_names_test.py <project folder>
"""
import collections
import pathlib
import re
import sys

project = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()


def read(path):
    return path.read_text(encoding="utf-8", errors="replace")


def layer_folders():
    text = read(project / "CMakeLists.txt")
    match = re.search(r"foreach\s*\(\s*dir\s+([^)]*)\)", text)
    if not match:
        sys.exit("the top-level CMakeLists.txt has no foreach(dir ...) list of folders")
    return match.group(1).split()


code_noise = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"([^(]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
    re.S)


def without_noise(text):
    """Comments, strings, characters and preprocessor lines blanked out, so that
    only code is left to count braces in."""
    text = code_noise.sub(lambda m: " " * 0 + ("\n" * m.group(0).count("\n")), text)
    return re.sub(r"^\s*#[^\n]*(?:\\\n[^\n]*)*", "", text, flags=re.M)


keyword_name = re.compile(r"^(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)\s*(?:final\s*)?[:{;]")
alias_name = re.compile(r"\busing\s+(\w+)\s*=")
not_names = {"const", "constexpr", "noexcept", "override", "final", "operator", "static", "inline",
             "return", "auto", "void", "int", "double", "bool", "char", "unsigned", "long", "float",
             "size_t", "int64", "std", "juce", "template", "typename", "extern", "thread_local"}


def declared_name(statement):
    """The name a declaration at namespace scope introduces, and what two such
    declarations must share to be one and the same (a function's parameters, an
    alias's type), or None. Two overloads, or an alias repeated for the same
    type, live side by side in one batch; two of anything else do not."""
    statement = " ".join(re.sub(r"\btemplate\s*<[^{;]*?>\s*", "", statement.strip()).split())
    if not statement or statement.startswith(("namespace", "using namespace", "friend", "extern")):
        return None
    if statement.startswith(("struct", "class", "union", "enum")):
        match = keyword_name.search(statement + ";")
        return (match.group(1), "type") if match else None
    match = alias_name.search(statement)
    if match:
        return match.group(1), "alias " + statement[match.end():].strip()
    head = re.split(r"[(={\[;]", statement, maxsplit=1)[0]
    if re.search(r"::\s*~?\w+\s*$", head) or re.search(r"\boperator\b", head):
        return None  # a member defined outside its class, or an operator: no new name
    head = re.sub(r"<[^<>]*>", "", re.sub(r"<[^<>]*>", "", head))
    words = [w for w in re.findall(r"[A-Za-z_]\w*", head) if w not in not_names]
    if len(re.findall(r"[A-Za-z_]\w*", head)) < 2 or not words:
        return None
    rest = statement[len(re.split(r"[(={\[;]", statement, maxsplit=1)[0]):]
    if rest.startswith("("):
        depth, end = 0, 0
        for end, c in enumerate(rest):
            depth += {"(": 1, ")": -1}.get(c, 0)
            if depth == 0:
                break
        parameters = re.sub(r"\s*=[^,)]*", "", rest[1:end])
        parameters = ",".join(" ".join(p.split()[:-1]) if len(p.split()) > 1 else p.strip()
                              for p in parameters.split(","))
        return words[-1], "function (" + parameters + ")"
    return words[-1], "variable"


def file_local_names(path):
    """(name, line) of every name the file keeps to itself at namespace scope."""
    code = without_noise(read(path))
    names = []
    # Each open brace: "ns" (a named namespace), "anon" (an anonymous one) or "body".
    stack = []
    statement_start = 0
    i = 0
    while i < len(code):
        c = code[i]
        at_namespace_scope = all(kind != "body" for kind in stack)
        if c == "{":
            head = code[statement_start:i]
            if at_namespace_scope and re.search(r"\bnamespace\s*$", head):
                stack.append("anon")
            elif at_namespace_scope and re.search(r"\bnamespace\s+[\w:]+\s*$", head):
                stack.append("ns")
            elif at_namespace_scope and re.search(r'\bextern\s*$', head):
                stack.append("ns")
            else:
                if at_namespace_scope:
                    record(names, code, statement_start, i, "anon" in stack)
                stack.append("body")
            statement_start = i + 1
        elif c == "}":
            if stack:
                stack.pop()
            if all(kind != "body" for kind in stack):
                statement_start = i + 1
        elif c == ";" and at_namespace_scope:
            record(names, code, statement_start, i, "anon" in stack)
            statement_start = i + 1
        i += 1
    return names


def record(names, code, start, end, in_anonymous):
    statement = code[start:end]
    stripped = statement.strip()
    local = in_anonymous or re.match(r"(?:inline\s+|constexpr\s+)*static\b", stripped)
    if not local:
        return
    declared = declared_name(re.sub(r"^\s*static\s+", "", stripped))
    if declared:
        line = code.count("\n", 0, start + len(statement) - len(statement.lstrip())) + 1
        names.append((declared[0], declared[1], line))


problems = []
for folder in layer_folders():
    directory = project / folder
    if not directory.is_dir():
        continue
    seen = collections.defaultdict(list)
    for source in sorted(directory.glob("*.cpp")):
        for name, shape, line in file_local_names(source):
            seen[name].append((shape, f"{source.relative_to(project)}:{line}"))
    for name, places in sorted(seen.items()):
        clashing = set()
        for shape, place in places:
            for other_shape, other in places:
                if other.rsplit(":", 1)[0] == place.rsplit(":", 1)[0]:
                    continue
                both_overloads = shape.startswith("function") and other_shape.startswith("function")
                same_alias = shape.startswith("alias") and shape == other_shape
                if (both_overloads and shape == other_shape) or not (both_overloads or same_alias):
                    clashing.add(place)
        if clashing:
            problems.append(f"{folder}/: '{name}' is file-local in " + ", ".join(sorted(clashing)))

for problem in problems:
    print(problem)
if problems:
    print(f"{len(problems)} file-local names declared by two files of one folder, which one batch cannot hold")
    sys.exit(1)
print("no folder declares one file-local name in two of its files")

#!/usr/bin/env python3
"""Each library compiles its files in batches (CMake's unity build), so a name
that a file keeps to itself must not be declared again by another file of the same
library: the batch would hold both. A file keeps to itself what it declares in an
anonymous namespace or static at namespace scope, a const or constexpr at namespace
scope (in any namespace), a type it defines at namespace scope and a macro it
leaves defined; a macro clashes when two files give it two values.

What a target's batches hold is read from the build folder, the batch files CMake
writes (as one_batch_test.py reads them): a file kept out of the batches
(SKIP_UNITY_BUILD_INCLUSION) is compiled alone and shares no batch, nor does a
file a target leaves out. Two files of one target clash whichever batches they are
in, since a file added between them moves them. Prints every such pair and fails
when there is one, whatever the batch size in use.

Usage: unity_names_test.py <project folder> <build folder>
"""
import collections
import json
import pathlib
import re
import sys

if len(sys.argv) != 3:
    sys.exit("usage: unity_names_test.py <project folder> <build folder>")
project = pathlib.Path(sys.argv[1]).resolve()
build = pathlib.Path(sys.argv[2]).resolve()


def read(path):
    return path.read_text(encoding="utf-8", errors="replace")


code_noise = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"([^(]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
    re.S)


def without_noise(text):
    """Comments, strings, characters and preprocessor lines blanked out, so that
    only code is left to count braces in."""
    text = code_noise.sub(lambda m: " " * 0 + ("\n" * m.group(0).count("\n")), text)
    return re.sub(r"^\s*#[^\n]*(?:\\\n[^\n]*)*", "", text, flags=re.M)


keyword_name = re.compile(r"^(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)\s*(?:final\s*)?(?:[{;]|:(?!:))")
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
    """(name, shape, line) of every name the file keeps to itself at namespace
    scope, the name qualified by the named namespaces around it."""
    code = without_noise(read(path))
    names = []
    # Each open brace: ("ns", name) for a named namespace or a linkage block,
    # ("anon",) for an anonymous namespace, ("body",) for anything else.
    stack = []
    statement_start = 0
    i = 0
    while i < len(code):
        c = code[i]
        at_namespace_scope = all(kind[0] != "body" for kind in stack)
        if c == "{":
            head = code[statement_start:i]
            named = re.search(r"\bnamespace\s+([\w:]+)\s*$", head)
            if at_namespace_scope and re.search(r"\bnamespace\s*$", head):
                stack.append(("anon",))
            elif at_namespace_scope and named:
                stack.append(("ns", named.group(1)))
            elif at_namespace_scope and re.search(r'\bextern\s*$', head):
                stack.append(("ns", ""))
            else:
                if at_namespace_scope:
                    record(names, code, statement_start, i, stack, True)
                stack.append(("body",))
            statement_start = i + 1
        elif c == "}":
            if stack:
                stack.pop()
            if all(kind[0] != "body" for kind in stack):
                statement_start = i + 1
        elif c == ";" and at_namespace_scope:
            record(names, code, statement_start, i, stack, False)
            statement_start = i + 1
        i += 1
    return names


def record(names, code, start, end, stack, opens_body):
    statement = code[start:end]
    stripped = statement.strip()
    declared = declared_name(re.sub(r"^\s*(?:inline\s+|constexpr\s+)*static\s+", "", stripped))
    if not declared:
        return
    name, shape = declared
    specifiers = re.sub(r"<[^<>]*>", "", re.sub(r"<[^<>]*>", "", re.split(r"[(={\[;]", stripped, maxsplit=1)[0]))
    specifiers = set(re.findall(r"\w+", specifiers))
    local = (any(kind[0] == "anon" for kind in stack)
             or re.match(r"(?:inline\s+|constexpr\s+)*static\b", stripped)
             # A const or constexpr variable at namespace scope is the file's own, and a
             # constexpr function is inline: a second definition in the batch is a second
             # definition of the same name.
             or (shape == "variable" and specifiers & {"const", "constexpr"})
             or (shape.startswith("function") and "constexpr" in specifiers and opens_body)
             # A type defined at namespace scope: two files defining one type two ways
             # are the same type to the linker, and two definitions to the batch.
             or (shape == "type" and opens_body))
    if not local:
        return
    scope = "::".join(kind[1] for kind in stack if kind[0] == "ns" and kind[1])
    line = code.count("\n", 0, start + len(statement) - len(statement.lstrip())) + 1
    names.append(((scope + "::" if scope else "") + name, shape, line))


def comments_blanked(text):
    """Comments blanked out, strings kept: a macro's value is what it holds."""
    return code_noise.sub(lambda m: ("\n" * m.group(0).count("\n")) if m.group(0)[:2] in ("//", "/*") else m.group(0),
                          text)


definition = re.compile(r"^[ \t]*#[ \t]*(define|undef)[ \t]+(\w+)((?:\\\n|[^\n])*)", re.M)


def macros_left_defined(path):
    """(name, value, line) of every macro the file defines and leaves defined."""
    text = comments_blanked(read(path))
    defined = {}
    for match in definition.finditer(text):
        directive, name, value = match.groups()
        if directive == "undef":
            defined.pop(name, None)
        else:
            value = " ".join(value.replace("\\\n", " ").split())
            defined[name] = (value, text.count("\n", 0, match.start()) + 1)
    return [(name, value, line) for name, (value, line) in defined.items()]


batch_file = re.compile(r"/CMakeFiles/([^/]+)\.dir/Unity/unity_\d+_cxx\.cxx$")
batched = re.compile(r'^#include "(.+)"$', re.M)


def libraries():
    """Each target compiled in batches and the files its batches hold."""
    database = build / "compile_commands.json"
    if not database.exists():
        sys.exit(f"{database} is missing: the build is configured without CMAKE_EXPORT_COMPILE_COMMANDS")
    held = collections.defaultdict(set)
    for entry in json.loads(database.read_text()):
        match = batch_file.search(entry["file"])
        if match:
            held[match.group(1)].update(pathlib.Path(source).resolve()
                                        for source in batched.findall(pathlib.Path(entry["file"]).read_text()))
    for target, sources in sorted(held.items()):
        yield target, sorted(sources)


def shown(path):
    return path.relative_to(project).as_posix() if path.is_relative_to(project) else str(path)


problems = []
for target, sources in libraries():
    seen = collections.defaultdict(list)
    values = collections.defaultdict(list)
    for source in sources:
        for name, shape, line in file_local_names(source):
            seen[name].append((shape, f"{shown(source)}:{line}"))
        for name, value, line in macros_left_defined(source):
            values[name].append((value, f"{shown(source)}:{line}"))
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
            problems.append(f"{target}: '{name}' is file-local in " + ", ".join(sorted(clashing)))
    for name, places in sorted(values.items()):
        if len({value for value, _ in places}) > 1:
            problems.append(f"{target}: macro '{name}' has two values in "
                            + ", ".join(sorted(place for _, place in places)))

for problem in problems:
    print(problem)
if problems:
    print(f"{len(problems)} file-local names declared by two files of one target's batches, which one batch cannot"
          " hold")
    sys.exit(1)
print("no target declares one file-local name in two of the files its batches hold")

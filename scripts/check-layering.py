#!/usr/bin/env python3
"""Checks that every include of every library stays inside what the library
declares it depends on, production code and test code alike.

    scripts/check-layering.py [ROOT]

The declared dependencies come from the CMakeLists.txt files:
za_add_library(<lib> ... DEPS ...), za_add_tests(<lib> TEST_DEPS ...) and
za_add_test_support(<lib>), which makes kernel/<lib>/testsupport/ the
library's test-support target. Each quoted include is resolved to a file the
way the build finds it, and the file's owner decides:

  - production code (src/, include/, files at the library's root) may reach
    its own headers and the public headers (include/) of its dependencies
    and of theirs;
  - test code (tests/, fuzz/, bench/, tools/, testsupport/) may also reach
    the test supports of those libraries and the public headers and test
    supports of its test dependencies (and of theirs);
  - nothing reaches another library's src/ or tests/.

Faults, one line each (file:line: include: why), and exit 1 when any: an
include of a library not allowed, one into another library's src/ or tests/,
a quoted include that resolves to nothing in the project and is no system
header, a project header included with <...>, a test dependency that itself
depends on the library, a cycle among the libraries' DEPS.
"""
import functools
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".def", ".inc")
PRODUCTION_AREAS = ("src", "include")
TEST_AREAS = ("tests", "fuzz", "bench", "tools", "testsupport")
SYSTEM_ROOTS = ("/usr/include", "/usr/local/include", "/usr/include/x86_64-linux-gnu",
                "/usr/include/freetype2", "/usr/include/uchardet")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CALL_RE = re.compile(r"\b(za_add_library|za_add_tests|za_add_test_support)\s*\(([^)]*)\)", re.S)
KEYWORDS = {"READS_INPUT", "DEPS", "TEST_DEPS"}


class Library:
    def __init__(self, name, folder):
        self.name = name
        self.folder = folder
        self.deps = []
        self.test_deps = []
        self.has_test_support = False


def strip_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


def read_libraries(root):
    """Every library declared in a CMakeLists.txt below root, by name."""
    libs = {}
    calls = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith(".") and d != "build"]
        if "CMakeLists.txt" not in files:
            continue
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as f:
            text = strip_comments(f.read())
        for call, args in CALL_RE.findall(text):
            calls.append((folder, call, args.split()))
    for folder, call, words in calls:
        if call == "za_add_library" and words:
            libs[words[0]] = Library(words[0], folder)
    for folder, call, words in calls:
        if not words or words[0] not in libs:
            continue
        lib = libs[words[0]]
        if call == "za_add_test_support":
            lib.has_test_support = True
            continue
        wanted = "DEPS" if call == "za_add_library" else "TEST_DEPS"
        target = lib.deps if call == "za_add_library" else lib.test_deps
        section = None
        for word in words[1:]:
            if word in KEYWORDS:
                section = word
            elif section == wanted and word in libs_names(calls):
                target.append(word)
    return libs


def libs_names(calls):
    return {w[0] for _, c, w in calls if c == "za_add_library" and w}


def closure(libs, names):
    seen = []
    stack = list(names)
    while stack:
        name = stack.pop()
        if name in seen or name not in libs:
            continue
        seen.append(name)
        stack.extend(libs[name].deps)
    return set(seen)


def find_cycle(libs):
    state = {}

    def visit(name, path):
        state[name] = "open"
        for dep in libs[name].deps:
            if state.get(dep) == "open":
                return path[path.index(dep):] + [dep] if dep in path else path + [dep]
            if dep not in state:
                found = visit(dep, path + [dep])
                if found:
                    return found
        state[name] = "done"
        return None

    for name in sorted(libs):
        if name not in state:
            found = visit(name, [name])
            if found:
                return found
    return None


def owner_of(libs, path):
    """(library, area) of a file of the project, area being the first folder
    below the library's own (or "" for a file at its root)."""
    best = None
    for lib in libs.values():
        folder = lib.folder + os.sep
        if path.startswith(folder) and (best is None or len(lib.folder) > len(best.folder)):
            best = lib
    if best is None:
        return None, None
    rest = os.path.relpath(path, best.folder).split(os.sep)
    return best, (rest[0] if len(rest) > 1 else "")


def search_roots(libs, lib, is_test, kernel):
    """Folders a quoted include is looked up in: the library's own first,
    then the public and test-support roots, then every other folder a stray
    include could reach (those give faults)."""
    roots = [os.path.join(lib.folder, "include"), os.path.join(lib.folder, "src")]
    if is_test:
        roots.append(os.path.join(lib.folder, "tests"))
    roots.append(kernel)
    for other in sorted(libs.values(), key=lambda l: l.name):
        roots.append(os.path.join(other.folder, "include"))
    for other in sorted(libs.values(), key=lambda l: l.name):
        if other is not lib:
            roots += [os.path.join(other.folder, area) for area in ("src", "tests", "fuzz", "testsupport")]
    return roots


def resolve(name, here, roots):
    for folder in [here] + roots:
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(candidate):
            return candidate
    return None


@functools.lru_cache(maxsize=None)
def is_system_header(name):
    return any(os.path.exists(os.path.join(r, name)) for r in SYSTEM_ROOTS) or "/" not in name and \
        any(name in names for names in cxx_headers())


@functools.lru_cache(maxsize=None)
def cxx_headers():
    """The names in each folder of the C++ standard library, listed once."""
    base = "/usr/include/c++"
    folders = [os.path.join(base, v) for v in os.listdir(base)] if os.path.isdir(base) else []
    return [set(os.listdir(d)) for d in folders if os.path.isdir(d)]


def allowed(libs, lib, is_test, area):
    """Libraries whose public headers (and, for test code, test supports)
    the code of lib may include; the test binary (tests/) and the
    fuzz targets (fuzz/) link the test dependencies."""
    if not is_test:
        return closure(libs, [lib.name]), set()
    every = closure(libs, [lib.name] + (lib.test_deps if area in ("tests", "fuzz") else []))
    supports = {n for n in every if libs[n].has_test_support}
    return every, supports


def judge(libs, lib, is_test, here, target, kernel, name):
    """Why an include of lib from the file `here` reaching target is a
    fault, or None."""
    other, area = owner_of(libs, target)
    if other is None:
        return None
    public, supports = allowed(libs, lib, is_test, owner_of(libs, here)[1])
    if other is lib:
        if not is_test and area in TEST_AREAS:
            return "production code reaches the library's own test code"
        return None
    if area in ("src", "tests", "fuzz", "bench", "tools", ""):
        return "reaches %s's %s/" % (other.name, area or "root")
    if area == "testsupport":
        if not is_test:
            return "production code reaches %s's test support" % other.name
        if other.name not in supports:
            return "%s's test support is not among the declared (test) dependencies" % other.name
        spelled = os.path.relpath(target, other.folder).replace(os.sep, "/")
        if name != os.path.basename(other.folder) + "/" + spelled:
            return "test support spelled without its library"
        return None
    if other.name not in public:
        return "%s is not among the declared %sdependencies" % (other.name, "test " if is_test else "")
    return None


def project_headers(libs):
    by_name = {}
    for lib in libs.values():
        for folder, _, files in os.walk(lib.folder):
            for f in files:
                if f.endswith((".h", ".hpp", ".def", ".inc")):
                    by_name.setdefault(f, os.path.join(folder, f))
    return by_name


def check_file(libs, lib, path, is_test, kernel, headers, out):
    roots = search_roots(libs, lib, is_test, kernel)
    public_roots = [os.path.join(l.folder, "include") for l in libs.values()] + [kernel]
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.readlines()
    for number, line in enumerate(lines, 1):
        match = INCLUDE_RE.match(line)
        if not match:
            continue
        quote, name = match.groups()
        where = "%s:%d: %s%s%s" % (os.path.relpath(path), number, quote, name, '"' if quote == '"' else ">")
        if quote == "<":
            target = resolve(name, "/nonexistent", public_roots)
            if target and owner_of(libs, target)[0] is not None:
                out.append("%s: project header included with <...>" % where)
            continue
        target = resolve(name, os.path.dirname(path), roots)
        if target is None:
            if os.path.basename(name) in headers:
                out.append("%s: resolves to nothing; a bare name of %s" %
                           (where, os.path.relpath(headers[os.path.basename(name)])))
            elif not is_system_header(name):
                out.append("%s: resolves to nothing in the project and is no system header" % where)
            continue
        why = judge(libs, lib, is_test, path, target, kernel, name)
        if why:
            out.append("%s: %s" % (where, why))


def check_files(libs, kernel, out):
    """Every source and header of every library; folders other than the
    known ones count as production code unless their name says test."""
    headers = project_headers(libs)
    folders = {l.folder for l in libs.values()}
    for lib in sorted(libs.values(), key=lambda l: l.name):
        for folder, dirs, files in os.walk(lib.folder):
            dirs[:] = sorted(d for d in dirs if os.path.join(folder, d) not in folders and d != "seeds")
            _, area = owner_of(libs, os.path.join(folder, "x"))
            is_test = area in TEST_AREAS or (area not in PRODUCTION_AREAS and "test" in area)
            for f in sorted(files):
                if f.endswith(SOURCE_SUFFIXES):
                    check_file(libs, lib, os.path.join(folder, f), is_test, kernel, headers, out)


def check_declarations(libs, out):
    cycle = find_cycle(libs)
    if cycle:
        out.append("CMakeLists.txt: DEPS: cycle %s" % " -> ".join(cycle))
    for lib in sorted(libs.values(), key=lambda l: l.name):
        for dep in lib.test_deps:
            if lib.name in closure(libs, libs[dep].deps):
                out.append("%s: TEST_DEPS %s: upward, %s depends on %s" %
                           (os.path.relpath(os.path.join(lib.folder, "CMakeLists.txt")), dep, dep, lib.name))


PATH_CALL_RE = re.compile(r"\b(target_include_directories|target_sources)\s*\(([^)]*)\)", re.S)


def check_cmake_paths(libs, root, out):
    """Include folders and sources a library's CMakeLists.txt takes from
    another library's folder: the dependency then bypasses DEPS, TEST_DEPS
    and the test supports."""
    for lib in sorted(libs.values(), key=lambda l: l.name):
        path = os.path.join(lib.folder, "CMakeLists.txt")
        with open(path, encoding="utf-8") as f:
            text = strip_comments(f.read())
        for call, args in PATH_CALL_RE.findall(text):
            for word in args.split():
                word = word.strip('"').replace("${CMAKE_SOURCE_DIR}", root)
                word = word.replace("${CMAKE_CURRENT_SOURCE_DIR}", lib.folder)
                if not os.path.isabs(word):
                    continue
                other, _ = owner_of(libs, os.path.normpath(word) + os.sep + "x")
                if other is not None and other is not lib:
                    out.append("%s: %s %s: a folder of %s; declare the dependency instead" %
                               (os.path.relpath(path), call, os.path.relpath(word, root), other.name))


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    os.chdir(root)
    libs = read_libraries(root)
    if not libs:
        print("check-layering: no za_add_library in %s" % root, file=sys.stderr)
        return 2
    out = []
    check_declarations(libs, out)
    check_cmake_paths(libs, root, out)
    check_files(libs, os.path.join(root, "kernel"), out)
    for line in out:
        print(line)
    if out:
        print("check-layering: %d fault(s)" % len(out), file=sys.stderr)
        return 1
    print("check-layering: %d libraries, every include within its declared dependencies" % len(libs))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""The source tree keeps its shape:
  - no file name says which system it serves (its folder does: linux/, x11/,
    windows/);
  - every folder of code lists on one screen;
  - no circle among the programs' own source files: a file that uses what
    another defines never has that other one, or any file it uses in turn,
    use what it defines. Read from the compiled objects (nm), so a header
    counts with the file that implements it;
  - seams offer functions, never variables: no header in a seams/ folder
    declares a variable (a constant is no variable);
  - every source file of the programs is named by a header: one of its
    name beside it (or, for a file in a system folder, in the folder above
    or in the room's seams/ folder), or a header that says its file name
    (a contract such as platform/kit.h, implemented in several files); the
    file with main() aside.
Prints each finding and exits 1 on any.

  check_layout.py SOURCE_DIR NM OBJECT...
"""
import collections
import os
import re
import subprocess
import sys

MAX_FOLDER_ENTRIES = 30
SYSTEM_SUFFIX = re.compile(r"_(posix|win|win32|linux|x11|unix|windows)\.(c|cc|cpp|h|hpp)$")
SKIPPED_FOLDERS = {".git", "node_modules", "play", "out"}
NM_LINE = re.compile(r"^(.*?):\s*(?:[0-9a-fA-F]+\s+)?(\S)\s+(.*)$")
PROGRAM_FOLDERS = ("app", "measure", "records", "report", "platform")
SYSTEM_FOLDERS = {"linux", "x11", "windows"}


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [d for d in subfolders if d not in SKIPPED_FOLDERS and not d.startswith("build")]
        for name in files:
            yield os.path.relpath(os.path.join(folder, name), root)


def shape_findings(root):
    findings = []
    entries = collections.defaultdict(set)
    code_folders = set()
    for path in source_files(root):
        if SYSTEM_SUFFIX.search(path):
            findings.append(f"{path}: the name says which system it serves; its folder should")
        parts = path.split(os.sep)
        if path.endswith((".c", ".cpp", ".h")):
            code_folders.add(os.sep.join(parts[:-1]))
        for depth in range(len(parts)):
            entries[os.sep.join(parts[:depth])].add(parts[depth])
    for folder in sorted(code_folders):
        if len(entries[folder]) > MAX_FOLDER_ENTRIES:
            findings.append(f"{folder}/: {len(entries[folder])} entries, more than one screen ({MAX_FOLDER_ENTRIES})")
    return findings


def strip_comments_and_strings(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", " ", text)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    return "\n".join(line for line in text.splitlines() if not line.lstrip().startswith("#"))


def namespace_scope_statements(text):
    """The statements of a header that stand at namespace scope (outside any
    class, enum or function body), braces' contents left out."""
    statements, current, blocks = [], [], []
    for char in strip_comments_and_strings(text):
        at_namespace_scope = all(kind == "namespace" for kind in blocks)
        if char == "{":
            opening = "".join(current).strip()
            kind = "namespace" if re.match(r'^(inline\s+)?namespace\b|^extern\s*""$', opening) else "body"
            blocks.append(kind)
            if kind == "namespace":
                current = []
        elif char == "}":
            if blocks:
                blocks.pop()
        elif char == ";" and at_namespace_scope:
            statements.append(" ".join("".join(current).split()))
            current = []
        elif at_namespace_scope:
            current.append(char)
    return statements


NOT_A_VARIABLE = re.compile(r"^(struct|class|union|enum|typedef|using|template|static_assert|friend|namespace)\b")


def seam_variable_findings(root):
    findings = []
    for path in sorted(source_files(root)):
        parts = path.split(os.sep)
        if len(parts) < 2 or parts[-2] != "seams" or not path.endswith(".h"):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as header:
            statements = namespace_scope_statements(header.read())
        for statement in statements:
            words = statement.split()
            if not words or NOT_A_VARIABLE.match(statement) or "(" in statement:
                continue
            if {"constexpr", "const"} & set(words) and "extern" not in words:
                continue
            findings.append(f"{path}: a seam declares a variable: {statement}")
    return findings


def unnamed_source_findings(root):
    findings = []
    headers = {path for path in source_files(root) if path.endswith(".h")}
    said = set()
    for header in headers:
        if header.split(os.sep)[0] in PROGRAM_FOLDERS:
            with open(os.path.join(root, header), encoding="utf-8", errors="replace") as text:
                said.update(re.findall(r"[\w/]+\.cpp\b", text.read()))
    said_names = {name.split("/")[-1] for name in said}
    for path in sorted(source_files(root)):
        parts = path.split(os.sep)
        if parts[0] not in PROGRAM_FOLDERS or not path.endswith(".cpp"):
            continue
        stem = parts[-1][: -len(".cpp")] + ".h"
        folder = parts[:-1]
        places = [folder]
        if folder and folder[-1] in SYSTEM_FOLDERS:
            room = folder[:-1]
            places += [room, room + ["seams"]]
            # A system folder beneath a room of the kit: its seams stand in the kit's seams/.
            places += [folder[:i] + ["seams"] for i in range(1, len(folder) - 1)]
        if any(os.sep.join(place + [stem]) in headers for place in places) or parts[-1] in said_names:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
            if re.search(r"^int main\(", text.read(), flags=re.M):
                continue
        findings.append(f"{path}: no header names it (no {stem}, nor a header that says {parts[-1]})")
    return findings


def symbols_by_object(nm, objects, *options):
    """{object: set of symbol names}, from one nm run over every object."""
    out = subprocess.run([nm, "-C", "-A", *options, *objects], capture_output=True, text=True,
                         check=True).stdout
    found = {obj: set() for obj in objects}
    for line in out.splitlines():
        # "object:address type name"; an undefined symbol has blanks for its address.
        match = NM_LINE.match(line)
        if match and match.group(1) in found:
            found[match.group(1)].add((match.group(2), match.group(3)))
    return found


def circle_findings(nm, objects):
    if not objects:
        return []
    defined = {obj: {name for kind, name in found if kind in "TDBRVWu"}
               for obj, found in symbols_by_object(nm, objects, "--defined-only", "-g").items()}
    used = {obj: {name for _, name in found} for obj, found in symbols_by_object(nm, objects, "-u").items()}
    owner = {}
    for obj in objects:
        for symbol in defined[obj]:
            owner.setdefault(symbol, obj)
    uses = {obj: {owner[s] for s in used[obj] if s in owner and owner[s] != obj} for obj in objects}

    # Strongly connected components (Tarjan's algorithm, without recursion).
    index, low, on_stack, stack, circles = {}, {}, set(), [], []
    for start in objects:
        if start in index:
            continue
        work = [(start, iter(sorted(uses[start])))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, pending = work[-1]
            descended = False
            for other in pending:
                if other not in index:
                    index[other] = low[other] = len(index)
                    stack.append(other)
                    on_stack.add(other)
                    work.append((other, iter(sorted(uses[other]))))
                    descended = True
                    break
                if other in on_stack:
                    low[node] = min(low[node], index[other])
            if descended:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                members = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    members.append(member)
                    if member == node:
                        break
                if len(members) > 1:
                    circles.append(members)

    def name(obj):
        return re.sub(r"\.(c|cpp)\.(o|obj)$", "", obj.split(".dir/")[-1])

    findings = []
    for members in circles:
        lines = [f"a circle: {', '.join(sorted(name(m) for m in members))}"]
        for member in sorted(members):
            for other in sorted(uses[member] & set(members)):
                why = sorted(s for s in used[member] if owner.get(s) == other)[:3]
                lines.append(f"    {name(member)} uses {name(other)}: {', '.join(why)}")
        findings.append("\n".join(lines))
    return findings


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    # CMake hands each target's objects as one ';'-separated list.
    root, nm = argv[1], argv[2]
    objects = [obj for arg in argv[3:] for obj in arg.split(";") if obj]
    findings = (shape_findings(root) + circle_findings(nm, objects) + seam_variable_findings(root) +
                unnamed_source_findings(root))
    for finding in findings:
        print(finding)
    if not findings:
        print(f"shape kept: {len(objects)} objects, no circle")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

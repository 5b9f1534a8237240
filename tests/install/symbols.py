#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
"""The installed libraries export exactly the installed headers' API.

  symbols.py <shared prefix> <static prefix>

Fails (exit 1, one line per fault) when
  - a shared library exports a symbol of the project's namespaces that no
    installed header declares: a name of an internal namespace (detail, an
    anonymous one) or of a class or function declared only in a private
    header (*_p.h, which are not installed);
  - a class, function or variable that an installed header declares is
    defined in the static libraries but none of its symbols is exported by
    the shared ones: its KYBAR_EXPORT is missing.
"""
import os
import re
import subprocess
import sys

OURS = ("kyplat", "kybar", "kyqt", "kyheadless", "kyres")
PREFIXES = ("vtable for ", "typeinfo for ", "typeinfo name for ", "VTT for ", "guard variable for ",
            "non-virtual thunk to ", "virtual thunk to ", "construction vtable for ")


def strip_templates(text):
    out, depth = [], 0
    for ch in text:
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth = max(0, depth - 1)
        elif depth == 0:
            out.append(ch)
    return "".join(out)


def entity_of(demangled):
    """The qualified name a symbol belongs to, as a list of parts, or None."""
    name = demangled
    changed = True
    while changed:
        changed = False
        for p in PREFIXES:
            if name.startswith(p):
                name = name[len(p):]
                changed = True
    # operator names contain characters that look like the rest of a signature
    name = re.sub(r"operator\s*(\(\)|\[\]|[^\w\s(]+|\s+\w+)", lambda m: "operator" + re.sub(r"\W", "_", m.group(1)), name)
    name = re.sub(r"\[abi:\w+\]", "", name)
    name = strip_templates(name)
    name = name.replace("(anonymous namespace)", "@anon")
    name = name.split("(")[0].strip()
    name = name.split(" ")[-1] if " " in name else name
    parts = [p for p in name.split("::") if p]
    if not parts or parts[0] not in OURS:
        return None
    return parts


def parse_headers(include_root):
    classes = set()       # "ns::Class"
    names = {}            # namespace -> set of tokens used in it
    for base, _, files in os.walk(include_root):
        for f in files:
            path = os.path.join(base, f)
            try:
                text = open(path, encoding="utf-8").read()
            except (UnicodeDecodeError, OSError):
                continue
            text = re.sub(r"//[^\n]*", "", text)
            text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
            stack = []  # (kind, name, depth)
            depth = 0
            tokens = re.finditer(r"namespace\s+([\w:]+)\s*\{|(?:class|struct)\s+(?:KYBAR_EXPORT\s+)?(\w+)(?:\s+final)?\s*(?=[:{])|[{}]|\w+", text)
            pending = None
            for m in tokens:
                tok = m.group(0)
                if m.group(1):
                    depth += 1
                    stack.append(("ns", m.group(1), depth))
                    continue
                if m.group(2):
                    ns = "::".join(n for k, n, _ in stack)
                    classes.add((ns + "::" if ns else "") + m.group(2))
                    pending = m.group(2)
                    continue
                if tok == "{":
                    depth += 1
                    if pending:
                        stack.append(("class", pending, depth))
                        pending = None
                    continue
                if tok == "}":
                    if stack and stack[-1][2] == depth:
                        stack.pop()
                    depth -= 1
                    continue
                pending = None if tok not in ("public", "private", "protected", "virtual") else pending
                ns = "::".join(n for k, n, _ in stack if k == "ns")
                names.setdefault(ns, set()).add(tok)
    return classes, names


def public(parts, classes, names):
    """None when the entity is declared by the installed headers, else why not."""
    if any(p in ("detail", "@anon") for p in parts):
        return "internal namespace"
    for i in range(len(parts) - 1, 0, -1):
        if "::".join(parts[:i]) in classes:
            return None
    if "::".join(parts) in classes:
        return None
    ns, last = "::".join(parts[:-1]), parts[-1]
    if last in names.get(ns, ()):
        return None
    return "declared in no installed header"


def symbols(path, dynamic):
    args = ["nm", "--defined-only"] + (["-D"] if dynamic else []) + [path]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    rows = []
    for line in out.splitlines():
        bits = line.split(maxsplit=2)
        if len(bits) == 3:
            rows.append((bits[1], bits[2]))
    demangled = subprocess.run(["c++filt"], input="\n".join(n for _, n in rows), capture_output=True,
                               text=True, check=True).stdout.splitlines()
    return [(kind, name, dem) for (kind, name), dem in zip(rows, demangled)]


def find(prefix, pattern):
    found = []
    for base, _, files in os.walk(prefix):
        for f in files:
            if re.fullmatch(pattern, f) and not os.path.islink(os.path.join(base, f)):
                found.append(os.path.join(base, f))
    return sorted(found)


def main():
    shared, static = sys.argv[1], sys.argv[2]
    classes, names = parse_headers(os.path.join(shared, "include"))
    faults = []
    exported = set()
    for lib in find(shared, r"lib\w+\.so\.\d+\.\d+\.\d+"):
        for kind, _, dem in symbols(lib, True):
            parts = entity_of(dem)
            if parts is None:
                continue
            exported.add("::".join(parts))
            why = public(parts, classes, names)
            if why:
                faults.append(f"{os.path.basename(lib)} exports {dem} ({why})")
    # The exported classes and functions, by the names they belong to.
    owners = set()
    for e in exported:
        parts = e.split("::")
        for i in range(1, len(parts) + 1):
            owners.add("::".join(parts[:i]))
    missing = set()
    for lib in find(static, r"lib\w+\.a"):
        for kind, _, dem in symbols(lib, False):
            if kind not in ("T", "D", "B", "R"):
                continue
            parts = entity_of(dem)
            if parts is None or public(parts, classes, names):
                continue
            owner = None
            for i in range(len(parts) - 1, 0, -1):
                if "::".join(parts[:i]) in classes:
                    owner = "::".join(parts[:i])
                    break
            key = owner or "::".join(parts)
            if key not in owners:
                missing.add(f"{key} (from {os.path.basename(lib)}: {dem}) is declared in an installed header "
                            "but not exported: KYBAR_EXPORT missing")
    faults.extend(sorted(missing))
    for f in faults:
        print("symbols:", f)
    print(f"symbols: {len(exported)} exported names checked against {len(classes)} public classes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

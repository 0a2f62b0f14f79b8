#!/usr/bin/env python3
"""Checks a generated corpus the way the tool will see it.

Usage: bench/check_corpus.py DIR

Reads every .h and .cpp under DIR, resolves each quoted include against the
including file's folder and fails when an include names a missing file, a
header includes a source, the headers' includes form a cycle, or a file is
not reachable from the sources listed in DIR/inputs.txt. Prints a summary.
"""

import os
import posixpath
import sys


def quoted_include(line):
    # Same reading as the tool: the first "#include", then the text between
    # the next two double quotes (to the end of the line when one is missing).
    at = line.find("#include")
    if at < 0:
        return None
    first = line.find('"', at + len("#include"))
    if first < 0:
        return None
    second = line.find('"', first + 1)
    return line[first + 1 :] if second < 0 else line[first + 1 : second]


def load(root):
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith((".h", ".cpp")):
                full = os.path.join(folder, name)
                with open(full, "rb") as f:
                    files[posixpath.relpath(full, root)] = f.read()
    return files


def longest_chains(includes):
    """Length of the longest include chain from each file, and a file on a
    cycle (None when there is none), by an iterative depth-first search."""
    depth = {}
    for start in sorted(includes):
        stack = [(start, iter(includes[start]))]
        on_path = {start}
        while stack:
            node, children = stack[-1]
            child = next(children, None)
            if child is None:
                depth[node] = 1 + max((depth[c] for c in includes[node]), default=0)
                on_path.discard(node)
                stack.pop()
            elif child in on_path:
                return depth, child
            elif child not in depth:
                on_path.add(child)
                stack.append((child, iter(includes[child])))
    return depth, None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[2])
    root = sys.argv[1]
    files = load(root)
    with open(os.path.join(root, "inputs.txt"), encoding="ascii") as f:
        inputs = f.read().split()

    problems = []
    includes = {}
    lines = crlf = pragma = 0
    for path, data in sorted(files.items()):
        text = data.decode("ascii")
        crlf += "\r\n" in text
        pragma += "#pragma once" in text
        split = text.split("\n")
        lines += len(split) - (split[-1] == "")
        includes[path] = []
        for line in split:
            name = quoted_include(line)
            if name is None:
                continue
            target = posixpath.normpath(posixpath.join(posixpath.dirname(path), name))
            if target not in files:
                problems.append(f"{path}: include {name!r} names no corpus file")
            elif path.endswith(".h") and not target.endswith(".h"):
                problems.append(f"{path}: header includes source {target}")
            else:
                includes[path].append(target)

    depth, cycle = longest_chains(includes)
    if cycle:
        problems.append(f"include cycle through {cycle}")

    reached = set()
    todo = [p for p in inputs if p in files]
    problems += [f"inputs.txt names missing file {p}" for p in inputs if p not in files]
    while todo:
        node = todo.pop()
        if node not in reached:
            reached.add(node)
            todo.extend(includes[node])
    problems += [f"{p} is not reachable from inputs.txt" for p in sorted(set(files) - reached)]

    size = sum(len(d) for d in files.values())
    headers = sum(p.endswith(".h") for p in files)
    edges = sum(len(v) for v in includes.values())
    print(
        f"{len(files)} files ({headers} headers, {len(files) - headers} sources, "
        f"{len(inputs)} inputs), {size} bytes, {lines} lines, "
        f"{size / max(lines, 1):.1f} bytes/line, {lines / max(len(files), 1):.1f} lines/file, "
        f"{edges} quoted includes, longest chain {max(depth.values(), default=0)}, "
        f"{crlf} CR LF files, {pragma} with #pragma once"
    )
    for p in problems[:20]:
        print("problem:", p, file=sys.stderr)
    if problems:
        sys.exit(f"{len(problems)} problem(s)")


if __name__ == "__main__":
    main()

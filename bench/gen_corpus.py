#!/usr/bin/env python3
"""Writes a synthetic C++ code base for the whole-process benchmark.

Usage: bench/gen_corpus.py --files N --seed S [--header-share F] --out DIR

About 80% (F, default 0.8) of the N files are headers spread over nested folders, the rest
are sources. Headers come in layers; each includes up to four headers of
lower layers by the relative path an author would write ("x.h",
"../core/y.h"), so the include graph is acyclic and at most 32 headers deep.
Each source includes a few headers. Files carry include guards or
"#pragma once", comments, blank lines and angle includes; a few use CR LF
line ends. DIR/inputs.txt lists the sources (relative to DIR, one per line);
every header is reachable from them. The same N and seed always give the
same bytes.
"""

import argparse
import os
import posixpath
import random
import sys

FOLDERS = [
    "core",
    "core/mem",
    "util",
    "util/text",
    "net",
    "net/http",
    "net/io",
    "gfx",
    "gfx/shaders",
    "app",
]
# Keeps folders at a size a real tree would have; larger corpora get
# numbered subfolders under each base folder.
FILES_PER_FOLDER = 400

WORDS = [
    "buffer", "socket", "parser", "reader", "writer", "token", "stream",
    "cache", "queue", "table", "index", "frame", "packet", "vector", "matrix",
    "shader", "texture", "mesh", "window", "event", "timer", "config", "logger",
    "string", "format", "arena", "pool", "handle", "route", "request", "reply",
    "header", "cursor", "layout", "record", "signal", "filter", "codec",
]
STD_HEADERS = [
    "vector", "string", "memory", "cstdint", "cstddef", "map", "utility",
    "algorithm", "functional", "array", "optional", "string_view",
]
COMMENTS = [
    "Keeps the hot path free of allocations; measure before changing it.",
    "Callers own the returned storage and must release it themselves.",
    "Not thread-safe; guard every call with the owner's lock.",
    "Sizes are in bytes unless noted otherwise.",
    "Returns false when the input is truncated or malformed.",
    "The order of fields matches the wire format; do not reorder.",
    "Cheap to copy; holds no resources of its own.",
    "Indices are zero-based and never negative.",
    "Invalidated by any call that grows the table.",
    "See the unit tests for the edge cases of this one.",
]
CRLF_SHARE = 0.04
PRAGMA_ONCE_SHARE = 0.25
LINES_PER_FILE = 100
LAYERS = 32


class Corpus:
    def __init__(self, files, seed, header_share=0.8):
        self.rng = random.Random(seed)
        self.header_count = max(0, min(files - 1, round(files * header_share)))
        self.source_count = files - self.header_count
        self.folders = self._make_folders(files)
        self.headers = []  # relative paths, in generation order
        self.sources = []
        self.includes = {}  # path -> list of included header paths

    def _make_folders(self, files):
        parts = max(1, -(-files // (FILES_PER_FOLDER * len(FOLDERS))))
        if parts == 1:
            return list(FOLDERS)
        return [f"{base}/part{i}" for base in FOLDERS for i in range(parts)]

    def _name(self, index, ext):
        return f"{self.rng.choice(WORDS)}_{index}.{ext}"

    def plan(self):
        rng = self.rng
        # Headers come in layers and include only headers of lower layers,
        # which keeps include chains as short as in real code (at most
        # LAYERS deep) whatever the corpus size.
        count = self.header_count
        layer_start = [layer * count // LAYERS for layer in range(LAYERS + 1)]
        # Headers of finished layers that nobody includes yet; each new header
        # prefers one of them so that few are left for the sources. Entries
        # included meanwhile are skipped when drawn.
        pending = []
        included = set()
        layer = 0
        for k in range(count):
            while k >= layer_start[layer + 1]:
                pending += self.headers[layer_start[layer] : layer_start[layer + 1]]
                layer += 1
            lower = layer_start[layer]  # headers [0, lower) may be included
            below = layer_start[layer - 1] if layer > 0 else 0
            path = f"{rng.choice(self.folders)}/{self._name(k, 'h')}"
            want = rng.choices([0, 1, 2, 3, 4], weights=[15, 25, 25, 20, 15])[0]
            chosen = []
            if want > 0 and rng.random() < 0.8:
                while pending:
                    i = rng.randrange(len(pending))
                    pending[i], pending[-1] = pending[-1], pending[i]
                    pick = pending.pop()
                    if pick not in included:
                        chosen.append(pick)
                        break
            while len(chosen) < min(want, lower):
                # Mostly the layer just below, sometimes anything lower.
                near = rng.random() < 0.6
                low = below if near and below < lower else 0
                pick = self.headers[rng.randrange(low, lower)]
                if pick not in chosen:
                    chosen.append(pick)
            included.update(chosen)
            self.headers.append(path)
            self.includes[path] = chosen
        pending += self.headers[layer_start[layer] :]
        pending = [h for h in pending if h not in included]

        for k in range(self.source_count):
            path = f"{rng.choice(self.folders)}/{self._name(k, 'cpp')}"
            self.sources.append(path)
            self.includes[path] = []
        # Every header still unincluded goes to some source, the rest random.
        rng.shuffle(pending)
        for i, h in enumerate(pending):
            self.includes[self.sources[i % len(self.sources)]].append(h)
        for src in self.sources:
            chosen = self.includes[src]
            want = rng.randint(2, 6)
            while self.headers and len(chosen) < min(want, len(self.headers)):
                pick = rng.choice(self.headers)
                if pick not in chosen:
                    chosen.append(pick)
            rng.shuffle(chosen)

    def include_text(self, includer, target):
        rel = posixpath.relpath(target, posixpath.dirname(includer))
        if "/" not in rel and self.rng.random() < 0.05:
            rel = "./" + rel
        return rel

    def text(self, path, is_header):
        rng = self.rng
        stem = posixpath.basename(path).rsplit(".", 1)[0]
        kind = "".join(p.capitalize() for p in stem.split("_"))
        namespace = path.split("/")[0]
        guard = path.upper().replace("/", "_").replace(".", "_")
        lines = [
            f"// {path}",
            "// Generated for the whole-process benchmark; edit the generator, not this.",
            f"// {rng.choice(COMMENTS)}",
            "",
        ]
        pragma = False
        if is_header:
            pragma = rng.random() < PRAGMA_ONCE_SHARE
            if pragma:
                lines.append("#pragma once")
            else:
                lines += [f"#ifndef {guard}", f"#define {guard}"]
            lines.append("")
        for std in rng.sample(STD_HEADERS, rng.randint(0, 3)):
            lines.append(f"#include <{std}>")
        for target in self.includes[path]:
            lines.append(f'#include "{self.include_text(path, target)}"')
        lines += ["", f"namespace {namespace} {{", ""]

        body_end = LINES_PER_FILE - (4 if is_header and not pragma else 2)
        member = 0
        while len(lines) < body_end - 6:
            lines += self._chunk(kind, member)
            member += 1
        lines.append(f"}}  // namespace {namespace}")
        if is_header and not pragma:
            lines += ["", f"#endif  // {guard}"]
        return lines

    def _chunk(self, kind, member):
        rng = self.rng
        word = rng.choice(WORDS)
        choice = rng.random()
        if choice < 0.3:
            return [
                "/*",
                *(f" * {c}" for c in rng.sample(COMMENTS, 2)),
                " */",
                f"struct {kind}{word.capitalize()}State{member} {{",
                f"    std::vector<std::string> {word}Names;  // in load order",
                f"    std::uint32_t {word}Count = {rng.randint(0, 999)}u;  // entries in use",
                f"    std::int64_t {word}Total = {rng.randint(0, 99999)};  // bytes seen so far",
                f"    bool {word}Ready = false;  // set once loaded",
                "};",
                "",
            ]
        if choice < 0.8:
            return [
                *(f"// {c}" for c in rng.sample(COMMENTS, 2)),
                f"inline int {word}_step_{member}(const std::vector<int>& values, int limit) {{",
                f"    const int bias = static_cast<int>(limit / {rng.randint(2, 9)}) + {rng.randint(1, 99)};  // tuned by hand",
                f"    int result = static_cast<int>(values.size()) * {rng.randint(2, 97)} - bias;",
                "    for (std::size_t i = 0; i < values.size(); ++i) {",
                f"        result += values[i] % (limit + {rng.randint(1, 9)});  // keeps the sum bounded",
                "    }",
                "    if (result > limit && !values.empty()) {",
                f"        result = limit - result / {rng.randint(2, 9)};  // clamp",
                "    }",
                f"    return result + {rng.randint(1, 9)};  // never below one",
                "}",
                "",
            ]
        return [
            f"// {rng.choice(COMMENTS)}",
            f"enum class {kind}{word.capitalize()}Mode{member} : std::uint8_t {{",
            "    None = 0,  // nothing chosen yet",
            f"    {rng.choice(WORDS).capitalize()}First = {rng.randint(1, 9)},  // the common case",
            f"    {rng.choice(WORDS).capitalize()}Second = {rng.randint(10, 99)},",
            "};",
            "",
        ]

    def write(self, out):
        for path in self.headers + self.sources:
            lines = self.text(path, path.endswith(".h"))
            eol = "\r\n" if self.rng.random() < CRLF_SHARE else "\n"
            full = os.path.join(out, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="ascii", newline="") as f:
                f.write(eol.join(lines) + eol)
        with open(os.path.join(out, "inputs.txt"), "w", encoding="ascii") as f:
            f.write("".join(s + "\n" for s in self.sources))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--files", type=int, required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--header-share", type=float, default=0.8)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    if args.files < 1:
        sys.exit("gen_corpus.py: --files must be at least 1")
    if not 0 <= args.header_share < 1:
        sys.exit("gen_corpus.py: --header-share must be at least 0 and below 1")
    if os.path.exists(args.out) and os.listdir(args.out):
        sys.exit(f"gen_corpus.py: {args.out} exists and is not empty")
    corpus = Corpus(args.files, args.seed, args.header_share)
    corpus.plan()
    corpus.write(args.out)


if __name__ == "__main__":
    main()

// Patterns that real libraries use and that a plain merge breaks. Each row is a tiny library
// that shows one pattern: it is built the ordinary way, merged with the options the pattern
// needs, and the merged pair alone must compile without warnings and print the same. A second
// test merges it without those options and expects the fault the options exist for, which
// proves that each fixture shows its pattern.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/ConsoleLines.h"
#include "support/ToolCase.h"
#include "support/ToolRun.h"

namespace {

using e2e::FixtureFile;
using e2e::RunResult;

// Stands for the fixture tree's absolute path in the merged build's flags.
constexpr char kTree[] = "{tree}";

// The merged outputs' base name: a program that is not merged includes the library as "lib.h".
constexpr char kOutBase[] = "lib";

constexpr char kCxx[] = "/usr/bin/g++";
constexpr char kC[] = "/usr/bin/gcc";

// Compiling and linking is slower than a merge, more so on a busy machine.
const e2e::RunOptions kCompilerRun = [] {
    e2e::RunOptions run;
    run.timeout = std::chrono::milliseconds(120000);
    return run;
}();

// Where a merge without the pattern's options goes wrong.
enum class FaultStage {
    Merge,    // the tool fails; its standard error holds the symptom
    Compile,  // compiling or linking the merged pair fails; the compiler's errors hold it
    Output,   // the merged program runs and prints the symptom instead
};

struct Fault {
    std::vector<std::string> options;
    FaultStage stage = FaultStage::Merge;
    // A compiler's message is matched without its quotes, which follow the locale.
    std::string symptom;
};

struct PatternCase {
    explicit PatternCase(std::string caseName) : name(std::move(caseName)) {}

    PatternCase& Given(std::vector<FixtureFile> files) {
        tree = std::move(files);
        return *this;
    }
    PatternCase& Merge(std::vector<std::string> sources, std::vector<std::string> toolOptions) {
        inputs = std::move(sources);
        options = std::move(toolOptions);
        return *this;
    }
    // Headers named with --in before the sources; the ordinary build compiles no header.
    PatternCase& AlsoNames(std::vector<std::string> headers) {
        headerInputs = std::move(headers);
        return *this;
    }
    PatternCase& CompiledWith(std::string compilerBinary) {
        compiler = std::move(compilerBinary);
        return *this;
    }
    PatternCase& OrdinaryFlags(std::vector<std::string> flags) {
        ordinaryFlags = std::move(flags);
        return *this;
    }
    PatternCase& MergedFlags(std::vector<std::string> flags) {
        mergedFlags = std::move(flags);
        return *this;
    }
    PatternCase& AlsoCompiles(std::vector<std::string> sources) {
        consumers = std::move(sources);
        return *this;
    }
    PatternCase& Complains(std::string text) {
        complaint = std::move(text);
        return *this;
    }
    PatternCase& RegeneratedAfterMerge(std::vector<FixtureFile> files) {
        regenerated = std::move(files);
        return *this;
    }
    PatternCase& Prints(std::string text) {
        output = std::move(text);
        return *this;
    }
    // --suggest, given these options, names exactly the rest of the pattern's options.
    PatternCase& SuggestedFrom(std::vector<std::string> givenOptions) {
        suggestFrom = std::move(givenOptions);
        return *this;
    }
    // Nothing in the code shows the need (a file the build writes again later, a choice of
    // public API).
    PatternCase& NotSuggested() {
        suggested = false;
        return *this;
    }
    // The order of the sources is the pattern: --suggest and the merge without the options
    // are given them in this order, --suggest answers with `suggestion` and its command line
    // names them as Merge does.
    PatternCase& ReorderedFrom(std::vector<std::string> sources, std::string suggestion) {
        givenInputs = std::move(sources);
        reorder = std::move(suggestion);
        return *this;
    }
    // --suggest is not given the headers of AlsoNames: it names them itself.
    PatternCase& HeadersSuggested() {
        headersSuggested = true;
        return *this;
    }
    PatternCase& Without(std::vector<std::string> toolOptions, FaultStage stage,
                         std::string symptom) {
        fault = Fault{std::move(toolOptions), stage, std::move(symptom)};
        return *this;
    }

    std::string name;
    std::vector<FixtureFile> tree;
    std::vector<std::string> inputs;   // merged, and compiled by the ordinary build
    std::vector<std::string> options;  // the tool's options besides -q, -o and -i
    std::string compiler = kCxx;
    std::vector<std::string> ordinaryFlags;
    std::vector<std::string> mergedFlags;
    std::vector<std::string> consumers;    // compiled by both builds, never merged
    std::string complaint;                 // the tool's standard error
    std::vector<FixtureFile> regenerated;  // rewritten between the merge and the builds
    std::string output;
    std::vector<std::string> headerInputs;  // merged only
    Fault fault;
    std::vector<std::string> suggestFrom;
    bool suggested = true;
    std::vector<std::string> givenInputs;  // empty: the inputs as merged
    std::string reorder;
    bool headersSuggested = false;

    const std::vector<std::string>& GivenInputs() const {
        return givenInputs.empty() ? inputs : givenInputs;
    }
};

void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

bool Succeeded(const RunResult& run) {
    return run.exited && run.status == 0;
}

std::string Report(const RunResult& run) {
    return run.Describe() + "\nstdout:\n" + run.out + "\nstderr:\n" + run.err;
}

std::vector<std::string> Concat(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The merged source's name follows --out-source-ext, as the tool names it.
std::string MergedSourceName(const std::vector<std::string>& options) {
    const auto flag = std::find(options.begin(), options.end(), "--out-source-ext");
    const std::string extension =
        flag != options.end() && flag + 1 != options.end() ? *(flag + 1) : "cpp";
    return std::string(kOutBase) + "." + extension;
}

// Warnings are errors in both builds, so a merged pair that only warns fails too.
std::vector<std::string> WarningFlags(const std::string& compiler) {
    std::vector<std::string> flags = {"-Wall", "-Wextra", "-Werror"};
    if (compiler == kCxx) {
        flags.push_back("-std=c++17");
    }
    return flags;
}

RunResult Compile(const PatternCase& c, const std::vector<std::string>& flags,
                  const std::vector<std::string>& sources, const std::string& workDir) {
    std::vector<std::string> args = Concat(WarningFlags(c.compiler), flags);
    args = Concat(std::move(args), sources);
    args = Concat(std::move(args), {"-o", "program"});
    return e2e::RunProgram(c.compiler, args, workDir, kCompilerRun);
}

RunResult Merge(const PatternCase& c, const std::vector<std::string>& options,
                const std::vector<std::string>& inputs, const e2e::TempDir& tree,
                const e2e::TempDir& pair) {
    std::vector<std::string> args = Concat({"-q", "-o", pair.Join(kOutBase)}, options);
    args = Concat(std::move(args), Concat(Concat({"-i"}, c.headerInputs), inputs));
    return e2e::RunProgram(TWOFOLD_BINARY, args, tree.Path());
}

// The merged pair is compiled in its own folder, away from the fixture's files, so nothing
// it still needs from them can be found by accident.
struct MergedBuild {
    RunResult merge;
    std::optional<RunResult> compile;  // absent when the merge failed
    std::optional<RunResult> program;  // absent when the compile failed
};

// The merge has run already; `options` are those it ran with.
MergedBuild BuildAfterMerge(const PatternCase& c, RunResult merge,
                            const std::vector<std::string>& options, const e2e::TempDir& tree,
                            const e2e::TempDir& pair) {
    MergedBuild build{std::move(merge), std::nullopt, std::nullopt};
    e2e::WriteTree(tree.Path(), c.regenerated);
    if (!Succeeded(build.merge)) {
        return build;
    }
    std::vector<std::string> flags;
    for (const std::string& flag : c.mergedFlags) {
        flags.push_back(e2e::ReplaceAll(flag, kTree, tree.Path()));
    }
    std::vector<std::string> sources = {MergedSourceName(options)};
    for (const std::string& consumer : c.consumers) {
        sources.push_back(tree.Join(consumer));
    }
    if (!c.consumers.empty()) {
        flags.push_back("-I.");  // where the consumers find the merged header
    }
    build.compile = Compile(c, flags, sources, pair.Path());
    if (Succeeded(*build.compile)) {
        build.program = e2e::RunProgram(pair.Join("program"), {}, pair.Path());
    }
    return build;
}

MergedBuild BuildMerged(const PatternCase& c, const std::vector<std::string>& options,
                        const std::vector<std::string>& inputs, const e2e::TempDir& tree,
                        const e2e::TempDir& pair) {
    return BuildAfterMerge(c, Merge(c, options, inputs, tree, pair), options, tree, pair);
}

std::vector<PatternCase> Cases() {
    return {
        PatternCase("a header that names itself in a comment merges with exact includes")
            .Given({{"hash.h", R"(/* A tiny string hash. Use it as
 *   #include "hash.h"
 *   unsigned h = hash_of("text");
 */
#ifndef HASH_H
#define HASH_H
unsigned hash_of(const char* text);
#endif
)"},
                    {"hash.cpp", R"(#include "hash.h"
unsigned hash_of(const char* text) {
    unsigned h = 7;
    for (; *text != '\0'; ++text) {
        h = h * 31 + static_cast<unsigned char>(*text);
    }
    return h;
}
)"},
                    {"main.cpp", R"(#include <cstdio>
#include "hash.h"
int main() { std::printf("%u\n", hash_of("abc")); }
)"}})
            .Merge({"main.cpp", "hash.cpp"}, {"--exact-includes"})
            .Prints("304891\n")
            .Without({}, FaultStage::Merge, "Fail! Header include cycle! Path: hash.h"),

        PatternCase("an include with blanks after the hash is followed with exact includes")
            .Given({{"greet.h", R"(#pragma once
inline const char* greeting() { return "hello"; }
)"},
                    {"main.cpp", R"(#include <cstdio>
#  include "greet.h"
int main() { std::puts(greeting()); }
)"}})
            .Merge({"main.cpp"}, {"--exact-includes"})
            .Prints("hello\n")
            .Without({}, FaultStage::Compile, "greet.h: No such file or directory"),

        // The table names functions the source defines, so it can only stand where it is.
        PatternCase("a jump table included inside a function body expands where it stands")
            .Given({{"src/ops.h", R"(#pragma once
int apply(int op, int a, int b);
)"},
                    {"src/tab.h", R"(add,
sub,
)"},
                    {"src/ops.cpp", R"(#include "ops.h"
static int add(int a, int b) { return a + b; }
static int sub(int a, int b) { return a - b; }
int apply(int op, int a, int b) {
    static int (*const table[])(int, int) = {
#include "tab.h"
    };
    return table[op](a, b);
}
)"},
                    {"src/main.cpp", R"(#include <cstdio>
#include "ops.h"
int main() { std::printf("%d %d\n", apply(0, 5, 3), apply(1, 5, 3)); }
)"}})
            .Merge({"src/main.cpp", "src/ops.cpp"}, {"--inline", "tab.h"})
            .Prints("8 2\n")
            .Without({}, FaultStage::Compile, "does not name a type"),

        // The implementation needs the class above it, and a header of its own.
        PatternCase("an implementation header included at a header's end expands there")
            .Given({{"box.h", R"(#pragma once
template <typename T>
struct Box {
    T value;
    T scaled() const;
};
#include "impl.h"
)"},
                    {"impl.h", R"(#pragma once
#include "factor.h"
template <typename T>
T Box<T>::scaled() const {
    return value * kFactor;
}
)"},
                    {"factor.h", R"(#pragma once
constexpr int kFactor = 3;
)"},
                    {"main.cpp", R"(#include <cstdio>
#include "box.h"
int main() { std::printf("%d\n", Box<int>{14}.scaled()); }
)"}})
            .Merge({"main.cpp"}, {"--inline", "impl.h"})
            .Prints("42\n")
            .Without({}, FaultStage::Compile, "expected initializer before"),

        // Merged into the header, the definitions reach every file that includes it: here a
        // program built against the merged library.
        PatternCase("a private header of definitions stays in the one source that includes it")
            .Given({{"lib/lib.h", R"(#pragma once
int twice(int x);
int thrice(int x);
)"},
                    {"lib/defs-inl.h", R"(#pragma once
#include "lib.h"
int twice(int x) { return 2 * x; }
)"},
                    {"lib/lib.cpp", R"(#include "lib.h"
#include "defs-inl.h"
int thrice(int x) { return twice(x) + x; }
)"},
                    {"app/main.cpp", R"(#include <cstdio>
#include "lib.h"
int main() { std::printf("%d %d\n", twice(4), thrice(4)); }
)"}})
            .Merge({"lib/lib.cpp"}, {"--inline", "defs-inl.h"})
            .AlsoCompiles({"app/main.cpp"})
            .OrdinaryFlags({"-I", "lib"})
            .Prints("8 12\n")
            .Without({}, FaultStage::Compile, "multiple definition of"),

        // Merged into the header, the library's own MIN meets the program's.
        PatternCase("a private header's macro stays out of the merged header")
            .Given({{"lib/lib.h", R"(#pragma once
int min3(int a, int b, int c);
)"},
                    {"lib/util.h", R"(#pragma once
#define MIN(a, b) ((a) < (b) ? (a) : (b))
)"},
                    {"lib/lib.cpp", R"(#include "lib.h"
#include "util.h"
int min3(int a, int b, int c) { return MIN(MIN(a, b), c); }
)"},
                    {"app/main.cpp", R"(#include <cstdio>
#include "lib.h"
#define MIN(x, y) ((x) <= (y) ? (x) : (y))
int main() { std::printf("%d %d\n", min3(7, 3, 5), MIN(2, 9)); }
)"}})
            .AlsoNames({"lib/lib.h"})
            .Merge({"lib/lib.cpp"}, {"--private-headers"})
            // Which headers are the public API is the library's choice, not the code's.
            .NotSuggested()
            .AlsoCompiles({"app/main.cpp"})
            .OrdinaryFlags({"-I", "lib"})
            .Prints("3 2\n")
            .Without({}, FaultStage::Compile, "redefined"),

        PatternCase("an x-macro file included twice expands under each definition")
            .Given({{"colors.def", R"(COLOR(red, 1)
COLOR(green, 2)
COLOR(blue, 4)
)"},
                    {"main.cpp", R"(#include <cstdio>
enum Color {
#define COLOR(name, value) name = value,
#include "colors.def"
#undef COLOR
};
struct Named {
    const char* name;
    Color color;
};
static const Named kNamed[] = {
#define COLOR(name, value) {#name, name},
#include "colors.def"
#undef COLOR
};
int main() {
    for (const Named& entry : kNamed) {
        std::printf("%s=%d\n", entry.name, static_cast<int>(entry.color));
    }
}
)"}})
            .Merge({"main.cpp"}, {"--file-extensions-inline", "def"})
            .Prints("red=1\ngreen=2\nblue=4\n")
            .Without({}, FaultStage::Merge, "Fail! File extension unknown #1! Path: colors.def"),

        // The .inl uses a helper the source defines above the include.
        PatternCase("an inl file included from a source expands there")
            .Given({{"counter.h", R"(#pragma once
struct Counter {
    int value = 0;
    int next();
};
)"},
                    {"counter.inl", R"(int Counter::next() {
    value += step();
    return value;
}
)"},
                    {"counter.cpp", R"(#include "counter.h"
static int step() { return 3; }
#include "counter.inl"
)"},
                    {"main.cpp", R"(#include <cstdio>
#include "counter.h"
int main() {
    Counter counter;
    counter.next();
    std::printf("%d\n", counter.next());
}
)"}})
            .Merge({"main.cpp", "counter.cpp"}, {"--file-extensions-inline", "inl"})
            .Prints("6\n")
            .Without({}, FaultStage::Merge, "Fail! File extension unknown #1! Path: counter.inl"),

        PatternCase("an absent optional inl file inside ifdef stays an include")
            .Given({{"widget.h", R"(#pragma once
int widget_size();
)"},
                    {"widget.cpp", R"(#include "widget.h"
int widget_size() { return 12; }
#ifdef WIDGET_EXTRAS
#include "widget_extras.inl"
#endif
)"},
                    {"main.cpp", R"(#include <cstdio>
#include "widget.h"
int main() { std::printf("%d\n", widget_size()); }
)"}})
            .Merge({"main.cpp", "widget.cpp"}, {"--keep", "widget_extras.inl"})
            .Prints("12\n")
            .Without({}, FaultStage::Merge,
                     "Fail! File extension unknown #1! Path: widget_extras.inl"),

        // <cstdio> is under no -I folder and must stay an include.
        PatternCase("angle includes of the library's own headers are followed")
            .Given({{"include/lib/a.h", R"(#pragma once
#include <lib/b.h>
inline int a() { return b() + 1; }
)"},
                    {"include/lib/b.h", R"(#pragma once
inline int b() { return 41; }
)"},
                    {"src/main.cpp", R"(#include <cstdio>
#include <lib/a.h>
int main() { std::printf("%d\n", a()); }
)"}})
            .Merge({"src/main.cpp"}, {"--angle-includes", "-I", "include"})
            .SuggestedFrom({"-I", "include"})
            .OrdinaryFlags({"-I", "include"})
            .Prints("42\n")
            .Without({"-I", "include"}, FaultStage::Compile, "lib/a.h: No such file or directory"),

        // The source defines the macro empty; the same value keeps the redefinition silent.
        PatternCase("a define before a source's includes moves to the top of the merged header")
            .Given({{"lib.h", R"(#pragma once
int lib_answer();
#ifdef LIB_CORE
#define LIB_BASE 40
#endif
)"},
                    {"core.cpp", R"(#define LIB_CORE
#include "lib.h"
int lib_answer() { return LIB_BASE + 2; }
)"},
                    {"main.cpp", R"(#include <cstdio>
#include "lib.h"
int main() { std::printf("%d\n", lib_answer()); }
)"}})
            .Merge({"main.cpp", "core.cpp"}, {"-D", "LIB_CORE="})
            .Prints("42\n")
            .Without({}, FaultStage::Compile, "was not declared in this scope"),

        // The build writes config.h again after the merge; a merged copy would be stale.
        PatternCase("a kept generated header stays an include and is not merged")
            .Given({{"gen/config.h", R"(#pragma once
#define LIB_VERSION "1.0"
)"},
                    {"src/main.cpp", R"(#include <cstdio>
#include "config.h"
int main() { std::printf("version %s\n", LIB_VERSION); }
)"}})
            .Merge({"src/main.cpp"}, {"-I", "gen", "--keep", "config.h"})
            .NotSuggested()
            .RegeneratedAfterMerge({{"gen/config.h", R"(#pragma once
#define LIB_VERSION "2.0"
)"}})
            .OrdinaryFlags({"-I", "gen"})
            .MergedFlags({"-I", std::string(kTree) + "/gen"})
            .Prints("version 2.0\n")
            .Without({"-I", "gen"}, FaultStage::Output, "version 1.0\n"),

        // Valid C that C++ rejects: a merged .cpp cannot be compiled as it comes.
        PatternCase("a C code base merges into a C source")
            .Given({{"list.h", R"(#pragma once
int* make_list(int n);
)"},
                    {"list.c", R"(#include <stdlib.h>
#include "list.h"
int* make_list(int n) {
    int* values = malloc((size_t)n * sizeof *values);
    for (int i = 0; i < n; ++i) {
        values[i] = i * i;
    }
    return values;
}
)"},
                    {"main.c", R"(#include <stdio.h>
#include <stdlib.h>
#include "list.h"
int main(void) {
    int* values = make_list(4);
    printf("%d %d\n", values[2], values[3]);
    free(values);
    return 0;
}
)"}})
            .Merge({"main.c", "list.c"}, {"--out-source-ext", "c"})
            .CompiledWith(kC)
            .Prints("4 9\n")
            .Without({}, FaultStage::Compile, "invalid conversion from"),

        // Exact recognition finds the header's include of its own source, for a mode this
        // build never selects; the line must stay, while the source itself is still merged.
        PatternCase("exact includes and a kept source compose for a header-only mode")
            .Given({{"hash.h", R"(#ifndef HASH_H
#define HASH_H
unsigned hash_len(const char* text);
#if defined(HASH_INLINE_ALL)
#  include "hash.c"
#endif
#endif
)"},
                    {"hash.c", R"(#include "hash.h"
unsigned hash_len(const char* text) {
    unsigned n = 0;
    while (text[n] != '\0') {
        ++n;
    }
    return n;
}
)"},
                    {"main.c", R"(#include <stdio.h>
#include "hash.h"
int main(void) {
    printf("%u\n", hash_len("four"));
    return 0;
}
)"}})
            .Merge({"main.c", "hash.c"},
                   {"--exact-includes", "--keep", "hash.c", "--out-source-ext", "c"})
            .CompiledWith(kC)
            .Prints("4\n")
            .Without({"--exact-includes", "--out-source-ext", "c"}, FaultStage::Merge,
                     "Fail! Header file includes a source file! Path: hash.h"),

        // Each include reads the list again under another definition of the item macro.
        PatternCase(
            "a header without a guard read twice under different macros expands at each include")
            .Given({{"items.h", R"(ITEM(one, 1)
ITEM(two, 2)
)"},
                    {"names.h", R"(#pragma once
#define ITEM(name, value) #name,
static const char* const kNames[] = {
#include "items.h"
};
#undef ITEM
)"},
                    {"values.h", R"(#pragma once
#define ITEM(name, value) value,
static const int kValues[] = {
#include "items.h"
};
#undef ITEM
)"},
                    {"main.cpp", R"(#include <cstdio>
#include "names.h"
#include "values.h"
int main() { std::printf("%s=%d %s=%d\n", kNames[0], kValues[0], kNames[1], kValues[1]); }
)"}})
            .Merge({"main.cpp"}, {"--inline", "items.h"})
            .Prints("one=1 two=2\n")
            .Without({}, FaultStage::Compile, "was not declared in this scope"),

        PatternCase("sources with an extension outside the default list are registered")
            .Given({{"util.h", R"(#pragma once
int twice(int x);
)"},
                    {"util.cc", R"(#include "util.h"
int twice(int x) { return 2 * x; }
)"},
                    {"main.cc", R"(#include <cstdio>
#include "util.h"
int main() { std::printf("%d\n", twice(21)); }
)"}})
            .Merge({"main.cc", "util.cc"},
                   {"--file-extensions-source", "cpp", "c", "c++", "cxx", "cc"})
            .Prints("42\n")
            .Without({}, FaultStage::Merge, "Fail! File extension unknown #1! Path: main.cc"),

        // The build never defines the switch; the generated file does not exist.
        PatternCase("an absent optional include with an unknown extension stays as written")
            .Given({{"main.cpp", R"(#include <cstdio>
#ifdef WITH_TABLES
#include "tables.gen"
#endif
int main() { std::puts("plain"); }
)"}})
            .Merge({"main.cpp"}, {"--keep", "tables.gen"})
            .Prints("plain\n")
            .Without({}, FaultStage::Merge, "Fail! File extension unknown #1! Path: tables.gen"),

        // The umbrella line is for a header-only mode; exact recognition would close a circle.
        PatternCase("a base header that includes its umbrella header merges without exact includes")
            .Given({{"base.h", R"(#pragma once
inline int base_value() { return 40; }
#if defined(LIB_HEADER_ONLY)
#  include "lib.h"
#endif
)"},
                    {"lib.h", R"(#pragma once
#include "base.h"
inline int lib_value() { return base_value() + 2; }
)"},
                    {"main.cpp", R"(#include <cstdio>
#include "lib.h"
int main() { std::printf("%d\n", lib_value()); }
)"}})
            .Merge({"main.cpp"}, {})
            .Prints("42\n")
            .Without({"--exact-includes"}, FaultStage::Merge, "Fail! Header include cycle!"),

        // The internal header speeds up the library's own callers with a macro; merged above
        // every source, it renames the function that common.c defines. Inlined, its text
        // comes after common.c.
        PatternCase("an internal header whose macro renames another source's function expands "
                    "where it is included")
            .Given({{"error.h", R"(#ifndef ERROR_H
#define ERROR_H
static inline int ERR_isError(int code) { return code < 0; }
#endif
)"},
                    {"fse.h", R"(#ifndef FSE_H
#define FSE_H
int FSE_isError(int code);
int compress(int x);
#endif
)"},
                    {"internal.h", R"(#ifndef INTERNAL_H
#define INTERNAL_H
#include "error.h"
#include "fse.h"
#define FSE_isError ERR_isError
#endif
)"},
                    {"bits.h", R"(#ifndef BITS_H
#define BITS_H
#include "internal.h"
static inline int twice(int x) { return FSE_isError(x) ? 0 : 2 * x; }
#endif
)"},
                    {"common.c", R"(#include "error.h"
#include "fse.h"
int FSE_isError(int code) { return ERR_isError(code); }
)"},
                    {"compress.c", R"(#include "bits.h"
int compress(int x) { return twice(x); }
)"},
                    {"main.c", R"(#include <stdio.h>
#include "fse.h"
int main(void) {
    printf("%d %d\n", FSE_isError(-1), compress(5));
    return 0;
}
)"}})
            .Merge({"main.c", "common.c", "compress.c"},
                   {"--inline", "internal.h", "bits.h", "--out-source-ext", "c"})
            .CompiledWith(kC)
            .Prints("1 10\n")
            .Without({"--out-source-ext", "c"}, FaultStage::Compile, "redefinition of"),

        // The loader finds no errno.h beside the source; the compiler's own search does.
        PatternCase("a standard header included with quotes stays an include")
            .Given({{"err.h", R"(#ifndef ERR_H
#define ERR_H
int last_error(void);
#endif
)"},
                    {"err.c", R"(#include "errno.h"
#include "err.h"
int last_error(void) {
    errno = 0;
    return errno + 7;
}
)"},
                    {"main.c", R"(#include <stdio.h>
#include "err.h"
int main(void) {
    printf("%d\n", last_error());
    return 0;
}
)"}})
            .Merge({"main.c", "err.c"}, {"--keep", "errno.h", "--out-source-ext", "c"})
            .CompiledWith(kC)
            .Complains("")
            .Prints("7\n")
            .Without({"--out-source-ext", "c"}, FaultStage::Compile, "undeclared"),

        // Two headers ask for the hook file only when the build turns it on, and the build
        // writes it after the merge; merged as an empty block, it would never be read.
        PatternCase("an absent optional header two headers include under ifdef stays an include")
            .Given({{"a.h", R"(#pragma once
#ifdef WITH_HOOKS
#include "hooks.h"
#endif
#ifndef HOOK_BONUS
#define HOOK_BONUS 0
#endif
inline int a() { return 40 + HOOK_BONUS; }
)"},
                    {"b.h", R"(#pragma once
#ifdef WITH_HOOKS
#include "hooks.h"
#endif
inline int b() { return 2; }
)"},
                    {"main.cpp", R"(#include <cstdio>
#include "a.h"
#include "b.h"
int main() { std::printf("%d\n", a() + b()); }
)"}})
            .Merge({"main.cpp"}, {"--keep", "hooks.h"})
            .RegeneratedAfterMerge({{"hooks.h", "#pragma once\n#define HOOK_BONUS 100\n"}})
            .OrdinaryFlags({"-DWITH_HOOKS"})
            .MergedFlags({"-DWITH_HOOKS", "-I", kTree})
            .Prints("142\n")
            .Without({}, FaultStage::Output, "42\n"),

        // A macro stands between the typedef's brace and its name: the header defines a type,
        // no variable, and must stay in the merged header where use.h finds it.
        PatternCase("a typedef name after a macro is a type and its header stays merged")
            .Given({{"defs.h", R"(#ifndef DEFS_H
#define DEFS_H
#define FAR
typedef struct box_s {
    int v;
} FAR box;
#endif
)"},
                    {"use.h", R"(#ifndef USE_H
#define USE_H
int box_value(box b);
#endif
)"},
                    {"lib.c", R"(#include "defs.h"
#include "use.h"
int box_value(box b) { return b.v; }
)"},
                    {"main.c", R"(#include <stdio.h>
#include "defs.h"
#include "use.h"
int main(void) {
    box b = {42};
    printf("%d\n", box_value(b));
    return 0;
}
)"}})
            .Merge({"main.c", "lib.c"}, {"--out-source-ext", "c"})
            .CompiledWith(kC)
            .Prints("42\n")
            .Without({"--out-source-ext", "c", "--inline", "defs.h"}, FaultStage::Compile,
                     "unknown type name"),

        // -D N=TESTN would pick the first branch for every build, and the wrong table.
        PatternCase("a value chosen by ifdef before an include keeps the header where it is")
            .Given({{"tab.h", R"(#pragma once
#if N == 5
static const int kTable[] = {1, 2, 3, 4, 5};
#else
static const int kTable[] = {9};
#endif
)"},
                    {"main.cpp", R"(#include <cstdio>
#ifdef TESTN
#define N TESTN
#else
#define N 5
#endif
#include "tab.h"
int main() { std::printf("%d\n", static_cast<int>(sizeof kTable / sizeof kTable[0])); }
)"}})
            .Merge({"main.cpp"}, {"--inline", "tab.h"})
            .Prints("5\n")
            .Without({"-D", "N=TESTN"}, FaultStage::Compile, "TESTN"),

        // Given with -D, the switch would make the merged header define the functions in every
        // file that includes it: here a program built against the merged library.
        PatternCase("an implementation switch before an include inlines the header")
            .Given({{"hash.h", R"(#ifndef HASH_H
#define HASH_H
unsigned hash3(unsigned x);
#endif
#if defined(HASH_IMPLEMENTATION) && !defined(HASH_DONE)
#define HASH_DONE
unsigned hash3(unsigned x) { return x * 3u; }
#endif
)"},
                    {"lib.h", R"(#ifndef LIB_H
#define LIB_H
#include "hash.h"
unsigned hash_twice(unsigned x);
#endif
)"},
                    {"lib.c", R"(#include "lib.h"
unsigned hash_twice(unsigned x) { return 2u * hash3(x); }
)"},
                    {"hash.c", R"(#define HASH_IMPLEMENTATION
#include "hash.h"
)"},
                    {"app/main.c", R"(#include <stdio.h>
#include "lib.h"
int main(void) {
    printf("%u\n", hash_twice(7u));
    return 0;
}
)"}})
            .Merge({"lib.c", "hash.c"}, {"--inline", "hash.h", "--out-source-ext", "c"})
            .AlsoCompiles({"app/main.c"})
            .OrdinaryFlags({"-I", "."})
            .CompiledWith(kC)
            .Prints("42\n")
            .Without({"-D", "HASH_IMPLEMENTATION=", "--out-source-ext", "c"}, FaultStage::Compile,
                     "multiple definition of"),

        // Built header-only, the header includes the definitions; built compiled, the
        // definitions include the header. Inlined, the definitions file closes no cycle.
        PatternCase("a library built header-only or compiled merges with its definitions inlined")
            .Given({{"include/lib/a.h", R"(#ifndef LIB_A_H
#define LIB_A_H
#ifdef LIB_HEADER_ONLY
#define LIB_API inline
#else
#define LIB_API
#endif
LIB_API int twice(int x);
#ifdef LIB_HEADER_ONLY
#include <lib/a-inl.h>
#endif
#endif
)"},
                    {"include/lib/a-inl.h", R"(#ifndef LIB_A_INL_H
#define LIB_A_INL_H
#ifndef LIB_HEADER_ONLY
#include <lib/a.h>
#endif
LIB_API int twice(int x) { return 2 * x; }
#endif
)"},
                    {"src/a.cpp", R"(#include <lib/a-inl.h>
)"},
                    {"src/main.cpp", R"(#include <cstdio>
#include <lib/a.h>
int main() { std::printf("%d\n", twice(21)); }
)"}})
            .Merge({"src/a.cpp", "src/main.cpp"},
                   {"--angle-includes", "--inline", "a-inl.h", "-I", "include"})
            .SuggestedFrom({"-I", "include"})
            .OrdinaryFlags({"-I", "include"})
            .Prints("42\n")
            .Without({"--angle-includes", "-I", "include"}, FaultStage::Merge,
                     "Fail! Header include cycle!"),

        // Nothing but the compiler shows the need: the source's own type is what the header
        // uses, and a source's code is no header code the moved header could be checked for.
        PatternCase("a header that a source includes after declaring its type expands there")
            .Given({{"use.h", R"(#pragma once
inline int twice(Point p) { return 2 * p.x; }
)"},
                    {"main.cpp", R"(#include <cstdio>
struct Point {
    int x;
};
#include "use.h"
int main() { std::printf("%d\n", twice(Point{21})); }
)"}})
            .Merge({"main.cpp"}, {"--inline", "use.h"})
            .Prints("42\n")
            .Without({}, FaultStage::Compile, "was not declared in this scope"),

        // tab.cpp is no translation unit of its own: it fills an array of the type look.cpp
        // declares above its include line.
        PatternCase("a source included after the type it uses expands where it stands")
            .Given({{"look.h", "#pragma once\nint look(int key);\n"},
                    {"tab.cpp", R"(static const entry table[] = {{1, 10}, {3, 30}};
)"},
                    {"look.cpp", R"(#include "look.h"
struct entry {
    int key;
    int value;
};
#include "tab.cpp"
int look(int key) {
    for (const entry& e : table) {
        if (e.key == key) {
            return e.value;
        }
    }
    return -1;
}
)"},
                    {"main.cpp", R"(#include <cstdio>
#include "look.h"
int main() { std::printf("%d %d\n", look(3), look(2)); }
)"}})
            .Merge({"main.cpp", "look.cpp"}, {"--inline", "tab.cpp"})
            .Prints("30 -1\n")
            .Without({}, FaultStage::Compile, "was not declared in this scope"),

        // A C header wrapped in a namespace by one header and included at file level by a
        // source: inlined, its guard would leave the source without its type. Merged above,
        // the namespace's unqualified use finds it at file level.
        PatternCase("a guarded header included inside a namespace and at file level stays merged")
            .Given({{"tally.h", R"(#ifndef TALLY_H
#define TALLY_H
typedef struct { int total; } tally;
#endif
)"},
                    {"wrap.h", R"(#pragma once
namespace w {
extern "C" {
#include "tally.h"
}
struct counter {
    tally t{0};
    void add(int n) { t.total += n; }
};
}  // namespace w
)"},
                    {"twice.h", "#pragma once\nint twice(int n);\n"},
                    {"twice.cpp", R"(#include "tally.h"
#include "twice.h"
int twice(int n) {
    tally t{n};
    return 2 * t.total;
}
)"},
                    {"main.cpp", R"(#include <cstdio>
#include "twice.h"
#include "wrap.h"
int main() {
    w::counter c;
    c.add(3);
    std::printf("%d %d\n", c.t.total, twice(4));
}
)"}})
            .Merge({"main.cpp", "twice.cpp"}, {})
            .Prints("3 8\n")
            .Without({"--inline", "tally.h"}, FaultStage::Compile,
                     "was not declared in this scope"),

        // hc.c takes only the common definitions of base.c; merged apart, base.c must come
        // first so that its guard macro is set before hc.c asks for it.
        PatternCase("a source that includes another source for its common definitions merges "
                    "after it")
            .Given({{"base.h", R"(#ifndef BASE_H
#define BASE_H
int base_hash(int x);
#endif
)"},
                    {"hc.h", R"(#ifndef HC_H
#define HC_H
int hc_hash(int x);
#endif
)"},
                    {"base.c", R"(#define BASE_SRC_INCLUDED 1
#include "base.h"
typedef unsigned int U32;
static inline U32 base_mix(U32 x) { return x * 2654435761u; }
#ifndef BASE_COMMONDEFS_ONLY
int base_hash(int x) { return (int)(base_mix((U32)x) >> 28); }
#endif
)"},
                    {"hc.c", R"(#define BASE_COMMONDEFS_ONLY
#ifndef BASE_SRC_INCLUDED
#include "base.c"
#endif
#include "hc.h"
int hc_hash(int x) {
    const U32 mixed = base_mix((U32)x + 1u);
    return (int)(mixed >> 28);
}
)"},
                    {"main.c", R"(#include <stdio.h>
#include "base.h"
#include "hc.h"
int main(void) {
    printf("%d %d\n", base_hash(7), hc_hash(7));
    return 0;
}
)"}})
            .Merge({"main.c", "base.c", "hc.c"}, {"--out-source-ext", "c"})
            .ReorderedFrom({"main.c", "hc.c", "base.c"}, "name base.c before hc.c in --in")
            .CompiledWith(kC)
            .Prints("5 15\n")
            .Without({"--out-source-ext", "c"}, FaultStage::Compile, "unknown type name"),

        // Both sources define skip_ws for themselves, utils.c's own header declares it for
        // its inline code, and a struct member and a label share its name; value_of is
        // file-local in utils.c only, core.c's keeps its external name.
        PatternCase("file-local names two sources define are renamed per source with isolate")
            .Given({{"lib/lib.h", R"(#ifndef LIB_H
#define LIB_H
int json_count(const char* text);
int json_first(const char* text);
#endif
)"},
                    {"lib/utils_inl.h", R"(#ifndef UTILS_INL_H
#define UTILS_INL_H
static int skip_ws(const char* text);
static inline char first_char(const char* text) { return text[skip_ws(text)]; }
#endif
)"},
                    {"lib/utils.c", R"(#include "lib.h"
#include "utils_inl.h"
struct cursor {
    const char* at;
    int skip_ws;
};
static int skip_ws(const char* text) {
    int n = 0;
    while (text[n] == ' ') {
        ++n;
    }
    return n;
}
static int value_of(char c) { return c - '0'; }
int json_first(const char* text) {
    struct cursor cur = {text, 0};
    if (text[0] != ' ') {
        goto skip_ws;
    }
    cur.skip_ws = skip_ws(cur.at);
skip_ws:
    return value_of(first_char(text)) + cur.skip_ws;
}
)"},
                    {"lib/core.c", R"(#include "lib.h"
static int skip_ws(const char* text) {
    int n = 0;
    while (text[n] == ' ' || text[n] == ',') {
        ++n;
    }
    return n;
}
int value_of(char c) { return c == ']' ? 0 : 1; }
int json_count(const char* text) {
    int count = 0;
    for (int at = skip_ws(text); text[at] != '\0'; at += 1 + skip_ws(text + at + 1)) {
        count += value_of(text[at]);
    }
    return count;
}
)"},
                    {"app/main.c", R"(#include <stdio.h>
#include "lib.h"
int main(void) {
    printf("%d %d\n", json_count("1, 2, 3]"), json_first("  7"));
    return 0;
}
)"}})
            .AlsoNames({"lib/lib.h"})
            .Merge({"lib/utils.c", "lib/core.c"}, {"--out-source-ext", "c", "--isolate"})
            .AlsoCompiles({"app/main.c"})
            .OrdinaryFlags({"-I", "lib"})
            .CompiledWith(kC)
            .Prints("3 9\n")
            .Without({"--out-source-ext", "c"}, FaultStage::Compile, "redefinition of"),

        // C++ keeps its file-local types, constants and functions in unnamed namespaces; a
        // function-like macro passes one on by name.
        PatternCase("names in two sources' unnamed namespaces are renamed per source with isolate")
            .Given({{"lib/lib.h", R"(#pragma once
int area();
int perimeter();
)"},
                    {"lib/area.cpp", R"(#include "lib.h"
namespace {
struct Shape {
    int w, h;
};
constexpr int kScale = 2;
int measure(const Shape& s) { return s.w * s.h; }
}  // namespace
#define APPLY(f, s) f(s)
int area() { return APPLY(measure, (Shape{3, 4})) * kScale; }
)"},
                    {"lib/perimeter.cpp", R"(#include "lib.h"
namespace {
struct Shape {
    int side;
};
constexpr int kScale = 1;
int measure(const Shape& s) { return 4 * s.side; }
}  // namespace
int perimeter() { return measure(Shape{5}) * kScale; }
)"},
                    {"app/main.cpp", R"(#include <cstdio>
#include "lib.h"
int main() { std::printf("%d %d\n", area(), perimeter()); }
)"}})
            .AlsoNames({"lib/lib.h"})
            .Merge({"lib/area.cpp", "lib/perimeter.cpp"}, {"--isolate"})
            .AlsoCompiles({"app/main.cpp"})
            .OrdinaryFlags({"-I", "lib"})
            .Prints("24 20\n")
            .Without({}, FaultStage::Compile, "redefinition of"),

        // deflate.c's own macros would rename inflate.c's locals.
        PatternCase("a source's own macros end with its block with isolate")
            .Given({{"lib/lib.h", R"(#ifndef LIB_H
#define LIB_H
int deflate_bits(void);
int inflate_bits(void);
#endif
)"},
                    {"lib/deflate.c", R"(#include "lib.h"
#define local static
#define MAX_BITS 15
local int window_bits(void) { return MAX_BITS; }
int deflate_bits(void) { return window_bits(); }
)"},
                    {"lib/inflate.c", R"(#include "lib.h"
int inflate_bits(void) {
    int local = 9;
    int MAX_BITS = 3;
    return local + MAX_BITS;
}
)"},
                    {"app/main.c", R"(#include <stdio.h>
#include "lib.h"
int main(void) {
    printf("%d %d\n", deflate_bits(), inflate_bits());
    return 0;
}
)"}})
            .AlsoNames({"lib/lib.h"})
            .Merge({"lib/deflate.c", "lib/inflate.c"}, {"--out-source-ext", "c", "--isolate"})
            .AlsoCompiles({"app/main.c"})
            .OrdinaryFlags({"-I", "lib"})
            .CompiledWith(kC)
            .Prints("15 12\n")
            .Without({"--out-source-ext", "c"}, FaultStage::Compile, "expected identifier"),

        // Above every source, g.h's COPY turns i.h's enumerator into 1; placed before g.c,
        // after i.c, it reaches only the source that includes it.
        PatternCase("a private header stands before its first source with isolate")
            .Given({{"g.h", R"(#ifndef G_H
#define G_H
#define COPY 1
#endif
)"},
                    {"i.h", R"(#ifndef I_H
#define I_H
typedef enum { HEAD = 10, COPY, DONE } mode;
#endif
)"},
                    {"g.c", R"(#include "g.h"
int g_value(void) { return COPY; }
)"},
                    {"i.c", R"(#include "i.h"
int i_value(void) {
    mode m = COPY;
    return (int)m;
}
)"},
                    {"main.c", R"(#include <stdio.h>
int g_value(void);
int i_value(void);
int main(void) {
    printf("%d %d\n", g_value(), i_value());
    return 0;
}
)"}})
            .Merge({"i.c", "g.c", "main.c"}, {"--out-source-ext", "c", "--isolate"})
            .CompiledWith(kC)
            .Prints("1 11\n")
            .Without({"--private-headers", "--out-source-ext", "c"}, FaultStage::Output,
                     "1 1\n"),

        // Two sources' static helpers clash; --isolate would keep every header out of the
        // merged header unless the public one, under the -I folder, is named in --in.
        PatternCase("isolate keeps the headers under the include folder public")
            .Given({{"include/lib.h", R"(#ifndef LIB_H
#define LIB_H
int lib_sum(void);
int lib_product(void);
#endif
)"},
                    {"src/sum.c", R"(#include "lib.h"
static int pick(void) { return 3; }
int lib_sum(void) { return pick() + 4; }
)"},
                    {"src/product.c", R"(#include "lib.h"
static int pick(void) { return 5; }
int lib_product(void) { return pick() * 4; }
)"},
                    {"app/main.c", R"(#include <stdio.h>
#include "lib.h"
int main(void) {
    printf("%d %d\n", lib_sum(), lib_product());
    return 0;
}
)"}})
            .AlsoNames({"include/lib.h"})
            .HeadersSuggested()
            .Merge({"src/sum.c", "src/product.c"},
                   {"-I", "include", "--out-source-ext", "c", "--isolate"})
            .SuggestedFrom({"-I", "include"})
            .AlsoCompiles({"app/main.c"})
            .OrdinaryFlags({"-I", "include"})
            .CompiledWith(kC)
            .Prints("7 20\n")
            .Without({"-I", "include", "--out-source-ext", "c"}, FaultStage::Compile,
                     "redefinition of"),

        // The build finds ext/base.h from lib/ext/inner.h through -I lib, not beside it.
        PatternCase("an include that names a file under a folder above the includer adds that "
                    "folder")
            .Given({{"lib/ext/inner.h", R"(#ifndef INNER_H
#define INNER_H
#include "ext/base.h"
static inline int inner_twice(void) { return 2 * BASE_VALUE; }
#endif
)"},
                    {"lib/ext/base.h", R"(#ifndef BASE_H
#define BASE_H
#define BASE_VALUE 21
#endif
)"},
                    {"lib/core.c", R"(#include "ext/inner.h"
int core_value(void) { return inner_twice(); }
)"},
                    {"main.c", R"(#include <stdio.h>
int core_value(void);
int main(void) {
    printf("%d\n", core_value());
    return 0;
}
)"}})
            .Merge({"lib/core.c", "main.c"}, {"-I", "lib", "--out-source-ext", "c"})
            .OrdinaryFlags({"-I", "lib"})
            .CompiledWith(kC)
            .Prints("42\n")
            .Without({"--out-source-ext", "c"}, FaultStage::Compile, "BASE_VALUE"),

        // mix.h's G stands above every source; hash.c's own G replaces it and is undefined
        // after use, so round.c calls a function G that nothing defines. A shared library
        // links that; a program does not. Isolated, mix.h stands right before round.c.
        PatternCase("a header macro that another source undefines stays with its source")
            .Given({{"mix.h", R"(#ifndef MIX_H
#define MIX_H
#define G(a) ((a) * 3)
#endif
)"},
                    {"hash.c", R"(#define G(a, b) ((a) + (b))
int hash_pair(int a, int b) { return G(a, b); }
#undef G
)"},
                    {"round.c", R"(#include "mix.h"
int round_value(int a) { return G(a); }
)"},
                    {"main.c", R"(#include <stdio.h>
int hash_pair(int a, int b);
int round_value(int a);
int main(void) {
    printf("%d %d\n", hash_pair(2, 3), round_value(4));
    return 0;
}
)"}})
            .Merge({"hash.c", "round.c", "main.c"}, {"--out-source-ext", "c", "--isolate"})
            .CompiledWith(kC)
            .Prints("5 12\n")
            .Without({"--out-source-ext", "c"}, FaultStage::Compile,
                     "implicit declaration of function"),

        // The build compiles with -I lib, so <tok.h> is the library's own header.
        PatternCase("an angle include of a header beside its includer adds that folder")
            .Given({{"lib/tok.h", R"(#ifndef TOK_H
#define TOK_H
static inline int tok_count(const char *text) {
    int n = 0;
    for (; *text; ++text) n += *text == ' ';
    return n + 1;
}
#endif
)"},
                    {"lib/parse.c", R"(#include <tok.h>
int parse_words(const char *text) { return tok_count(text); }
)"},
                    {"main.c", R"(#include <stdio.h>
int parse_words(const char *text);
int main(void) {
    printf("%d\n", parse_words("one two three"));
    return 0;
}
)"}})
            .Merge({"lib/parse.c", "main.c"},
                   {"-I", "lib", "--angle-includes", "--out-source-ext", "c"})
            .OrdinaryFlags({"-I", "lib"})
            .CompiledWith(kC)
            .Prints("3\n")
            .Without({"--out-source-ext", "c"}, FaultStage::Compile, "tok.h"),

        // pick clashes; NS only looks like a name that table.c defines twice, once static
        // and once external: renamed, it would redefine table.c's own macro.
        PatternCase("a name one source defines both file-locally and externally is no clash")
            .Given({{"table.c", R"(#define NS(x) x##_wide
static const int NS(table)[] = {4, 5, 6};
int NS(lookup)(int at) { return NS(table)[at]; }
#undef NS
static int pick(void) { return 1; }
int table_pick(void) { return lookup_wide(pick()); }
)"},
                    {"other.c", R"(static int pick(void) { return 2; }
int other_pick(void) { return pick(); }
)"},
                    {"main.c", R"(#include <stdio.h>
int table_pick(void);
int other_pick(void);
int main(void) {
    printf("%d %d\n", table_pick(), other_pick());
    return 0;
}
)"}})
            .Merge({"table.c", "other.c", "main.c"}, {"--out-source-ext", "c", "--isolate"})
            .CompiledWith(kC)
            .Prints("5 2\n")
            .Without({"--out-source-ext", "c"}, FaultStage::Compile, "redefinition of"),

        // Only exact recognition reads the indented include; the header it reaches finds
        // base.h through the build's -I lib.
        PatternCase("a folder above is found for a header that exact includes bring in")
            .Given({{"lib/base.h", R"(#ifndef BASE_H
#define BASE_H
#define BASE_STEP 5
#endif
)"},
                    {"lib/mod/extra.h", R"(#ifndef EXTRA_H
#define EXTRA_H
#include "base.h"
static inline int extra_step(void) { return BASE_STEP + 1; }
#endif
)"},
                    {"lib/core.c", R"(#ifndef NO_EXTRA
#  include "mod/extra.h"
#endif
int core_step(void) { return extra_step(); }
)"},
                    {"main.c", R"(#include <stdio.h>
int core_step(void);
int main(void) {
    printf("%d\n", core_step());
    return 0;
}
)"}})
            .Merge({"lib/core.c", "main.c"},
                   {"--exact-includes", "-I", "lib", "--out-source-ext", "c"})
            .OrdinaryFlags({"-I", "lib"})
            .CompiledWith(kC)
            .Prints("6\n")
            .Without({"--out-source-ext", "c"}, FaultStage::Compile, "mod/extra.h"),

        // A source that is no input, included twice with other macros each time: a template
        // for two sets of functions. Merged as a block of its own it would stand once.
        PatternCase("a source included twice as a template keeps its text at each include")
            .Given({{"scale.c", R"(int PREFIX(scale)(int x) { return x * FACTOR; }
)"},
                    {"lib.c", R"(#define PREFIX(name) small_##name
#define FACTOR 2
#include "scale.c"
#undef PREFIX
#undef FACTOR
#define PREFIX(name) big_##name
#define FACTOR 10
#include "scale.c"
)"},
                    {"main.c", R"(#include <stdio.h>
int small_scale(int x);
int big_scale(int x);
int main(void) {
    printf("%d %d\n", small_scale(3), big_scale(3));
    return 0;
}
)"}})
            .Merge({"lib.c", "main.c"}, {"--inline", "scale.c", "--out-source-ext", "c"})
            .CompiledWith(kC)
            .Prints("6 30\n")
            .Without({"--out-source-ext", "c"}, FaultStage::Compile, "small_scale"),

        // The header of another platform stops the compiler at its first line; behind it, a
        // source's own macro renames the next source's parameter. Both need an option.
        PatternCase("an error behind a missing platform header is found once it is passed")
            .Given({{"lib.c", R"(#ifdef _WIN32
#include "winonly.h"
#endif
struct counter { int n; };
static struct counter first = {3};
static struct counter *state = &first;
#define count (state->n)
int lib_count(void) { return count; }
)"},
                    {"winonly.h", R"(#include <windows.h>
#define LIB_EXPORT __declspec(dllexport)
)"},
                    {"more.c", R"(int more_count(int count) { return count + 1; }
)"},
                    {"main.c", R"(#include <stdio.h>
int lib_count(void);
int more_count(int count);
int main(void) {
    printf("%d %d\n", lib_count(), more_count(4));
    return 0;
}
)"}})
            .Merge({"lib.c", "more.c", "main.c"},
                   {"--out-source-ext", "c", "--inline", "winonly.h", "--isolate"})
            .CompiledWith(kC)
            .Prints("3 5\n")
            .Without({"--out-source-ext", "c"}, FaultStage::Compile, "windows.h"),
    };
}

class RealPatterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(RealPatterns, MergedPairPrintsWhatTheOrdinaryBuildPrints) {
    const PatternCase& c = GetParam();
    const e2e::TempDir tree;
    const e2e::TempDir pair;
    e2e::WriteTree(tree.Path(), c.tree);

    const MergedBuild merged = BuildMerged(c, c.options, c.inputs, tree, pair);

    const RunResult ordinaryCompile =
        Compile(c, c.ordinaryFlags, Concat(c.inputs, c.consumers), tree.Path());
    ASSERT_TRUE(Succeeded(ordinaryCompile))
        << "the fixture itself does not build: " << Report(ordinaryCompile);
    const RunResult ordinary = e2e::RunProgram(tree.Join("program"), {}, tree.Path());
    ASSERT_TRUE(Succeeded(ordinary)) << Report(ordinary);
    EXPECT_EQ(ordinary.out, c.output) << "the fixture's own output";

    EXPECT_EQ(merged.merge.out, "");
    EXPECT_EQ(merged.merge.err, c.complaint);
    ASSERT_TRUE(Succeeded(merged.merge)) << "merge: " << Report(merged.merge);
    ASSERT_TRUE(merged.compile && Succeeded(*merged.compile))
        << "the merged pair does not compile alone: " << Report(*merged.compile)
        << "\nmerged header:\n"
        << e2e::ReadBytes(pair.Join(std::string(kOutBase) + ".h")).value_or("(none)")
        << "\nmerged source:\n"
        << e2e::ReadBytes(pair.Join(MergedSourceName(c.options))).value_or("(none)");
    ASSERT_TRUE(merged.program && Succeeded(*merged.program)) << Report(*merged.program);
    EXPECT_EQ(merged.program->out, ordinary.out);
}

TEST_P(RealPatterns, WithoutItsOptionsTheMergeShowsTheFault) {
    const PatternCase& c = GetParam();
    const e2e::TempDir tree;
    const e2e::TempDir pair;
    e2e::WriteTree(tree.Path(), c.tree);

    const MergedBuild merged = BuildMerged(c, c.fault.options, c.GivenInputs(), tree, pair);

    switch (c.fault.stage) {
        case FaultStage::Merge:
            ASSERT_TRUE(merged.merge.exited) << Report(merged.merge);
            EXPECT_NE(merged.merge.status, 0);
            EXPECT_NE(merged.merge.err.find(c.fault.symptom), std::string::npos)
                << Report(merged.merge);
            break;
        case FaultStage::Compile:
            ASSERT_TRUE(Succeeded(merged.merge)) << Report(merged.merge);
            ASSERT_TRUE(merged.compile.has_value());
            EXPECT_FALSE(Succeeded(*merged.compile));
            EXPECT_NE(merged.compile->err.find(c.fault.symptom), std::string::npos)
                << Report(*merged.compile);
            break;
        case FaultStage::Output:
            ASSERT_TRUE(merged.program && Succeeded(*merged.program))
                << Report(merged.compile ? *merged.compile : merged.merge);
            EXPECT_EQ(merged.program->out, c.fault.symptom);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Patterns, RealPatterns, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PatternCase>& info) {
                             return e2e::TestNameOf(info.param.name);
                         });

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// The pattern's options less those given to --suggest.
std::vector<std::string> ExpectedSuggestion(const PatternCase& c) {
    std::vector<std::string> expected = c.options;
    const auto given =
        std::search(expected.begin(), expected.end(), c.suggestFrom.begin(), c.suggestFrom.end());
    if (!c.suggestFrom.empty() && given != expected.end()) {
        expected.erase(given, given + static_cast<std::ptrdiff_t>(c.suggestFrom.size()));
    }
    return expected;
}

std::vector<PatternCase> SuggestedCases() {
    std::vector<PatternCase> cases;
    for (PatternCase& c : Cases()) {
        if (c.suggested) {
            cases.push_back(std::move(c));
        }
    }
    return cases;
}

class SuggestedPatterns : public ::testing::TestWithParam<PatternCase> {};

// The suggestion lines end with their option; the last line is the command line: the given
// arguments, then the suggested options.
TEST_P(SuggestedPatterns, SuggestNamesThePatternsOptionsAndItsCommandLineBuildsThePair) {
    const PatternCase& c = GetParam();
    const e2e::TempDir tree;
    const e2e::TempDir pair;
    e2e::WriteTree(tree.Path(), c.tree);

    const std::vector<std::string> front =
        Concat({"-q", "-o", pair.Join(kOutBase)}, c.suggestFrom);
    // The headers the library names as its public API come first, as in the merge.
    const std::vector<std::string> named = Concat({"-i"}, c.headerInputs);
    const std::vector<std::string> given = Concat(front, Concat(named, c.inputs));
    // Headers that --suggest finds itself are not given to it.
    const std::vector<std::string> namedForSuggest =
        c.headersSuggested ? std::vector<std::string>{"-i"} : named;
    const RunResult suggest = e2e::RunProgram(
        TWOFOLD_BINARY,
        Concat(Concat(front, Concat(namedForSuggest, c.GivenInputs())), {"--suggest"}),
        tree.Path());
    ASSERT_TRUE(Succeeded(suggest)) << Report(suggest);
    EXPECT_EQ(suggest.err, "");
    std::vector<std::string> lines = Words(suggest.out);
    lines.clear();
    std::size_t start = 0;
    while (start < suggest.out.size()) {
        const std::size_t end = suggest.out.find('\n', start);
        lines.push_back(suggest.out.substr(start, end - start));
        start = end == std::string::npos ? suggest.out.size() : end + 1;
    }
    ASSERT_FALSE(lines.empty());
    const std::vector<std::string> expected = ExpectedSuggestion(c);
    // The inputs to name first, then the options, each in the order printed.
    std::string reordered;
    std::string suggested;
    for (std::size_t line = 0; line + 1 < lines.size(); ++line) {
        const std::size_t colon = lines[line].rfind(": ");
        ASSERT_NE(colon, std::string::npos) << lines[line];
        const std::string option = lines[line].substr(colon + 2);
        std::string& kind = option.rfind("name ", 0) == 0 ? reordered : suggested;
        kind += (kind.empty() ? "" : " ") + option;
    }
    std::string wantedOrder = c.reorder;
    if (c.headersSuggested) {
        for (const std::string& header : c.headerInputs) {
            wantedOrder += (wantedOrder.empty() ? "" : " ") + std::string("name ") + header +
                           " before " + c.inputs.front() + " in --in";
        }
    }
    std::string wanted;
    for (const std::string& option : expected) {
        wanted += (wanted.empty() ? "" : " ") + option;
    }
    EXPECT_EQ(reordered, wantedOrder) << suggest.out;
    EXPECT_EQ(suggested, wanted) << suggest.out;
    const std::vector<std::string> command = Words(lines.back());
    ASSERT_EQ(command.front(), "twofold") << lines.back();
    EXPECT_EQ(std::vector<std::string>(command.begin() + 1, command.end()), Concat(given, expected))
        << lines.back();

    const std::vector<std::string> suggestedRun(command.begin() + 1, command.end());
    const MergedBuild merged = BuildAfterMerge(
        c, e2e::RunProgram(TWOFOLD_BINARY, suggestedRun, tree.Path()), suggestedRun, tree, pair);
    ASSERT_TRUE(Succeeded(merged.merge)) << "merge: " << Report(merged.merge);
    ASSERT_TRUE(merged.compile && Succeeded(*merged.compile))
        << "the merged pair does not compile alone: " << Report(*merged.compile);
    ASSERT_TRUE(merged.program && Succeeded(*merged.program)) << Report(*merged.program);
    EXPECT_EQ(merged.program->out, c.output);
}

INSTANTIATE_TEST_SUITE_P(Patterns, SuggestedPatterns, ::testing::ValuesIn(SuggestedCases()),
                         [](const ::testing::TestParamInfo<PatternCase>& info) {
                             return e2e::TestNameOf(info.param.name);
                         });

}  // namespace

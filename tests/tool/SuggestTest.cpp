// --suggest: the analyses that end in a problem line, and the check of its answer with a
// compiler. A fake compiler (a shell script the case writes) answers by the merged text
// alone, so the reading of its errors and the trials pin down exactly; the patterns that real
// compilers check are in RealPatternsTest.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ToolCase.h"
#include "support/ToolRun.h"

namespace {

using namespace e2e;

// Fails while use.h stands in the merged header: its use of Point must stay below wrap.h's
// declaration.
constexpr char kFailsWhileUseIsInHeader[] =
    R"(for arg; do case "$arg" in *merged.cpp) source="$arg";; esac; done
if grep -q USE_MARK "${source%.cpp}.h"; then
  echo "In file included from use.h:1:" >&2
  echo "use.h:2:17: error: 'Point' was not declared in this scope" >&2
  echo "use.h:2:24: error: 'p' was not declared in this scope" >&2
  exit 1
fi
)";

const std::vector<FixtureFile> kWrapTree = {
    {"main.cpp", "#include \"wrap.h\"\nint main() { return twice(Point{2}) - 4; }\n"},
    {"wrap.h", "#pragma once\nstruct Point { int x; };\n#include \"use.h\"\n"},
    {"use.h", "// USE_MARK\ninline int twice(Point p) { return 2 * p.x; }\n"},
    {"fake.sh", kFailsWhileUseIsInHeader}};

std::vector<ToolCase> Cases() {
    std::vector<FixtureFile> alwaysFails = kWrapTree;
    alwaysFails.back() = {"fake.sh", "echo 'use.h:2:1: error: broken beyond repair' >&2\nexit 1\n"};
    std::vector<FixtureFile> linkFails = kWrapTree;
    linkFails.back() = {
        "fake.sh",
        "echo \"/usr/bin/ld: /tmp/x/use.o: in function \\`twice':\" >&2\n"
        "echo \"use.cpp:(.text+0x0): multiple definition of \\`twice'; /tmp/x/merged.o:"
        "(.text+0x0): first defined here\" >&2\n"
        "echo 'collect2: error: ld returned 1 exit status' >&2\nexit 1\n"};
    return {
        ToolCase("suggest keeps an option that makes the merged pair compile and says what it "
                 "tried")
            .Given(kWrapTree)
            .Run({"--suggest", "-i", "main.cpp", "--compiler", "sh fake.sh"})
            .Prints("wrap.h:3: includes use.h after declaring Point, which use.h uses: --inline "
                    "use.h\n"
                    "use.h:2: the merged pair fails with \"'Point' was not declared in this "
                    "scope\": --inline wrap.h\n"
                    "twofold -i main.cpp --compiler 'sh fake.sh' --inline use.h --inline wrap.h\n")
            .Complains("twofold: trial 1 of 12: --inline wrap.h: compiles and links\n")
            .WritesNothing(),

        ToolCase("suggest ends with status 1 at the compiler's first error when no option mends "
                 "it")
            .Given(alwaysFails)
            .Run({"--suggest", "-i", "main.cpp", "--compiler", "sh fake.sh"})
            .Prints("wrap.h:3: includes use.h after declaring Point, which use.h uses: --inline "
                    "use.h\n"
                    "use.h:2: the merged pair does not compile: broken beyond repair: no option "
                    "handles this\n"
                    "twofold -i main.cpp --compiler 'sh fake.sh' --inline use.h\n")
            .Complains("twofold: trial 1 of 12: --inline wrap.h: fails at use.h:2: broken beyond "
                       "repair\n"
                       "twofold: trial 2 of 12: --inline use.h wrap.h: fails at use.h:2: broken "
                       "beyond repair\n")
            .Exits(1)
            .WritesNothing(),

        ToolCase("suggest names a definition made twice that the link finds")
            .Given(linkFails)
            .Run({"-q", "--suggest", "-i", "main.cpp", "--compiler", "sh fake.sh"})
            .Prints("wrap.h:3: includes use.h after declaring Point, which use.h uses: --inline "
                    "use.h\n"
                    "twofold: the merged pair does not link: multiple definition of `twice': no "
                    "option handles this\n"
                    "twofold -q -i main.cpp --compiler 'sh fake.sh' --inline use.h\n")
            .Exits(1)
            .WritesNothing(),

        ToolCase("suggest without a compiler says so in one line and only loads")
            .Given(kWrapTree)
            .Run({"-q", "--suggest", "-i", "main.cpp", "--compiler", "./no-such-compiler -O2"})
            .Prints("wrap.h:3: includes use.h after declaring Point, which use.h uses: --inline "
                    "use.h\n"
                    "twofold -q -i main.cpp --compiler './no-such-compiler -O2' --inline use.h\n")
            .Complains("twofold: warning: no compiler \"./no-such-compiler\" found; the "
                       "suggested command line is not compiled\n")
            .WritesNothing(),

        ToolCase("suggest with no-compile only loads and orders")
            .Given(alwaysFails)
            .Run({"-q", "--suggest", "--no-compile", "-i", "main.cpp", "--compiler", "sh fake.sh"})
            .Prints("wrap.h:3: includes use.h after declaring Point, which use.h uses: --inline "
                    "use.h\n"
                    "twofold -q --no-compile -i main.cpp --compiler 'sh fake.sh' --inline use.h\n")
            .WritesNothing(),
    };
}

const std::vector<FixtureFile> kMacroNamedLikeEnumerator = {
    {"g.h", "#ifndef G_H\n#define G_H\n#define COPY 1\nint g(int m);\n#endif\n"},
    {"i.h",
     "#ifndef I_H\n#define I_H\ntypedef enum {\n    HEAD = 10,\n    COPY,\n"
     "    DONE\n} mode;\nint i(mode m);\n#endif\n"},
    {"k.h",
     "#ifndef K_H\n#define K_H\n#ifdef COPY\nenum { COPY_TOO = 2 };\n"
     "#endif\nenum { COPY_NOT };\n#endif\n"},
    {"w.h", "#ifndef W_H\n#define W_H\n#ifdef _WIN32\nenum { COPY };\n#endif\n#endif\n"},
    {"g.cpp", "#include \"g.h\"\nint g(int m) { return m == COPY; }\n"},
    {"i.cpp",
     "#include \"i.h\"\n#include \"k.h\"\n#include \"w.h\"\n"
     "int i(mode m) { return m == COPY; }\n"}};

// pub.h declares state_t; state.h, merged after it, renames the name to its own alias. Both are
// public, so --isolate cannot keep them apart.
const std::vector<FixtureFile> kRenamedBelowDeclaration = {
    {"pub.h", "#ifndef PUB_H\n#define PUB_H\ntypedef struct state_s state_t;\n"
              "state_t *make(void);\n#endif\n"},
    {"state.h", "#ifndef STATE_H\n#define STATE_H\n#define state_t state_internal\n"
                "typedef struct state_s state_internal;\n#endif\n"},
    {"a.c", "#include \"pub.h\"\n#include \"state.h\"\nstruct state_s { int n; };\n"
            "state_t *make(void) { return 0; }\n"},
    {"b.c", "#include \"pub.h\"\nint b(void) { return make() == 0; }\n"},
    {"c.c", "#include \"pub.h\"\nint c(state_t *s) { return s == make(); }\n"}};

// Clashes between sources that --isolate handles, and problems that no option handles yet,
// each with the places that show it.
std::vector<ToolCase> ProblemCases() {
    return {
        // --isolate renames each source's copy; the two platform copies of sleep_ms, never
        // compiled together, are renamed too, which does no harm.
        ToolCase("suggest isolates the sources when two define the same file-local name")
            .Given(
                {{"a.c",
                  "static int helper(void) { return 1; }\nint a(void) { return helper(); }\n"},
                 {"b.c",
                  "#include <stdio.h>\n\nstatic int helper(void)\n{\n    return 2;\n}\n"
                  "int b(void) { return helper(); }\n"},
                 {"c.c", "static int helper;\n"},
                 {"win.c", "#ifdef _WIN32\nstatic int sleep_ms(int ms) { return ms; }\n#endif\n"},
                 {"posix.c",
                  "#ifndef _WIN32\nstatic int sleep_ms(int ms) { return ms; }\n#endif\n"}})
            .Run({"-q", "--suggest", "-i", "a.c", "b.c", "c.c", "win.c", "posix.c"})
            .Prints("a.c: every source is a C source: --out-source-ext c\n"
                    "a.c:1: defines the file-local name helper, which another source defines "
                    "too: --isolate\n"
                    "twofold -q -i a.c b.c c.c win.c posix.c --out-source-ext c --isolate\n")
            .WritesNothing(),

        // In one order the merge fails to compile; in the other COPY silently becomes 1. k.h
        // tests the macro, and declares the name only on another platform. With both headers
        // private, --isolate places g.h before g.cpp, and i.cpp must come first.
        ToolCase("suggest isolates a private header's macro that another header's enumerator "
                 "is named like")
            .Given(kMacroNamedLikeEnumerator)
            .Run({"-q", "--suggest", "--no-compile", "-i", "g.cpp", "i.cpp"})
            .Prints("g.h:3: defines COPY, a name that i.h declares and i.cpp sees without "
                    "reaching g.h: --isolate\n"
                    "i.cpp: sees a name that COPY of g.h renames, and g.cpp brings that header in "
                    "before it: name i.cpp before g.cpp in --in\n"
                    "twofold -q --no-compile -i i.cpp g.cpp --isolate\n")
            .WritesNothing(),

        // Named with --in, g.h is public: it stays in the merged header, above i.h.
        ToolCase("suggest names both places of a public header's macro that another header's "
                 "enumerator is named like")
            .Given(kMacroNamedLikeEnumerator)
            .Run({"-q", "--suggest", "--no-compile", "-i", "g.h", "g.cpp", "i.cpp"})
            .Prints("g.h:3: defines COPY, a name that i.h:5 declares without reaching g.h: no "
                    "option handles this\n"
                    "twofold -q --no-compile -i g.h g.cpp i.cpp\n")
            .Exits(1)
            .WritesNothing(),

        // state.h renames state_t after pub.h declared it, for the sources that include it;
        // only a source that uses the name without state.h would meet the rename.
        ToolCase("suggest lets a macro rename a name declared above it that only its users use")
            .Given(kRenamedBelowDeclaration)
            .Run({"-q", "--suggest", "--no-compile", "-i", "pub.h", "state.h", "a.c", "b.c"})
            .Prints("a.c: every source is a C source: --out-source-ext c\n"
                    "twofold -q --no-compile -i pub.h state.h a.c b.c --out-source-ext c\n")
            .WritesNothing(),
        ToolCase("suggest names a macro that renames a use in a source that does not reach it")
            .Given(kRenamedBelowDeclaration)
            .Run({"-q", "--suggest", "--no-compile", "-i", "pub.h", "state.h", "a.c", "b.c", "c.c"})
            .Prints("a.c: every source is a C source: --out-source-ext c\n"
                    "state.h:3: defines state_t, a name that pub.h:3 declares without reaching "
                    "state.h: no option handles this\n"
                    "twofold -q --no-compile -i pub.h state.h a.c b.c c.c --out-source-ext c\n")
            .Exits(1)
            .WritesNothing(),

        // Following <lib/b.h> closes a cycle that no include under a condition could open.
        ToolCase("suggest names angle includes that close a cycle with its include lines")
            .Given({{"include/lib/a.h", "#pragma once\n#include <lib/b.h>\n"},
                    {"include/lib/b.h", "#pragma once\n#include \"a.h\"\n"},
                    {"main.cpp", "#include \"include/lib/a.h\"\n"}})
            .Run({"-q", "--suggest", "-I", "include", "-i", "main.cpp"})
            .Prints("include/lib/a.h:2: includes <lib/b.h>, which is include/lib/b.h, and "
                    "following angle includes fails with \"Fail! Header include cycle! Path: "
                    "include/lib/a.h\" (include/lib/a.h:2 includes include/lib/b.h, "
                    "include/lib/b.h:2 includes include/lib/a.h): no option handles this\n"
                    "twofold -q -I include -i main.cpp\n")
            .Exits(1)
            .WritesNothing(),
    };
}

// A line that cannot even be merged is no line that compiles.
ToolCase MergeFailsCase() {
    return ToolCase("suggest names a command line that loads but does not merge")
        .Given({{"main.cpp", "int main() { return 0; }\n"}})
        .Run({"-q", "--suggest", "-i", "main.cpp", "--prepend", "gone.txt", "--compiler",
              "sh -c true"})
        .Prints(
            "twofold: the suggested command line does not merge to be compiled (\"Fail! "
            "Unable to read prepend file: gone.txt\"): no option handles this\n"
            "twofold -q -i main.cpp --prepend gone.txt --compiler 'sh -c true'\n")
        .Exits(1)
        .WritesNothing();
}

// Options the analyses choose, or leave out, without a compiler.
std::vector<ToolCase> ChoiceCases() {
    return {
        // "#ifndef N / #define N 5" only gives a default: a plain -D, not the header inlined.
        ToolCase("suggest gives -D for a macro defined unless defined already")
            .Given({{"tab.h", "#pragma once\n#if N == 5\nint five();\n#endif\n"},
                    {"main.cpp",
                     "#include <cstdio>\n#ifndef N\n#define N 5\n#endif\n"
                     "#include \"tab.h\"\n"}})
            .Run({"-q", "--suggest", "--no-compile", "-i", "main.cpp"})
            .Prints("main.cpp:3: defines N before including tab.h, and tab.h tests it: -D N=5\n"
                    "twofold -q --no-compile -i main.cpp -D N=5\n")
            .WritesNothing(),

        // LIB_TRACE is a switch the build may turn on; __cplusplus is the compiler's, and
        // LIB_FAST is defined by the code base itself.
        ToolCase("suggest keeps a header included only under a switch that nothing defines")
            .Given({{"a.h",
                     "#pragma once\n#ifdef LIB_TRACE\n#include \"trace.h\"\n#endif\n"
                     "#ifdef __cplusplus\n#include \"cxx.h\"\n#endif\n"
                     "#if defined(LIB_FAST)\n#include \"fast.h\"\n#endif\n"
                     "#ifdef LIB_TRACE\n#else\n#include \"plain.h\"\n#endif\n"},
                    {"trace.h", "#pragma once\nint trace();\n"},
                    {"cxx.h", "#pragma once\nint cxx();\n"},
                    {"fast.h", "#pragma once\nint fast();\n"},
                    {"plain.h", "#pragma once\nint plain();\n"},
                    {"main.cpp",
                     "#define LIB_FAST\n#include \"a.h\"\n"
                     "#ifdef LIB_TRACE\n#include \"trace.h\"\n#endif\n"}})
            .Run({"-q", "--suggest", "--no-compile", "-i", "main.cpp"})
            .Prints("main.cpp:4: includes trace.h only under #ifdef LIB_TRACE, which no file "
                    "defines: "
                    "--keep trace.h\n"
                    "main.cpp:1: defines LIB_FAST before including a.h, and a.h tests it: -D "
                    "LIB_FAST=\n"
                    "twofold -q --no-compile -i main.cpp --keep trace.h -D LIB_FAST=\n")
            .WritesNothing(),

        // The compiler command turns LIB_TRACE and LIB_LOG on (both spellings of -D); LIB_OPT
        // stays a switch nothing defines.
        ToolCase("suggest follows a header whose switch the compiler command defines")
            .Given({{"trace.h", "#pragma once\nint trace();\n"},
                    {"log.h", "#pragma once\nint log();\n"},
                    {"opt.h", "#pragma once\nint opt();\n"},
                    {"main.cpp",
                     "#ifdef LIB_TRACE\n#include \"trace.h\"\n#endif\n"
                     "#ifdef LIB_LOG\n#include \"log.h\"\n#endif\n"
                     "#ifdef LIB_OPT\n#include \"opt.h\"\n#endif\n"}})
            .Run({"-q", "--suggest", "--no-compile", "--compiler", "c++ -DLIB_TRACE=1 -D LIB_LOG",
                  "-i", "main.cpp"})
            .Prints("main.cpp:8: includes opt.h only under #ifdef LIB_OPT, which no file "
                    "defines: --keep opt.h\n"
                    "twofold -q --no-compile --compiler 'c++ -DLIB_TRACE=1 -D LIB_LOG' -i "
                    "main.cpp --keep opt.h\n")
            .WritesNothing(),

        // Two sources clash, so --isolate; no header is in --in, so the headers under the -I
        // folder are named there. lib.h, read twice, is also the value of --inline lib.h,
        // which naming it in --in must leave alone.
        ToolCase("suggest names the headers under the include folder in --in with isolate")
            .Given({{"lib.h", "int lib_a(void);\n"},
                    {"more.h", "#pragma once\n#include \"lib.h\"\nint more(void);\n"},
                    {"a.c",
                     "#include \"lib.h\"\n#include \"more.h\"\n"
                     "static int pick(void) { return 1; }\nint lib_a(void) { return pick(); }\n"},
                    {"b.c",
                     "#include \"lib.h\"\nstatic int pick(void) { return 2; }\n"
                     "int more(void) { return pick(); }\n"}})
            .Run({"-q", "--suggest", "--no-compile", "-I", ".", "-i", "a.c", "b.c"})
            .Prints("more.h:2: reads lib.h a second time, which has no include guard: --inline "
                    "lib.h\n"
                    "a.c: every source is a C source: --out-source-ext c\n"
                    "a.c:3: defines the file-local name pick, which another source defines too: "
                    "--isolate\n"
                    "lib.h: a header under the -I folder ., which --isolate would keep out of the "
                    "merged header: name lib.h before a.c in --in\n"
                    "more.h: a header under the -I folder ., which --isolate would keep out of the "
                    "merged header: name more.h before a.c in --in\n"
                    "twofold -q --no-compile -I . -i lib.h more.h a.c b.c --inline lib.h "
                    "--out-source-ext c --isolate\n")
            .WritesNothing(),

        ToolCase("suggest gives no -D for a header that is inlined already")
            .Given(
                {{"lib.h", "#pragma once\n#ifdef LIB_CORE\nint core();\n#endif\n"},
                 {"core.cpp", "#define LIB_CORE\n#include \"lib.h\"\nint core() { return 1; }\n"}})
            .Run({"-q", "--suggest", "--no-compile", "--inline", "lib.h", "-i", "core.cpp"})
            .Prints("twofold -q --no-compile --inline lib.h -i core.cpp\n")
            .WritesNothing(),
    };
}

class SuggestCompile : public ::testing::TestWithParam<ToolCase> {};

TEST_P(SuggestCompile, Run) {
    RunAndCheck(TWOFOLD_BINARY, GetParam());
}

std::string CaseName(const ::testing::TestParamInfo<ToolCase>& info) {
    return TestNameOf(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(FakeCompiler, SuggestCompile, ::testing::ValuesIn(Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Problems, SuggestCompile, ::testing::ValuesIn(ProblemCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(MergeFails, SuggestCompile, ::testing::Values(MergeFailsCase()), CaseName);
INSTANTIATE_TEST_SUITE_P(Choices, SuggestCompile, ::testing::ValuesIn(ChoiceCases()), CaseName);

}  // namespace

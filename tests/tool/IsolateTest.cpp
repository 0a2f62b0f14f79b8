// --isolate: each source's block wrapped in its renames and #undef lines, private headers
// before their first source, and the listing of both: exact bytes for small trees.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ToolCase.h"
#include "support/ToolRun.h"

namespace {

using namespace e2e;

// s.h is private to both sources, p.h to a.cpp alone; both define helper for themselves, and
// a.cpp has a macro of its own.
const std::vector<FixtureFile> kTwoHelpers = {
    {"api.h", "#pragma once\nint a();\nint b();\n"},
    {"s.h", "#pragma once\n#define SHARED 2\n"},
    {"p.h", "#pragma once\nstatic int helper();\n"},
    {"a.cpp",
     "#include \"api.h\"\n#include \"s.h\"\n#include \"p.h\"\n#define LOCAL 1\n"
     "static int helper() { return LOCAL; }\nint a() { return helper() + SHARED; }\n"},
    {"b.cpp", "#include \"s.h\"\nstatic int helper() { return SHARED; }\nint b() { return helper(); }\n"},
};

// The merged header expected for kTwoHelpers holds only api.h, the one header named among the
// inputs; s.h and p.h, reached only through sources, are listed as not public in the json row and
// land in merged.cpp instead, so this text stays the same whatever isolation does to the sources.
const std::string kTwoHelpersHeader = "#pragma once\n\n/*** api.h ***/\n\nint a();\nint b();\n";

// Nothing to rename, no macro, no private header: the plain merge's bytes.
const std::vector<FixtureFile> kClean = {
    {"api.h", "#pragma once\n#ifndef API_LIMIT\n#define API_LIMIT 4\n#endif\nint a();\n"},
    {"a.cpp",
     "#include \"api.h\"\nstatic int twice(int x) { return 2 * x; }\n"
     "int a() { return twice(API_LIMIT); }\n"},
    {"main.cpp",
     "#include \"api.h\"\n#ifndef API_LIMIT\n#define API_LIMIT 9\n#endif\n"
     "static int once(int x) { return x; }\nint main() { return once(a()); }\n"},
};

// Each row names its case, lays down a fixture tree with Given, runs the tool with the listed
// arguments and then pins either the exact bytes of the files written or the exact text printed,
// with WritesNothing where a listing must leave no output files.
std::vector<ToolCase> IsolateCases() {
    // Rename suffixes come from the source's stem, as the rows show: a.cpp gives helper__a. In the
    // util row x/util.c takes step__util, y/util.c finds that taken and gets step__util_2, and
    // y/util-2.c, whose own stem would also be util_2, gets step__util_2_2. Each source's block
    // ends with a blank line and then its #undef lines, first its own macros, then its renames.
    return {
        // The own header follows the renames, so its declaration is renamed with the source.
        ToolCase("isolate wraps each source in its renames and undefines its own macros")
            .Given(kTwoHelpers)
            .Run({"-q", "--isolate", "-i", "api.h", "a.cpp", "b.cpp"})
            .Writes({{"merged.h", kTwoHelpersHeader},
                     {"merged.cpp",
                      "#include \"merged.h\"\n"
                      "\n/*** s.h ***/\n\n#define SHARED 2\n"
                      "#define helper helper__a\n"
                      "\n/*** p.h ***/\n\nstatic int helper();\n"
                      "\n/*** a.cpp ***/\n\n#define LOCAL 1\n"
                      "static int helper() { return LOCAL; }\n"
                      "int a() { return helper() + SHARED; }\n\n"
                      "#undef LOCAL\n#undef helper\n"
                      "#define helper helper__b\n"
                      "\n/*** b.cpp ***/\n\nstatic int helper() { return SHARED; }\n"
                      "int b() { return helper(); }\n\n"
                      "#undef helper\n"}}),

        // s.h stays with a.cpp, the first to reach it; q.h waits for r.h, both b.cpp's.
        ToolCase("a private header stands before its first source after the headers it includes")
            .Given({{"a.cpp", "#include \"s.h\"\nint a;\n"},
                    {"b.cpp", "#include \"q.h\"\nint b;\n"},
                    {"q.h", "#include \"s.h\"\n#include \"r.h\"\nint q;\n"},
                    {"r.h", "int r;\n"},
                    {"s.h", "int s;\n"}})
            .Run({"-q", "--isolate", "-i", "a.cpp", "b.cpp"})
            .Writes({{"merged.h", "#pragma once\n"},
                     {"merged.cpp",
                      "#include \"merged.h\"\n"
                      "\n/*** s.h ***/\n\nint s;\n"
                      "\n/*** a.cpp ***/\n\nint a;\n\n"
                      "\n/*** r.h ***/\n\nint r;\n"
                      "\n/*** q.h ***/\n\nint q;\n"
                      "\n/*** b.cpp ***/\n\nint b;\n\n"}}),

        // Expanded into both sources, the inline file's helper is each one's own.
        ToolCase("isolate renames the names of an inline file each source expands")
            .Given({{"common.inl", "static int clamp(int x) { return x < 0 ? 0 : x; }\n"},
                    {"a.cpp", "#include \"common.inl\"\nint a() { return clamp(-1); }\n"},
                    {"b.cpp", "#include \"common.inl\"\nint b() { return clamp(2); }\n"}})
            .Run({"-q", "--isolate", "--file-extensions-inline", "inl", "-i", "a.cpp", "b.cpp"})
            .Writes({{"merged.cpp",
                      "#include \"merged.h\"\n#define clamp clamp__a\n"
                      "\n/*** a.cpp ***/\n\nstatic int clamp(int x) { return x < 0 ? 0 : x; }\n"
                      "int a() { return clamp(-1); }\n\n#undef clamp\n"
                      "#define clamp clamp__b\n"
                      "\n/*** b.cpp ***/\n\nstatic int clamp(int x) { return x < 0 ? 0 : x; }\n"
                      "int b() { return clamp(2); }\n\n#undef clamp\n"}}),

        ToolCase("isolate lists each placed private header and each rename")
            .Given(kTwoHelpers)
            .Run({"--list", "--isolate", "-i", "api.h", "a.cpp", "b.cpp"})
            .Prints("Source files in load order:\na.cpp\nb.cpp\n"
                    "Header files in merge order:\napi.h\ns.h\np.h\n"
                    "Private headers placed before their first source:\n"
                    "s.h before a.cpp\np.h before a.cpp\n"
                    "File-local names renamed in their source:\n"
                    "a.cpp: helper -> helper__a\nb.cpp: helper -> helper__b\n")
            .WritesNothing(),

        ToolCase("isolate adds the placed headers and the renames to the json listing")
            .Given(kTwoHelpers)
            .Run({"--list", "--list-format", "json", "--isolate", "-i", "api.h", "a.cpp",
                  "b.cpp"})
            .Prints("{\n"
                    "  \"sources\": [\"a.cpp\", \"b.cpp\"],\n"
                    "  \"headers\": [{\"path\": \"api.h\", \"public\": true}, "
                    "{\"path\": \"s.h\", \"public\": false}, "
                    "{\"path\": \"p.h\", \"public\": false}],\n"
                    "  \"inline\": [],\n"
                    "  \"kept\": [],\n"
                    "  \"unopened\": [],\n"
                    "  \"placed\": [{\"header\": \"s.h\", \"before\": \"a.cpp\"}, "
                    "{\"header\": \"p.h\", \"before\": \"a.cpp\"}],\n"
                    "  \"renamed\": [{\"source\": \"a.cpp\", \"name\": \"helper\", \"as\": "
                    "\"helper__a\"}, {\"source\": \"b.cpp\", \"name\": \"helper\", \"as\": "
                    "\"helper__b\"}],\n"
                    "  \"files\": [\n"
                    "    {\"path\": \"api.h\", \"kind\": \"header\", \"includes\": []},\n"
                    "    {\"path\": \"a.cpp\", \"kind\": \"source\", \"includes\": [{\"line\": 1, "
                    "\"name\": \"api.h\", \"angle\": false, \"path\": \"api.h\", \"action\": "
                    "\"followed\"}, {\"line\": 2, \"name\": \"s.h\", \"angle\": false, \"path\": "
                    "\"s.h\", \"action\": \"followed\"}, {\"line\": 3, \"name\": \"p.h\", "
                    "\"angle\": false, \"path\": \"p.h\", \"action\": \"followed\"}]},\n"
                    "    {\"path\": \"s.h\", \"kind\": \"header\", \"includes\": []},\n"
                    "    {\"path\": \"p.h\", \"kind\": \"header\", \"includes\": []},\n"
                    "    {\"path\": \"b.cpp\", \"kind\": \"source\", \"includes\": [{\"line\": 1, "
                    "\"name\": \"s.h\", \"angle\": false, \"path\": \"s.h\", \"action\": "
                    "\"followed\"}]}\n"
                    "  ]\n"
                    "}\n")
            .WritesNothing(),

        // The same bytes as without the option, which the next row pins.
        ToolCase("isolate leaves a clean library as the plain merge writes it")
            .Given(kClean)
            .Run({"-q", "--isolate", "-i", "api.h", "a.cpp", "main.cpp"})
            .Writes({{"merged.h",
                      "#pragma once\n\n/*** api.h ***/\n\n#ifndef API_LIMIT\n#define API_LIMIT 4\n"
                      "#endif\nint a();\n"},
                     {"merged.cpp",
                      "#include \"merged.h\"\n\n/*** a.cpp ***/\n\n"
                      "static int twice(int x) { return 2 * x; }\n"
                      "int a() { return twice(API_LIMIT); }\n\n"
                      "\n/*** main.cpp ***/\n\n#ifndef API_LIMIT\n#define API_LIMIT 9\n#endif\n"
                      "static int once(int x) { return x; }\nint main() { return once(a()); }\n\n"}}),
        ToolCase("without isolate a clean library merges to the same bytes")
            .Given(kClean)
            .Run({"-q", "-i", "api.h", "a.cpp", "main.cpp"})
            .Writes({{"merged.h",
                      "#pragma once\n\n/*** api.h ***/\n\n#ifndef API_LIMIT\n#define API_LIMIT 4\n"
                      "#endif\nint a();\n"},
                     {"merged.cpp",
                      "#include \"merged.h\"\n\n/*** a.cpp ***/\n\n"
                      "static int twice(int x) { return 2 * x; }\n"
                      "int a() { return twice(API_LIMIT); }\n\n"
                      "\n/*** main.cpp ***/\n\n#ifndef API_LIMIT\n#define API_LIMIT 9\n#endif\n"
                      "static int once(int x) { return x; }\nint main() { return once(a()); }\n\n"}}),

        // Two util.c: the second takes a number. A header's macro that the source defines
        // too stays defined: the header's definition may stand above it.
        ToolCase("isolate tells sources of one stem apart and keeps macros a header defines")
            .Given({{"x/util.c", "#define KEEP 1\nstatic int step(void) { return KEEP; }\n"},
                    {"y/util.c", "static int step(void) { return 2; }\n"},
                    {"y/util-2.c", "static int step(void) { return 3; }\n"},
                    {"k.h", "#define KEEP 1\n"}})
            .Run({"-q", "--isolate", "--out-source-ext", "c", "-i", "k.h", "x/util.c",
                  "y/util.c", "y/util-2.c"})
            .Writes({{"merged.c",
                      "#include \"merged.h\"\n#define step step__util\n"
                      "\n/*** x/util.c ***/\n\n#define KEEP 1\n"
                      "static int step(void) { return KEEP; }\n\n#undef step\n"
                      "#define step step__util_2\n"
                      "\n/*** y/util.c ***/\n\nstatic int step(void) { return 2; }\n\n"
                      "#undef step\n#define step step__util_2_2\n"
                      "\n/*** y/util-2.c ***/\n\nstatic int step(void) { return 3; }\n\n"
                      "#undef step\n"}}),

        // hc.c reads base.c's text itself: base.c's names and macros are hc.c's too, so
        // other.c's copy of mix is the one renamed.
        ToolCase("isolate leaves a source that another source includes as it is")
            .Given({{"base.c", "#define BASE_ONLY 1\nstatic int mix(int x) { return x; }\n"},
                    {"hc.c", "#include \"base.c\"\nstatic int mix2(int x) { return mix(x); }\n"},
                    {"other.c", "static int mix(int x) { return -x; }\n"}})
            .Run({"-q", "--isolate", "--out-source-ext", "c", "-i", "base.c", "hc.c",
                  "other.c"})
            .Writes({{"merged.c",
                      "#include \"merged.h\"\n\n/*** base.c ***/\n\n#define BASE_ONLY 1\n"
                      "static int mix(int x) { return x; }\n\n"
                      "\n/*** hc.c ***/\n\nstatic int mix2(int x) { return mix(x); }\n\n"
                      "#define mix mix__other\n"
                      "\n/*** other.c ***/\n\nstatic int mix(int x) { return -x; }\n\n"
                      "#undef mix\n"}}),
    };
}

// A value-parameterized fixture with no state of its own; each instance receives one ToolCase row
// from IsolateCases.
class Isolate : public ::testing::TestWithParam<ToolCase> {};

TEST_P(Isolate, Run) {
    // The row is handed whole to RunAndCheck together with TWOFOLD_BINARY, so the run and every
    // check on files and printed text happen there, and failures are reported under the name built
    // for the row below.
    RunAndCheck(TWOFOLD_BINARY, GetParam());
}

// ValuesIn copies the rows when the suite is instantiated. The generator turns each row's sentence
// into a test name through TestNameOf; googletest rejects parameter names that repeat or hold
// characters other than letters, digits and underscores, so two rows whose sentences map to the
// same name would break the instantiation.
INSTANTIATE_TEST_SUITE_P(Isolate, Isolate, ::testing::ValuesIn(IsolateCases()),
                         [](const ::testing::TestParamInfo<ToolCase>& info) {
                             return TestNameOf(info.param.name);
                         });

}  // namespace

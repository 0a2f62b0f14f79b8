// What a file keeps to itself in its own translation unit, and what of that clashes once the
// sources share one.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

#include "CodeBase.h"
#include "FileLocalNames.h"
#include "Loader.h"
#include "support/ToolRun.h"

namespace {

// Joins with single spaces and no leading or trailing one, so an empty list gives "".
std::string Joined(const std::vector<std::string_view>& names) {
    std::string text;
    for (const std::string_view name : names) {
        text += (text.empty() ? "" : " ") + std::string(name);
    }
    return text;
}

// Each case's code and its three expected lists, space-joined in the order FileLocalNames::Of
// gives them.
struct NamesCase {
    std::string code;
    std::string fileLocal;
    std::string external;
    std::string declared;
};

TEST(FileLocalNamesTest, NamesAreSortedByLinkage) {
    // declared lists every name at file scope in order; fileLocal and external split it by
    // linkage, and names that link to nothing appear only in declared. In the sixth case only
    // "member", a pointer-to-member variable defined at file scope, is external.
    const NamesCase cases[] = {
        {"static int helper(void);\nstatic int helper(void) { return 1; }\nint api(void) { "
         "return helper(); }\n",
         "helper", "api", "helper api"},
        {"static int count = 0, *last, table[4] = {1, 2};\nint shared;\n",
         "count last table", "shared", "count last table shared"},
        {"static int (*hook)(int) = 0;\nstatic const char* const names[] = {\"a\", \"b\"};\n",
         "hook names", "", "hook names"},
        {"static std::map<int, int> cache;\nstatic inline int twice(int x) { return 2 * x; }\n",
         "cache twice", "", "cache twice"},
        // An unnamed namespace keeps everything it declares; a named one nothing.
        {"namespace {\nstruct Impl { int helper() { return 1; } };\nint helper() { return 2; }\n"
         "using Id = int;\nconstexpr int kLimit = 3;\n}\nnamespace lib {\nint api() { return 1; }\n}\n",
         "Impl helper Id kLimit", "api", "Impl helper Id kLimit api"},
        // Declarations, inline functions, templates and types link to nothing here.
        {"extern int other;\nint api(void);\ninline int fast() { return 1; }\n"
         "template <class T> T id(T x) { return x; }\nstruct Point { int x, y; };\n"
         "typedef struct Point Point;\ntypedef enum { HEAD = 10, COPY, DONE } mode;\n"
         "int Point::* member;\n",
         "", "member", "other api fast id Point HEAD COPY DONE mode member"},
        {"struct Point origin = {0, 0};\nstatic struct { int a; } state;\n"
         "__attribute__((unused)) static int quiet(void) { return 0; }\n"
         "int A::method() { return 0; }\nstatic_assert(sizeof(int) == 4, \"size\");\n",
         "state quiet", "origin", "origin state quiet"},
        {"extern \"C\" {\nstatic int inside(void) { return 1; }\n}\n"
         "#if 0\nstatic int hidden(void);\n#endif\n// static int comment(void);\n",
         "inside", "", "inside"},
    };
    for (const NamesCase& c : cases) {
        // The facts are built straight from text, so no file or loader is needed.
        const CodeFacts facts(c.code);
        const DeclaredNames names = FileLocalNames::Of(facts);
        EXPECT_EQ(Joined(names.fileLocal), c.fileLocal) << c.code;
        EXPECT_EQ(Joined(names.external), c.external) << c.code;
        EXPECT_EQ(Joined(names.declared), c.declared) << c.code;
    }
}

TEST(FileLocalNamesTest, MacrosLeftDefinedAreTheOwnTextsLastDefinitions) {
    const std::pair<std::string, std::string> cases[] = {
        {"#define MAX 10\n#define local static\n", "MAX local"},
        {"#define A 1\n#define B 2\n#undef A\n#define C(x) x\n", "B C"},
        {"#define A 1\n#undef A\n#define A 2\n", "A"},
        // A guard is the file's own business; a completed definition may come from elsewhere.
        {"#ifndef SRC_C\n#define SRC_C\n#ifndef LIMIT\n#define LIMIT 4\n#endif\n#endif\n", ""},
        {"#if defined(X) || !defined(Y)\n#define Y 1\n#else\n#define Z 2\n#endif\n", "Z"},
        {"#if 0\n#define GONE 1\n#endif\n#define KEPT \\\n  1\n", "KEPT"},
    };
    // For example, "#define A 1, #undef A, #define A 2" leaves A defined. A guard macro, or a
    // definition completed under #ifndef, is not counted as left defined.
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(Joined(FileLocalNames::MacrosLeftDefined(CodeFacts(code))), expected) << code;
    }
}

TEST(FileLocalNamesTest, EveryDefineLineNamesItsMacro) {
    std::unordered_set<std::string_view> names;
    const std::string text =
        "#define A 1\n  #  define B(x) x\n#defineC\n#undef D\nint define E;\n#define\n#define F";
    // The set holds views into text, which must outlive it. Leading spaces and spaces after "#"
    // are accepted, and so is "#define F" at the very end without a newline. "#defineC", "#undef",
    // a bare "#define" and "define" inside code add nothing.
    FileLocalNames::AddMacrosDefinedIn(text, names);
    EXPECT_EQ(names, (std::unordered_set<std::string_view>{"A", "B", "F"}));
}

// Loads the tree's inputs in order and hands the run to `check`.
template <typename Check>
void WithLoaded(const std::vector<e2e::FixtureFile>& tree, const std::vector<std::string>& inputs,
                Check&& check) {
    e2e::TempDir dir;
    e2e::WriteTree(dir.Path(), tree);
    Options options;
    for (const std::string& input : inputs) {
        // Inputs are given as paths inside the temporary folder, in the order listed, which is the
        // order the loader sees them.
        options.inputs.push_back(dir.Join(input));
    }
    std::ostringstream silenced;
    // The loader prints its progress to std::cout; its buffer is swapped for a local stream during
    // Load and restored right after.
    std::streambuf* const out = std::cout.rdbuf(silenced.rdbuf());
    LoadOutcome outcome = Loader(options, dir.Path()).Load(options.inputs);
    std::cout.rdbuf(out);
    // If loading fails, ASSERT returns from WithLoaded and check is never called.
    ASSERT_TRUE(std::holds_alternative<LoadResult>(outcome));
    CodeBase code(std::get<LoadResult>(outcome));
    check(options, code, dir);
}

std::string Names(const std::vector<const File*>& files, const e2e::TempDir& dir) {
    std::string text;
    for (const File* file : files) {
        // Drops the temporary folder and the following slash, which assumes every file lies inside
        // dir.
        text += (text.empty() ? "" : " ") + file->path.ToString().substr(dir.Path().size() + 1);
    }
    return text;
}

TEST(FileLocalNamesTest, AClashIsAFileLocalNameAnotherSourceDefinesToo) {
    WithLoaded(
        {{"a.c", "static int helper(void) { return 1; }\nstatic int only_a;\nint shared(void);\n"},
         {"b.c", "static int helper(void) { return 2; }\nint only_a(void) { return 0; }\n"},
         {"c.c", "int shared(void) { return 3; }\nint helper_user(void);\n"},
         // Its text is base.c's too: its names are not its own.
         {"d.c", "#include \"base.c\"\n"},
         {"base.c", "static int helper(void) { return 4; }\n"}},
        {"a.c", "b.c", "c.c", "d.c"}, [](const Options&, CodeBase& code, const e2e::TempDir& dir) {
            // sources and names are parallel: Clashes reads names[i] as the declarations of
            // sources[i].
            const auto& loaded = code.Loaded().files.GetAllSourceFiles();
            const std::vector<const File*> sources(loaded.begin(), loaded.end());
            std::vector<DeclaredNames> names;
            for (const File* source : sources) {
                names.push_back(FileLocalNames::Of(code.Facts(*source)));
            }
            const std::vector<FileLocalNames::Clash> clashes =
                FileLocalNames::Clashes(sources, names);
            // "shared" is external in c.c and only declared in a.c, so it is no clash. Clashes
            // come out in the order helper, only_a.
            ASSERT_EQ(clashes.size(), 2u);
            EXPECT_EQ(clashes[0].name, "helper");
            // base.c's copy clashes too, but stays as d.c reads it.
            EXPECT_EQ(Names(clashes[0].fileLocalIn, dir), "a.c b.c");
            // External in b.c: only a.c's copy is renamed.
            EXPECT_EQ(clashes[1].name, "only_a");
            EXPECT_EQ(Names(clashes[1].fileLocalIn, dir), "a.c");
        });
}

TEST(FileLocalNamesTest, AdviceNamesPrivateHeaderMacrosAndTheOrderThatKeepsThemAway) {
    const std::vector<e2e::FixtureFile> tree = {
        {"g.h", "#pragma once\n#define COPY 1\n"},
        {"i.h", "#pragma once\ntypedef enum { HEAD = 10, COPY, DONE } mode;\n"},
        {"g.c", "#include \"g.h\"\nint g_value(void) { return COPY; }\n"},
        {"i.c", "#include \"i.h\"\nint i_value(void) { mode m = COPY; return (int)m; }\n"},
        {"m.c", "static int helper(void) { return 1; }\n"},
        {"n.c", "static int helper(void) { return 2; }\n"}};
    WithLoaded(tree, {"g.c", "i.c", "m.c", "n.c"},
               [](const Options& options, CodeBase& code, const e2e::TempDir& dir) {
                   // COPY is a macro in g.h and an enumerator in i.h that i.c uses. The advice
                   // names that rename, with the header, the declaring header and the using
                   // source, and orders i.c before g.c. m.c and n.c keep their places after them.
                   const FileLocalNames::Advice advice = FileLocalNames::Advise(options, code);
                   EXPECT_TRUE(advice.NeedsIsolate());
                   ASSERT_EQ(advice.clashes.size(), 1u);
                   EXPECT_EQ(advice.clashes[0].name, "helper");
                   ASSERT_EQ(advice.renames.size(), 1u);
                   EXPECT_EQ(Names({advice.renames[0].header, advice.renames[0].declarer,
                                    advice.renames[0].source},
                                   dir),
                             "g.h i.h i.c");
                   EXPECT_EQ(advice.renames[0].macro, "COPY");
                   EXPECT_TRUE(advice.orderFound);
                   EXPECT_EQ(Names({advice.order.begin(), advice.order.end()}, dir),
                             "i.c g.c m.c n.c");
               });
    // Already in that order: nothing to reorder.
    WithLoaded(tree, {"i.c", "g.c"}, [](const Options& options, CodeBase& code, const e2e::TempDir&) {
        const FileLocalNames::Advice advice = FileLocalNames::Advise(options, code);
        EXPECT_EQ(advice.renames.size(), 1u);
        EXPECT_TRUE(advice.orderFound);
        EXPECT_TRUE(advice.order.empty());
    });
    // Each header renames the other's user: no order keeps both away.
    WithLoaded({{"a.h", "#define B_NAME 1\n"},
                {"b.h", "#define A_NAME 2\n"},
                {"a.c", "#include \"a.h\"\nint A_NAME(void) { return 0; }\n"},
                {"b.c", "#include \"b.h\"\nint B_NAME(void) { return 0; }\n"}},
               {"a.c", "b.c"}, [](const Options& options, CodeBase& code, const e2e::TempDir&) {
                   const FileLocalNames::Advice advice = FileLocalNames::Advise(options, code);
                   EXPECT_EQ(advice.renames.size(), 2u);
                   EXPECT_FALSE(advice.orderFound);
                   EXPECT_TRUE(advice.order.empty());
               });
    // A clean code base needs nothing.
    WithLoaded({{"a.c", "static int a(void) { return 0; }\n#define A 1\n"},
                {"b.c", "static int b(void) { return 0; }\n#define B 2\n"}},
               {"a.c", "b.c"}, [](const Options& options, CodeBase& code, const e2e::TempDir&) {
                   // Distinct static names and distinct macros give no clash and no rename.
                   EXPECT_FALSE(FileLocalNames::Advise(options, code).NeedsIsolate());
               });
}

}  // namespace

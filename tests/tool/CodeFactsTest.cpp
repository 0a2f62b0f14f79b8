// What the warnings and suggestions read of a file's code.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CodeFacts.h"

namespace {

// Copies each view into an owned string, so the result compares with a vector of literals and a
// failure prints the names themselves.
std::vector<std::string> Texts(const std::vector<std::string_view>& views) {
    return std::vector<std::string>(views.begin(), views.end());
}

TEST(CodeFactsTest, ExternCBracesAreNoBody) {
    const CodeFacts facts(
        "#ifdef __cplusplus\nextern \"C\" {\n#endif\n#include \"a.h\"\nnamespace n {\n"
        "#include \"b.h\"\nvoid f() {\n#include \"c.h\"\n}\n}\n#ifdef __cplusplus\n}\n#endif\n");
    EXPECT_EQ(facts.PlainBracesAt(4), 0u);
    EXPECT_EQ(facts.PlainBracesAt(6), 1u);
    EXPECT_EQ(facts.PlainBracesAt(8), 2u);
    EXPECT_EQ(facts.PlainBracesAt(13), 0u);
}

TEST(CodeFactsTest, ExternCOpeningsAndClosingsAreNoCodeBeforeALine) {
    // Only code above the include matters. An extern "C" or "C++" opening or closing, a comment or
    // a #define is no code. A declaration, a variable inside the extern block, or a namespace
    // opening is code.
    const struct {
        std::string text;
        bool codeBefore;
    } cases[] = {
        {"#ifdef __cplusplus\nextern \"C\" {\n#endif\n#include \"a.h\"\n", false},
        {"extern \"C++\" {\n}\n// int x;\n#include \"a.h\"\n", false},
        {"extern \"C\" {\nint x;\n#include \"a.h\"\n", true},
        {"extern \"C\" int f();\n#include \"a.h\"\n", true},
        {"namespace n {\n#include \"a.h\"\n", true},
        {"#define X 1\n#include \"a.h\"\nint after;\n", false},
    };
    for (const auto& c : cases) {
        const std::size_t line =
            static_cast<std::size_t>(std::count(c.text.begin(), c.text.begin() +
                                                static_cast<std::ptrdiff_t>(c.text.find("#include")),
                                                '\n')) + 1;
        EXPECT_EQ(CodeFacts(c.text).CodeBefore(line), c.codeBefore) << c.text;
    }
}

TEST(CodeFactsTest, BracesInCommentsStringsAndIfZeroDoNotCount) {
    const CodeFacts facts(
        "/* { */\nconst char* s = \"{\";\nchar c = '{';\n#if 0\nvoid g() {\n#endif\n"
        "auto r = R\"x({)x\";\n#include \"a.h\"\n");
    EXPECT_EQ(facts.PlainBracesAt(8), 0u);
}

TEST(CodeFactsTest, MacrosReadAreThoseConditionsTest) {
    const CodeFacts facts(
        "#ifndef G_H\n#define G_H\n#if defined(A) && B > 1 // C\n#elif !defined D\n#endif\n"
        "#ifdef E\n#endif\n#define F 1\nint x = H;\n#endif\n");
    for (const char* name : {"G_H", "A", "B", "D", "E"}) {
        EXPECT_EQ(facts.MacrosRead().count(name), 1u) << name;
    }
    for (const char* name : {"C", "F", "H", "defined"}) {
        EXPECT_EQ(facts.MacrosRead().count(name), 0u) << name;
    }
    EXPECT_TRUE(facts.Guarded());
    EXPECT_EQ(facts.GuardDefineLine(), 2u);
}

TEST(CodeFactsTest, AGuardIsPragmaOnceOrIfndefAndDefine) {
    // A guard needs matching names: #ifndef X_H with #define Y_H is no guard, and neither is an
    // X-macro list with no directive at all.
    EXPECT_TRUE(CodeFacts("#pragma once\nint a;\n").Guarded());
    EXPECT_TRUE(CodeFacts("#if !defined(X_H)\n#define X_H\n#endif\n").Guarded());
    EXPECT_FALSE(CodeFacts("ITEM(a)\nITEM(b)\n").Guarded());
    EXPECT_FALSE(CodeFacts("#ifndef X_H\n#define Y_H\n#endif\n").Guarded());
}

TEST(CodeFactsTest, DeclaredNamesAreThoseAboveTheLineAtFileLevel) {
    const CodeFacts facts(
        "template <typename T, class U>\nstruct Box {\n  int inner(int);\n};\n"
        "typedef struct CallInfo CallInfo;\ntypedef int (*Hook)(int x);\n"
        "namespace yaml {\nclass API RegEx;\n}\nusing Size = unsigned;\nint count(int n);\n"
        "enum class Color { red };\n#include \"late.h\"\nstruct Late {};\n");
    EXPECT_EQ(Texts(facts.DeclaredBefore(13)),
              (std::vector<std::string>{"Box", "CallInfo", "CallInfo", "Hook", "RegEx", "Size",
                                        "count", "Color"}));
}

TEST(CodeFactsTest, OutOfLineDefinitionsLeaveOutWhatMergesSafely) {
    const CodeFacts facts(
        "#pragma once\nint twice(int x) { return 2 * x; }\ninline int a() { return 1; }\n"
        "static int b() { return 2; }\ntemplate <typename T> T c(T t) { return t; }\n"
        "int declared(int);\nextern int shared;\nint counter = 0;\nconst int limit = 3;\n"
        "struct S { int m() { return 0; } };\nnamespace n { double ratio; }\n"
        "typedef int I;\nint table[] = {1, 2};\n");
    std::vector<std::string> names;
    std::vector<std::size_t> lines;
    for (const CodeFacts::Definition& definition : facts.OutOfLineDefinitions()) {
        names.emplace_back(definition.name);
        lines.push_back(definition.line);
    }
    // Only names that would be defined twice when the header is merged with several sources stay
    // in the list. Inline, static, template, declared-only, extern and namespace-scope const
    // entries are dropped, and so are in-class member bodies and typedefs.
    EXPECT_EQ(names, (std::vector<std::string>{"twice", "counter", "ratio", "table"}));
    EXPECT_EQ(lines, (std::vector<std::size_t>{2, 8, 11, 13}));
}

std::vector<std::string> Names(const std::vector<CodeFacts::Definition>& definitions) {
    std::vector<std::string> names;
    for (const CodeFacts::Definition& definition : definitions) {
        names.emplace_back(definition.name);
    }
    return names;
}

// A macro before a typedef's name ("} FAR name;") leaves two identifiers after the brace,
// as a variable of a struct type would.
TEST(CodeFactsTest, NamesAfterATypedefsBraceAreTypesEvenAfterAMacro) {
    // Both typedefs name only types, so neither node, number_ptr nor number is a definition. The
    // one definition is after, on the last line.
    const CodeFacts facts(
        "#define FAR\ntypedef struct node_s {\n    int value;\n} FAR node;\n"
        "typedef union { int i; float f; } FAR *number_ptr, number;\n"
        "int after = 1;\n");
    EXPECT_EQ(Names(facts.OutOfLineDefinitions()), (std::vector<std::string>{"after"}));
}

// Each branch ends the function with its own brace: read through, the second branch's locals
// would stand at file level. A first branch whose braces balance keeps the others.
TEST(CodeFactsTest, BranchesThatEachCloseABraceCountOnce) {
    // Both branches of the SMALL test close inverse's brace. Counting them once keeps t out of
    // file level. The FAST branches balance on their own, so speed is listed once for each branch.
    const CodeFacts facts(
        "static int inverse(int x) {\n#if defined(SMALL)\n    return x;\n}\n#else\n"
        "    int t = x;\n    return -t;\n}\n#endif\n"
        "#ifdef FAST\nint speed = 2;\n#else\nint speed = 1;\n#endif\n"
        "int after = 3;\n");
    EXPECT_EQ(Names(facts.OutOfLineDefinitions()),
              (std::vector<std::string>{"speed", "speed", "after"}));
    EXPECT_EQ(Names(facts.FileLocalDefinitions()), (std::vector<std::string>{"inverse"}));
}

TEST(CodeFactsTest, FileLocalDefinitionsAreTheStaticFunctionsAndVariables) {
    // Static functions and variables count, and so does a static function inside extern "C", while
    // shared, a static declaration, static members and a function-local static do not. Everything
    // defined in the unnamed namespace is listed, types included, but not its declaration-only
    // function or anything in a named namespace.
    const CodeFacts facts(
        "static int helper(void) { return 1; }\nstatic inline int fast(void) { return 2; }\n"
        "static const int limit = 3;\nstatic int table[] = {1, 2};\nint shared = 4;\n"
        "static int declared(int);\n"
        "struct S { static int count; static int m() { return 0; } };\n"
        "extern \"C\" {\nstatic int inC(void) { return 5; }\n}\n"
        "int f(void) { static int calls = 0; return ++calls; }\n"
        "namespace {\nconstexpr char kDigits[] = \"0123\";\nstd::string Quote(int x) { return {}; }\n"
        "struct Trial { int n; };\nenum class Kind { A };\nint declaredOnly(int);\n}\n"
        "namespace named {\nint shared2 = 1;\n}\n");
    EXPECT_EQ(Names(facts.FileLocalDefinitions()),
              (std::vector<std::string>{"helper", "fast", "limit", "table", "inC", "kDigits",
                                        "Quote", "Trial", "Kind"}));
}

}  // namespace

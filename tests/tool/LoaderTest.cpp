/*
 * Runs the Loader in process on small file trees written to a temporary folder and checks the
 * records it returns. The table-driven test turns each LoadResult into one text through Describe,
 * so every file's kind, kept lines and per-include decision are compared at once. Two further
 * tests check the ReadFailure list for unreadable files and the Fatal outcome for an unknown
 * extension. Standard output and error are pointed at a string stream around each Load call and
 * restored before any assertion.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "Console.h"
#include "Loader.h"
#include "support/ToolRun.h"

namespace {

// Gives the word Describe writes after the colon for each include. The trailing "?" covers a value
// outside the four listed cases and gives the function a return on every path.
const char* ActionName(IncludeAction action) {
    switch (action) {
        case IncludeAction::FOLLOWED:
            return "followed";
        case IncludeAction::INLINED:
            return "inlined";
        case IncludeAction::KEPT:
            return "kept";
        case IncludeAction::NOT_FOLLOWED:
            return "not followed";
    }
    return "?";
}

// Every loaded file in load order: its path relative to the folder, its kind, its kept text
// and one line per include line: "LINE NAME: ACTION [TARGET]".
std::string Describe(const LoadResult& loaded, const std::string& folder) {
    // Cuts the folder and one slash off the front of a path, so expected texts name files as
    // written in the tree; any other path comes back whole. With folder /tmp/x, the path
    // /tmp/x/inc/a.h becomes inc/a.h. The path /tmp/xy/a.h stays whole, because the slash is part
    // of the compared prefix.
    const auto relative = [&folder](const std::string& path) {
        return path.compare(0, folder.size() + 1, folder + "/") == 0
                   ? path.substr(folder.size() + 1)
                   : path;
    };
    // Indexed by file->type, so this order must follow that type's values: 1 reads header, 2
    // source, 3 inline.
    static const char* const kKinds[] = {"?", "header", "source", "inline"};
    std::string text;
    for (const auto& file : loaded.files.GetAllFiles()) {
        // A file that keeps no text adds only this line, as gone.h does in the last table row.
        text += "== " + relative(file->path.ToString()) + " (" + kKinds[file->type] + ")\n";
        text += file->KeptText();
        for (const IncludeRecord& include : file->scan.includes) {
            text += std::to_string(include.rawLine) + " " + std::string(include.name) + ": " +
                    ActionName(include.action);
            // Kept and not-followed includes carry no file, so their line ends at the action word.
            if (include.file != nullptr) {
                text += " " + relative(include.file->path.ToString());
            }
            text += "\n";
        }
    }
    return text;
}

// A row gives the name shown on failure, the files to write, the inputs and includeDirs relative
// to the temporary folder, and the exact Describe text.
struct LoaderCase {
    std::string name;
    std::vector<e2e::FixtureFile> tree;
    std::vector<std::string> inputs;
    Options options;
    std::string expected;
};

// Every row starts from cpp and c as source extensions and h and hpp as header extensions. A
// captureless lambda converts to this function pointer and adjusts the options afterwards.
Options With(void (*change)(Options&)) {
    Options options;
    options.sourceExtensions = {"cpp", "c"};
    options.headerExtensions = {"h", "hpp"};
    change(options);
    return options;
}

TEST(LoaderTest, DecidesEveryIncludeLineAndKeepsTheLinesThatStay) {
    const LoaderCase cases[] = {
        {"quoted includes are followed depth first, a repeat leads to the same record",
         {{"m.cpp", "#include \"a.h\"\nint m;\n#include \"b.h\"\n#include \"a.h\"\n"},
          {"a.h", "#pragma once\n#include \"b.h\"\nint a;\n"},
          {"b.h", "int b;\n"}},
         {"m.cpp"},
         With([](Options&) {}),
         "== m.cpp (source)\nint m;\n1 a.h: followed a.h\n3 b.h: followed b.h\n"
         "4 a.h: followed a.h\n"
         "== a.h (header)\nint a;\n2 b.h: followed b.h\n"
         "== b.h (header)\nint b;\n"},
        {"a kept include stays as written and its file is not opened",
         {{"m.cpp", "#include \"k.h\"\nint m;\n#include \"gone.h\""}},
         {"m.cpp"},
         With([](Options& o) {
             // gone.h is never written, yet no failure appears because a kept include's file is
             // not opened. Its last line, which has no newline in the tree, still comes back
             // ending in one.
             o.keepPatterns = {"k.h", "gone.h"};
         }),
         "== m.cpp (source)\n#include \"k.h\"\nint m;\n#include \"gone.h\"\n"
         "1 k.h: kept\n3 gone.h: kept\n"},
        {"an inline file's text stands in for its line; an angle include stays",
         {{"m.cpp", "#include <vector>\n#include \"t.inl\"\nint m;\n"},
          {"t.inl", "#include \"a.h\"\nint t;\n"},
          {"a.h", "int a;\n"}},
         {"m.cpp"},
         With([](Options& o) {
             // With these options the angle include <vector> stays in m.cpp's text as not
             // followed. t.inl's kept line replaces its include line, and t.inl's own include of
             // a.h is recorded on t.inl.
             o.inlineExtensions = {"inl"};
             o.exactIncludes = true;
         }),
         "== m.cpp (source)\n#include <vector>\nint m;\n1 vector: not followed\n"
         "2 t.inl: inlined t.inl\n"
         "== t.inl (inline)\nint t;\n1 a.h: followed a.h\n"
         "== a.h (header)\nint a;\n"},
        {"an angle include is followed only when a search folder holds it",
         {{"m.cpp", "#include <lib/x.h>\n#include <lib/y.h>\n"}, {"inc/lib/x.h", "int x;\n"}},
         {"m.cpp"},
         With([](Options& o) {
             // Only inc is searched. lib/x.h exists there and resolves to inc/lib/x.h. lib/y.h is
             // found nowhere, so its line stays in the kept text.
             o.angleIncludes = true;
             o.exactIncludes = true;
             o.includeDirs = {"inc"};
         }),
         "== m.cpp (source)\n#include <lib/y.h>\n1 lib/x.h: followed inc/lib/x.h\n"
         "2 lib/y.h: not followed\n"
         "== inc/lib/x.h (header)\nint x;\n"},
        {"a file that cannot be read keeps its record, empty",
         {{"m.cpp", "#include \"gone.h\"\nint m;\n"}},
         {"m.cpp"},
         With([](Options&) {}),
         "== m.cpp (source)\nint m;\n1 gone.h: followed gone.h\n== gone.h (header)\n"},
    };
    // Each row gets a fresh TempDir, so no file from one row can satisfy an include of another.
    for (const LoaderCase& c : cases) {
        e2e::TempDir dir;
        e2e::WriteTree(dir.Path(), c.tree);
        std::ostringstream silenced;
        // Both streams share one buffer until Load returns. The old buffers are put back before
        // the first ASSERT, which could otherwise leave the loop with output still redirected.
        std::streambuf* const out = std::cout.rdbuf(silenced.rdbuf());
        std::streambuf* const err = std::cerr.rdbuf(silenced.rdbuf());
        Options options = c.options;
        // Folders become absolute under the temporary folder: a row's inc becomes dir/inc.
        for (std::string& folder : options.includeDirs) {
            folder = dir.Join(folder);
        }
        std::vector<std::string> inputs;
        for (const std::string& input : c.inputs) {
            inputs.push_back(dir.Join(input));
        }
        // The paths are absolute and the working directory is the process's, as in a run of
        // the tool: the files found are opened by the paths they are named by.
        LoadOutcome outcome =
            Loader(options, Waypath::Path::GetCurrentWorkingDirectoryAsString()).Load(inputs);
        std::cout.rdbuf(out);
        std::cerr.rdbuf(err);
        // A Fatal outcome stops the test here and names the row.
        ASSERT_TRUE(std::holds_alternative<LoadResult>(outcome)) << c.name;
        EXPECT_EQ(Describe(std::get<LoadResult>(outcome), dir.Path()), c.expected) << c.name;
    }
}

TEST(LoaderTest, AFileThatCannotBeReadComesBackWithWhereItWasAskedFor) {
    e2e::TempDir dir;
    // The include sits on m.cpp's second line, which the first failure must report as includeLine
    // 2.
    e2e::WriteTree(dir.Path(), {{"m.cpp", "int m;\n#include \"gone.h\"\n"}});
    std::ostringstream silenced;
    std::streambuf* const err = std::cerr.rdbuf(silenced.rdbuf());
    Options options;
    options.quiet = true;
    options.sourceExtensions = {"cpp"};
    options.headerExtensions = {"h"};
    // Quiet is switched on for Load only and set back to false right after it, so later tests in
    // this process do not inherit it.
    Console::SetQuiet(true);
    LoadOutcome outcome =
        Loader(options, dir.Path()).Load({dir.Join("m.cpp"), dir.Join("nothere.cpp")});
    Console::SetQuiet(false);
    std::cerr.rdbuf(err);
    ASSERT_TRUE(std::holds_alternative<LoadResult>(outcome));
    const std::vector<ReadFailure>& failures = std::get<LoadResult>(outcome).failures;
    // m.cpp's missing include comes first, then the missing second input, so m.cpp is loaded with
    // its includes before the next input is tried.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].kind, ReadFailure::Kind::INCLUDE);
    EXPECT_EQ(failures[0].path, dir.Join("gone.h"));
    EXPECT_EQ(failures[0].includer->path.ToString(), dir.Join("m.cpp"));
    EXPECT_EQ(failures[0].includeLine, 2u);
    EXPECT_TRUE(failures[0].cannotOpen);
    EXPECT_EQ(failures[1].kind, ReadFailure::Kind::INPUT);
    // With quiet set, standard error holds exactly the two failures' Lines, in order, and nothing
    // else.
    EXPECT_EQ(silenced.str(), failures[0].Lines() + failures[1].Lines());
}

TEST(LoaderTest, AnExtensionInNoListEndsTheLoad) {
    e2e::TempDir dir;
    // Only cpp is listed, so the included x.inc matches no source, header or inline extension.
    e2e::WriteTree(dir.Path(), {{"m.cpp", "#include \"x.inc\"\n"}, {"x.inc", ""}});
    Options options;
    options.quiet = true;
    options.sourceExtensions = {"cpp"};
    Console::SetQuiet(true);
    LoadOutcome outcome = Loader(options, dir.Path()).Load({dir.Join("m.cpp")});
    Console::SetQuiet(false);
    ASSERT_TRUE(std::holds_alternative<Fatal>(outcome));
    EXPECT_EQ(std::get<Fatal>(outcome).status, Fatal::kFailStatus);
    // rfind at position 0 checks only that the text starts with this prefix; the path after it is
    // not compared.
    EXPECT_EQ(std::get<Fatal>(outcome).text.rfind("Fail! File extension unknown #1! Path: ", 0),
              0u);
}

}  // namespace

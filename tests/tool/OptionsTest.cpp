// Runs the built binary with the opt-in options (help, version, quiet, include folders,
// dependency file, write-if-changed, line directives, conditional warnings, listing) and
// compares everything a user can observe.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/ConsoleLines.h"
#include "support/ToolCase.h"
#include "support/ToolRun.h"

namespace {

using namespace e2e;

// Builds the exact standard-error line expected for a quoted include inside a conditional block.
// where is FILE:LINE, for example main.cpp:4. The file name appears twice: once as the merged file
// and once in the suggested --inline.
std::string ConditionalWarning(const std::string& where, const std::string& file) {
    return where + ": warning: the merge takes " + file +
           " out of the conditional block this include stands in; --inline " + file +
           " keeps its text inside it [--warn-conditional]\n";
}

// Wraps a message as one complaint line. With where main.cpp:4 and text x it gives "main.cpp:4:
// warning: x [--warn-moved]" and a newline.
std::string MovedWarning(const std::string& where, const std::string& text) {
    return where + ": warning: " + text + " [--warn-moved]\n";
}

// With -q or --quiet, standard output is empty in every case while failures still reach standard
// error. A missing include does not stop the write: merged.h holds only gone.h's banner. A cycle
// ends the run with 255 before either output is created. The failure names the start file, then
// each edge of the loop a.h to b.h to a.h.
std::vector<ToolCase> QuietCases() {
    return {
        ToolCase("quiet prints no progress and still writes both outputs")
            .Given(
                {{"main.cpp", "#include \"a.h\"\nint main() { return a; }\n"}, {"a.h", "int a;\n"}})
            .Run({"-q", "-i", "main.cpp"})
            .Prints("")
            .Writes(
                {{"merged.h", "#pragma once\n\n/*** a.h ***/\n\nint a;\n"},
                 {"merged.cpp",
                  "#include \"merged.h\"\n\n/*** main.cpp ***/\n\nint main() { return a; }\n\n"}}),

        ToolCase("quiet keeps the failure lines")
            .Given({{"main.cpp", "#include \"gone.h\"\nint main() {}\n"}})
            .Run({"--quiet", "-i", "main.cpp"})
            .Prints("")
            .Complains(CannotOpen("gone.h") + IncludedFrom("main.cpp", 1))
            .Writes({{"merged.h", "#pragma once\n\n/*** gone.h ***/\n\n"}}),

        ToolCase("quiet keeps the cycle failure")
            .Given({{"a.h", "#include \"b.h\"\n"}, {"b.h", "#include \"a.h\"\n"}})
            .Run({"-q", "-i", "a.h"})
            .Prints("")
            .Complains("Fail! Header include cycle! Path: a.h\n"
                       "Fail! Cycle: a.h includes b.h\n"
                       "Fail! Cycle: b.h includes a.h\n")
            .Exits(255)
            .MustNotCreate({"merged.h", "merged.cpp"}),
    };
}

// Quoted includes are looked up beside the including file first, then in each -I folder in the
// order given. In the first case inc1 lacks lib/a.h and inc2 has it, so inc3's #error decoy is
// never read. b.h is then found beside inc2/lib/a.h, and the header merges b.h before a.h because
// a.h includes it. A file missing everywhere is named by its lexical path beside the includer,
// src/gone.h.
std::vector<ToolCase> IncludeDirCases() {
    // The last case runs from src with four spellings of folders. --list shows how each file found
    // is named: relative inside the working folder (inc2/b.h, for both {tmp}/src/inc2 and ./inc2),
    // ../inc/a.h for the parent, and the absolute {tmp}/out/c.h. The fourth case shows that
    // inc/lib/a.h reached by its own path and as lib/a.h through -I inc is loaded once.
    return {
        // inc1 lacks the header, inc3 has a decoy; b.h is found next to a.h, not searched.
        ToolCase("include folders are searched in order when the including folder lacks the file")
            .Given({{"src/main.cpp", "#include \"lib/a.h\"\nint main() { return a(); }\n"},
                    {"inc1/other.h", "#error not included\n"},
                    {"inc2/lib/a.h", "#include \"b.h\"\ninline int a() { return b(); }\n"},
                    {"inc2/lib/b.h", "inline int b() { return 2; }\n"},
                    {"inc3/lib/a.h", "#error a later folder\n"}})
            .Run({"-I", "inc1", "inc2", "inc3", "-i", "src/main.cpp"})
            .Prints(ExtensionLines() + Loaded("src/main.cpp") + Loaded("inc2/lib/a.h") +
                    Loaded("inc2/lib/b.h") + MergeLines())
            .Writes({{"merged.h",
                      "#pragma once\n\n/*** inc2/lib/b.h ***/\n\ninline int b() { return 2; }\n"
                      "\n/*** inc2/lib/a.h ***/\n\ninline int a() { return b(); }\n"}}),

        ToolCase("a file next to the including file wins over the include folders")
            .Given({{"src/main.cpp", "#include \"a.h\"\n"},
                    {"src/a.h", "int near;\n"},
                    {"inc/a.h", "#error searched too early\n"}})
            .Run({"--include-dir", "inc", "-i", "src/main.cpp"})
            .Prints(ExtensionLines() + Loaded("src/main.cpp") + Loaded("src/a.h") + MergeLines())
            .Writes({{"merged.h", "#pragma once\n\n/*** src/a.h ***/\n\nint near;\n"}}),

        // A folder named like the header is no match, in the including folder or a search one.
        ToolCase("an include found nowhere keeps its lexical path and is reported")
            .Given({{"src/main.cpp", "#include \"gone.h\"\n"}, {"inc/gone.h/x.h", ""}})
            .Run({"-I", "inc", "-i", "src/main.cpp"})
            .Prints(ExtensionLines() + Loaded("src/main.cpp") + "Reading file: src/gone.h\n" +
                    MergeLines())
            .Complains(CannotOpen("src/gone.h") + IncludedFrom("src/main.cpp", 1))
            .Writes({{"merged.h", "#pragma once\n\n/*** src/gone.h ***/\n\n"}}),

        ToolCase("a header reached through an include folder and by its own path is one file")
            .Given({{"main.cpp", "#include \"inc/lib/a.h\"\n"},
                    {"src/x.cpp", "#include \"lib/a.h\"\n"},
                    {"inc/lib/a.h", "int a;\n"}})
            .Run({"-I", "inc", "-i", "main.cpp", "src/x.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + Loaded("inc/lib/a.h") +
                    Loaded("src/x.cpp") + MergeLines())
            .Writes({{"merged.h", "#pragma once\n\n/*** inc/lib/a.h ***/\n\nint a;\n"}}),

        // The folders as given name files outside the working directory; inside it, the
        // names are the same whichever way the folder was written.
        ToolCase("a file found in an include folder below the working folder is named relative")
            .Given({{"src/main.cpp", "#include \"a.h\"\n#include \"b.h\"\n#include \"c.h\"\n"},
                    {"inc/a.h", "int a;\n"},
                    {"src/inc2/b.h", "int b;\n"},
                    {"out/c.h", "int c;\n"}})
            .From("src")
            .Run({"-q", "-I", "{tmp}/src/inc2", "./inc2", "../inc", "{tmp}/out", "-i", "main.cpp",
                  "--list"})
            .Prints("Source files in load order:\nmain.cpp\n"
                    "Header files in merge order:\n../inc/a.h\ninc2/b.h\n{tmp}/out/c.h\n"),
    };
}

std::vector<ToolCase> DepFileCases() {
    // A --depfile without a value fails while the options are read, with 255 and no output. A
    // dependency file in a missing folder fails only after merged.h and merged.cpp are written, so
    // both are present alongside status 255 and the reason line.
    return {
        // A file that could not be opened is listed too, so the merge runs again once it
        // appears.
        ToolCase("depfile names both outputs and every loaded file with a rule of its own")
            .Given({{"main.cpp", "#include \"a.h\"\n#include \"gone.h\"\n"},
                    {"a.h", "int a;\n"},
                    {"build/.keep", ""}})
            .Run({"--depfile", "build/lib.d", "-o", "build/lib", "-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + Loaded("a.h") +
                    "Reading file: gone.h\n" + MergeLines("build/lib") +
                    "Writing file: build/lib.d\n")
            .Complains(CannotOpen("gone.h") + IncludedFrom("main.cpp", 2))
            .Writes({{"build/lib.d",
                      "build/lib.h build/lib.cpp: \\\n  main.cpp \\\n  a.h \\\n  gone.h\n"
                      "\nmain.cpp:\n\na.h:\n\ngone.h:\n"}}),

        ToolCase("depfile escapes blanks, hashes, dollars and backslashes before them")
            .Given({{"main.cpp",
                     "#include \"my dir/a b.h\"\n#include \"x#1.h\"\n#include \"c$d.h\"\n"
                     "#include \"back\\ slash.h\"\n"},
                    {"my dir/a b.h", ""},
                    {"x#1.h", ""},
                    {"c$d.h", ""},
                    {"back\\ slash.h", ""},
                    {"out dir/.keep", ""}})
            .Run({"-q", "--depfile", "d", "-o", "out dir/m", "-i", "main.cpp"})
            .Writes({{"d",
                      "out\\ dir/m.h out\\ dir/m.cpp: \\\n  main.cpp \\\n  my\\ dir/a\\ b.h \\\n"
                      "  x\\#1.h \\\n  c$$d.h \\\n  back\\\\\\ slash.h\n"
                      "\nmain.cpp:\n\nmy\\ dir/a\\ b.h:\n\nx\\#1.h:\n\nc$$d.h:\n"
                      "\nback\\\\\\ slash.h:\n"}}),

        ToolCase("depfile without a value fails before anything is loaded")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"-i", "a.cpp", "--depfile"})
            .Prints("")
            .Complains("Fail! Option --depfile needs a value!\n")
            .Exits(255)
            .MustNotCreate({"merged.h", "merged.cpp"}),

        ToolCase("depfile in a missing folder fails after both outputs are written")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"--depfile", "nowhere/a.d", "-i", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + MergeLines() +
                    "Writing file: nowhere/a.d\n")
            .Complains("Fail! Unable to write dependency file nowhere/a.d\nFail! Reason: No such "
                       "file or directory\n")
            .Exits(255)
            .Writes({{"merged.h", kEmptyHeader},
                     {"merged.cpp", "#include \"merged.h\"\n\n/*** a.cpp ***/\n\nint a;\n\n"}}),
    };
}

std::vector<ToolCase> LineDirectiveCases() {
    // In the second case the directive writes the path q"1\x.h as q\"1\\x.h, while the banner
    // shows it as written.
    return {
        // Dropped lines (blank, include, pragma once) start a new run; the banner lines are
        // the merge's own and come before the first directive of each file.
        ToolCase("line directives start every run of kept lines at its original line")
            .Given({{"src/main.cpp", "#include \"../inc/a.h\"\n\nint main() {\n  return a;\n}\n"},
                    {"inc/a.h", "#pragma once\n\n// a\nint a;\n\n#include \"b.h\"\nint a2;\n"},
                    {"inc/b.h", "#pragma once\n"},
                    {"build/.keep", ""}})
            .Run({"-q", "--line-directives", "-o", "build/m", "-i", "src/main.cpp"})
            .Writes({{"build/m.h",
                      "#pragma once\n\n/*** inc/b.h ***/\n\n"
                      "\n/*** inc/a.h ***/\n\n#line 3 \"inc/a.h\"\n// a\nint a;\n"
                      "#line 7 \"inc/a.h\"\nint a2;\n"},
                     {"build/m.cpp",
                      "#include \"m.h\"\n\n/*** src/main.cpp ***/\n\n"
                      "#line 3 \"src/main.cpp\"\nint main() {\n  return a;\n}\n\n"}}),

        ToolCase("line directives escape backslashes and double quotes of the path")
            .Given({{"q\"1\\x.h", "int q;\n"}})
            .Run({"-q", "--line-directives", "-i", "q\"1\\x.h"})
            .Writes({{"merged.h",
                      "#pragma once\n\n/*** q\"1\\x.h ***/\n\n#line 1 \"q\\\"1\\\\x.h\"\nint "
                      "q;\n"}}),
    };
}

std::vector<ToolCase> WarnConditionalCases() {
    return {
        ToolCase("warn conditional names quoted includes inside conditions but not the guard")
            .Given({{"main.cpp",
                     "#include \"a.h\"\n"
                     "#ifdef USE_B\n"
                     "#  if LEVEL > 1\n"
                     "#include \"b.h\"\n"
                     "#  endif\n"
                     "  #include \"c.h\"\n"
                     "#endif\n"
                     "#include <vector>\n"
                     "#include \"d.h\"\n"},
                    {"a.h", "#ifndef A_H\n#define A_H\n#include \"e.h\"\n#endif\n"},
                    {"b.h", ""},
                    {"c.h", ""},
                    {"d.h", ""},
                    {"e.h", ""}})
            .Run({"-q", "--warn-conditional", "-i", "main.cpp"})
            .Prints("")
            .Complains(ConditionalWarning("main.cpp:4", "b.h") +
                       ConditionalWarning("main.cpp:6", "c.h"))
            .Writes({{"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\n#ifdef USE_B\n"
                      "#  if LEVEL > 1\n#  endif\n#endif\n#include <vector>\n\n"}}),

        ToolCase("warn conditional counts only the conditions the preprocessor sees")
            .Given({{"main.cpp", "/* usage:\n#ifdef X\n*/\n#include \"a.h\"\n"}, {"a.h", ""}})
            .Run({"-q", "--warn-conditional", "-i", "main.cpp"})
            .Prints("")
            .Complains(""),
    };
}

// merged.cpp already exists as a folder, so the source output cannot be opened. Status 255 and
// merged.h still holding its old line show that the header is not replaced when its partner fails.
std::vector<ToolCase> WholePairCases() {
    // In the symlink case lib.cpp is a link, and the new text lands in real/lib.cpp. lib.h is
    // created beside the link, and real/lib.h keeps its old text.
    return {
        ToolCase("a folder in place of the source output leaves the old header as it was")
            .Given({{"a.cpp", "int a;\n"}, {"merged.h", "old header\n"}, {"merged.cpp/x", ""}})
            .Run({"-i", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + MergeLines())
            .Complains("Fail! Unable to open ofilestream for merged.cpp\n" +
                       Reason("Is a directory"))
            .Exits(255)
            .Writes({{"merged.h", "old header\n"}, {"merged.cpp/x", ""}}),

        ToolCase("an output that is a symbolic link is written through the link")
            .Given({{"a.cpp", "int a;\n"}, {"real/lib.cpp", "old\n"}, {"real/lib.h", "old\n"}})
            .Symlink("lib.cpp", "real/lib.cpp")
            .Run({"-q", "-o", "lib", "-i", "a.cpp"})
            .Writes({{"real/lib.cpp", "#include \"lib.h\"\n\n/*** a.cpp ***/\n\nint a;\n\n"},
                     {"lib.h", "#pragma once\n"},
                     {"real/lib.h", "old\n"}}),
    };
}

std::vector<ToolCase> InlineAndKeepCases() {
    return {
        ToolCase("an inline or keep pattern that matches no included file is named as a typo")
            .Given({{"main.cpp", "#include \"a.h\"\n#include \"t.h\"\nint main() {}\n"},
                    {"a.h", "int a;\n"},
                    {"t.h", "int t;\n"}})
            .Run({"--inline", "nosuch.h", "t.h", "--keep", "a.h", "nosuch.c", "-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + Loaded("t.h") + MergeLines())
            .Complains("twofold: warning: --inline nosuch.h matched no included file\n"
                       "twofold: warning: --keep nosuch.c matched no included file\n")
            .Writes({{"merged.h", "#pragma once\n"},
                     {"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\n#include \"a.h\"\n"
                      "int t;\nint main() {}\n\n"}}),

        ToolCase("an inline pattern that keep overrules is named as such, not as a typo")
            .Given({{"main.cpp", "#include \"x.h\"\n#include \"y.h\"\n"},
                    {"x.h", "int x;\n"},
                    {"y.h", "int y;\n"}})
            .Run({"-q", "--keep", "x.h", "--inline", "x.h", "y.h", "-i", "main.cpp"})
            .Complains("twofold: warning: --inline x.h names only files that --keep keeps; "
                       "--keep wins\n")
            .Writes({{"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\n#include \"x.h\"\nint y;\n\n"}}),

        ToolCase("inline files that include each other end the run naming the circle")
            .Given({{"main.cpp", "#include \"a.inc\"\n"},
                    {"a.inc", "int a;\n#include \"b.inc\"\n"},
                    {"b.inc", "int b;\n#include \"a.inc\"\n"}})
            .Run({"-q", "--file-extensions-inline", "inc", "-i", "main.cpp"})
            .Complains("Fail! Inline files include each other! Path: a.inc\n"
                       "Fail! Cycle: a.inc includes b.inc\n"
                       "Fail! Cycle: b.inc includes a.inc\n")
            .Exits(255)
            .WritesNothing(),

        ToolCase("a cycle through an inline file and a header is a header cycle")
            .Given({{"main.cpp", "#include \"a.inl\"\n"},
                    {"a.inl", "#include \"h.h\"\n"},
                    {"h.h", "int h;\n#include \"a.inl\"\n"}})
            .Run({"-q", "--file-extensions-inline", "inl", "-i", "main.cpp"})
            .Complains("Fail! Header include cycle! Path: a.inl\n"
                       "Fail! Cycle: a.inl includes h.h\n"
                       "Fail! Cycle: h.h includes a.inl\n")
            .Exits(255)
            .WritesNothing(),

        // The preprocessor reads a.inl's text once in h.h, where the guard is defined already.
        ToolCase("a guarded inline file that a header reached from its text includes again is "
                 "expanded in that header")
            .Given({{"main.cpp", "#include \"a.inl\"\n"},
                    {"a.inl", "#ifndef A_INL\n#define A_INL\n#include \"h.h\"\nint a;\n#endif\n"},
                    {"h.h", "int h;\n#include \"a.inl\"\n"}})
            .Run({"-q", "--file-extensions-inline", "inl", "-i", "main.cpp"})
            .Writes({{"merged.h", "#pragma once\n\n/*** h.h ***/\n\nint h;\n#ifndef A_INL\n"
                                  "#define A_INL\nint a;\n#endif\n"},
                     {"merged.cpp", "#include \"merged.h\"\n\n/*** main.cpp ***/\n\n"
                                    "#ifndef A_INL\n#define A_INL\nint a;\n#endif\n\n"}}),

        ToolCase("patterns match the parent-relative and the absolute form of a path")
            .Given({{"proj/m.cpp", "#include \"t.h\"\n#include \"u.h\"\n"},
                    {"proj/t.h", "int t;\n"},
                    {"proj/u.h", "int u;\n"}})
            .From("proj")
            .Run({"-q", "--keep", "proj/t.h", "--inline", std::string(kTmp) + "/proj/u.h", "-i",
                  "m.cpp"})
            .Writes({{"proj/merged.h", "#pragma once\n"},
                     {"proj/merged.cpp",
                      "#include \"merged.h\"\n\n/*** m.cpp ***/\n\n#include \"t.h\"\nint u;\n\n"}}),

        ToolCase("an inline file given as input ends the run")
            .Given({{"t.inl", "int t;\n"}, {"a.cpp", "int a;\n"}})
            .Run({"-q", "--file-extensions-inline", "inl", "-i", "a.cpp", "t.inl"})
            .Complains("Fail! An inline file cannot be an input! Path: t.inl\n"
                       "Fail! Name the file that includes it instead.\n")
            .Exits(255)
            .WritesNothing(),

        ToolCase("a header's inline file may include that header back; the line is dropped")
            .Given({{"main.cpp", "#include \"h.h\"\n"},
                    {"h.h", "int h;\n#include \"t.inl\"\n"},
                    {"t.inl", "#include \"h.h\"\nint t;\n"}})
            .Run({"-q", "--file-extensions-inline", "inl", "-i", "main.cpp"})
            .Writes({{"merged.h", "#pragma once\n\n/*** h.h ***/\n\nint h;\nint t;\n"}}),

        ToolCase("an extension in both the inline and the header list makes inline files")
            .Given({{"main.cpp", "#include \"t.h\"\nint m;\n"}, {"t.h", "int t;\n"}})
            .Run({"-q", "--file-extensions-inline", "h", "-i", "main.cpp"})
            .Writes({{"merged.h", "#pragma once\n"},
                     {"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\nint t;\nint m;\n\n"}}),

        ToolCase("an expanded file gets its own line directives and the includer resumes after it")
            .Given({{"main.cpp", "int a;\n#include \"t.inl\"\nint b;\n"},
                    {"t.inl", "// table\n\nint t;\n"}})
            .Run({"-q", "--line-directives", "--inline", "t.inl", "-i", "main.cpp"})
            .Writes({{"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\n#line 1 \"main.cpp\"\n"
                      "int a;\n#line 1 \"t.inl\"\n// table\n#line 3 \"t.inl\"\nint t;\n"
                      "#line 3 \"main.cpp\"\nint b;\n\n"}}),

        ToolCase("a header included from an inline file comes before the header expanding it")
            .Given({{"lib.h", "#include \"lib.inl\"\nint lib();\n"},
                    {"lib.inl", "#include \"base.h\"\nint inl = base;\n"},
                    {"base.h", "extern int base;\n"},
                    {"main.cpp", "#include \"lib.h\"\n"}})
            .Run({"-q", "--file-extensions-inline", "inl", "-i", "main.cpp"})
            .Writes({{"merged.h",
                      "#pragma once\n\n/*** base.h ***/\n\nextern int base;\n\n/*** lib.h ***/\n\n"
                      "int inl = base;\nint lib();\n"}}),

        ToolCase("a kept include stays as written and its file is neither read nor merged")
            .Given({{"main.cpp", "#include \"gen/config.hh\"\nint main() {}\n"}})
            .Run({"--keep", "config.hh", "-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + MergeLines())
            .Writes({{"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\n"
                      "#include \"gen/config.hh\"\nint main() {}\n\n"}}),

        ToolCase("an input is merged even when it matches a keep pattern")
            .Given({{"config.h", "int config;\n"}, {"main.cpp", "#include \"config.h\"\n"}})
            .Run({"-q", "--keep", "config.h", "-i", "config.h", "main.cpp"})
            .Writes({{"merged.h", "#pragma once\n\n/*** config.h ***/\n\nint config;\n"},
                     {"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\n#include \"config.h\"\n\n"}}),
    };
}

// x.inl's text takes its line's place and the kept k.h stays as written, so both remain under
// #ifdef X in the merged source. The angle include of t.h, found through inc, leaves the block.
std::vector<ToolCase> WarnConditionalStaysCases() {
    return {
        ToolCase("warn conditional leaves out includes whose text stays where it stands")
            .Given({{"main.cpp",
                     "#ifdef X\n#include <t.h>\n#include \"x.inl\"\n#include \"k.h\"\n#endif\n"},
                    {"inc/t.h", "int t;\n"},
                    {"x.inl", "int xi;\n"}})
            .Run({"-q", "--warn-conditional", "--angle-includes", "-I", "inc",
                  "--file-extensions-inline", "inl", "--keep", "k.h", "-i", "main.cpp"})
            .Writes({{"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\n#ifdef X\nint xi;\n"
                      "#include \"k.h\"\n#endif\n\n"}}),
    };
}

std::vector<ToolCase> WarnMovedCases() {
    return {
        ToolCase("warn moved names each include line of a header moved out of its context once")
            .Given({{"main.cpp",
                     "#define FAST 1\n"
                     "#include \"a.h\"\n"
                     "int main() {\n"
                     "#include \"table.h\"\n"
                     "#include \"body.inl\"\n"
                     "}\n"},
                    {"a.h", "#ifndef A_H\n#define A_H\nint a;\n#include \"b.h\"\n#endif\n"},
                    {"b.h", "#if FAST\nint b;\n#endif\n"},
                    {"table.h", "int t;\n"},
                    {"body.inl", "return 0;\n"}})
            .Run({"-q", "--warn-moved", "--file-extensions-inline", "inl", "-i", "main.cpp"})
            .Complains(MovedWarning("main.cpp:2",
                                    "a.h is merged above the #define of FAST on line 1, which "
                                    "b.h tests; -D FAST=1 defines it for the whole merge") +
                       MovedWarning("main.cpp:4",
                                    "table.h is merged outside the braces this include stands "
                                    "in; --inline table.h keeps its text here") +
                       MovedWarning("a.h:4",
                                    "b.h is merged above the code before this include; --inline "
                                    "b.h keeps its text here"))
            .Writes({{"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\n#define FAST 1\n"
                      "int main() {\nreturn 0;\n}\n\n"}}),

        ToolCase("warn moved leaves out extern C blocks and defines that no moved header tests")
            .Given({{"main.cpp",
                     "#define UNUSED 1\n"
                     "#undef OTHER\n"
                     "#include \"a.h\"\n"
                     "#ifdef __cplusplus\n"
                     "extern \"C\" {\n"
                     "#endif\n"
                     "#include \"c.h\"\n"
                     "#ifdef __cplusplus\n"
                     "}\n"
                     "#endif\n"
                     "int main() { return a + c; }\n"},
                    {"a.h", "#ifdef FAST\nint a = 1;\n#else\nint a = 0;\n#endif\n"},
                    {"c.h",
                     "#pragma once\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n"
                     "int c;\n#include \"d.h\"\n#ifdef __cplusplus\n}\n#endif\n"},
                    {"d.h", "#pragma once\nint d;\n"}})
            .Run({"-q", "--warn-moved", "-i", "main.cpp"})
            .Complains(MovedWarning("c.h:6",
                                    "d.h is merged above the code before this include; --inline "
                                    "d.h keeps its text here")),

        // One fix (a -D or --inline) covers every include above the same change.
        ToolCase("warn moved names a define once per file and macro, at its first moved include")
            .Given({{"l.cpp", "#define CORE\n#define EXTRA 2\n#include \"p.h\"\n#include \"q.h\"\n"
                              "#include \"r.h\"\n"},
                    {"k.cpp", "#define CORE\n#include \"q.h\"\n"},
                    {"p.h", "#pragma once\n#ifdef CORE\nint p;\n#endif\n"},
                    {"q.h", "#pragma once\n#if defined(CORE) && EXTRA\nint q;\n#endif\n"},
                    {"r.h", "#pragma once\n#if EXTRA\nint r;\n#endif\n"}})
            .Run({"-q", "--warn-moved", "-i", "l.cpp", "k.cpp"})
            .Complains(MovedWarning("l.cpp:3",
                                    "p.h is merged above the #define of CORE on line 1, which it "
                                    "tests; -D CORE= defines it for the whole merge") +
                       MovedWarning("l.cpp:5",
                                    "r.h is merged above the #define of EXTRA on line 2, which it "
                                    "tests; -D EXTRA=2 defines it for the whole merge") +
                       MovedWarning("k.cpp:2",
                                    "q.h is merged above the #define of CORE on line 1, which it "
                                    "tests; -D CORE= defines it for the whole merge")),

        ToolCase("warn moved says nothing of an extern C opening before an include")
            .Given({{"main.cpp", "#include \"e.h\"\n"},
                    {"e.h", "#pragma once\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n"
                            "#include \"c.h\"\nint e(void);\n#ifdef __cplusplus\n}\n#endif\n"},
                    {"c.h", "#pragma once\nint c(void);\n"}})
            .Run({"-q", "--warn-moved", "-i", "main.cpp"})
            .Complains(""),

        ToolCase("warn moved names a header without a guard that one source reads twice")
            .Given({{"main.cpp", "#include \"t.h\"\n#include \"u.h\"\n#include \"g.h\"\n"},
                    {"other.cpp", "#include \"g.h\"\n"},
                    {"t.h", "#pragma once\n#include \"w.h\"\n"},
                    {"u.h", "#ifndef U_H\n#define U_H\n#include \"w.h\"\n#endif\n"},
                    {"w.h", "W_ITEM(1)\n"},
                    {"g.h", "int g;\n"}})
            .Run({"-q", "--warn-moved", "-i", "main.cpp", "other.cpp"})
            .Complains(MovedWarning("u.h:3",
                                    "w.h has no include guard and is read again here, but merged "
                                    "once; --inline w.h keeps its text at each include")),

        ToolCase("warn moved names a source included by a source loaded before it")
            .Given({{"lib.cpp", "#define BASE_ONLY\n#include \"base.cpp\"\nint lib;\n"},
                    {"base.cpp", "int base;\n"}})
            .Run({"-q", "--warn-moved", "-i", "lib.cpp"})
            .Complains(MovedWarning("lib.cpp:2",
                                    "base.cpp is a source and is merged as a block of its own "
                                    "after lib.cpp, not here; name base.cpp before lib.cpp with "
                                    "--in"))
            .Writes({{"merged.cpp",
                      "#include \"merged.h\"\n\n/*** lib.cpp ***/\n\n#define BASE_ONLY\n"
                      "int lib;\n\n\n/*** base.cpp ***/\n\nint base;\n\n"}}),

        ToolCase("warn moved names a source included by a source loaded after it")
            .Given({{"lib.cpp", "#include \"base.cpp\"\nint lib;\n"}, {"base.cpp", "int base;\n"}})
            .Run({"-q", "--warn-moved", "-i", "base.cpp", "lib.cpp"})
            .Complains(MovedWarning("lib.cpp:1",
                                    "base.cpp is a source and is merged as a block of its own "
                                    "before lib.cpp, not here")),

        ToolCase("warn moved names every include of a header that cannot be opened")
            .Given({{"h.h", "int x;\n#include \"gone.h\"\n#include \"gone.h\"\n"}})
            .Run({"-q", "--warn-moved", "-i", "h.h"})
            .Complains(CannotOpen("gone.h") + IncludedFrom("h.h", 2) +
                       MovedWarning("h.h:2",
                                    "gone.h is merged above the code before this include; "
                                    "--inline gone.h keeps its text here") +
                       MovedWarning("h.h:3",
                                    "gone.h is merged above the code before this include; "
                                    "--inline gone.h keeps its text here")),

        ToolCase("warn moved and warn conditional say nothing about top-of-file includes")
            .Given({{"main.cpp", "#include \"a.h\"\n#include \"b.h\"\nint main() {}\n"},
                    {"a.h", "#ifndef A_H\n#define A_H\n#include \"b.h\"\nint a;\n#endif\n"},
                    {"b.h", "#pragma once\nint b;\n"}})
            .Run({"-q", "--warn-moved", "--warn-conditional", "-i", "main.cpp"})
            .Complains(""),
    };
}

// Without --warn-moved, one line counts the include lines that the merge moves in a way
// that breaks the compile.
std::vector<ToolCase> MovedByDefaultCases() {
    // Shared text for table.h: a case label, which compiles only inside the switch of the
    // includer's function.
    const std::string table = "case 1: return 2;\n";
    // Without --warn-moved, one summary line gives the count and the first place in load order. In
    // the counting case, two lines count. At d.h:3, u.h uses myint, which d.h typedefs before the
    // include. At b.h:3, n.h stands inside namespace lib. e.h's int e is not used by c.h, x.h only
    // opens extern C, and s.cpp's code stands before an include in a source, so none of these
    // count.
    return {
        ToolCase("a header included inside a function body gets one warning line")
            .Given({{"main.cpp",
                     "int f(int x) {\n  switch (x) {\n#include \"table.h\"\n  }\n  return 0;\n}\n"},
                    {"table.h", table}})
            .Run({"-q", "-i", "main.cpp"})
            .Complains("twofold: warning: 1 include line moves when merged (first: main.cpp:3); "
                       "--warn-moved lists them, --suggest finds the options\n")
            .Writes({{"merged.h", "#pragma once\n\n/*** table.h ***/\n\n" + table}}),

        // The table's text is let go after the first input; the second input's include
        // inside braces still counts.
        ToolCase("a header an earlier input loaded and a later one includes inside braces gets "
                 "the warning line")
            .Given({{"a.cpp", "#include \"table.h\"\n"},
                    {"b.cpp",
                     "int f(int x) {\n  switch (x) {\n#include \"table.h\"\n  }\n  return 0;\n}\n"},
                    {"table.h", table}})
            .Run({"-q", "-i", "a.cpp", "b.cpp"})
            .Complains("twofold: warning: 1 include line moves when merged (first: b.cpp:3); "
                       "--warn-moved lists them, --suggest finds the options\n")
            .Writes({{"merged.h", "#pragma once\n\n/*** table.h ***/\n\n" + table}}),

        // b.h: a namespace; d.h: a type the moved header uses; e.h: code it does not use;
        // x.h: an extern "C" opening, no code; s.cpp: code before an include in a source.
        ToolCase("warning counts braces and used header code, not other moves")
            .Given({{"m.cpp", "#include \"e.h\"\n#include \"x.h\"\n#include \"d.h\"\n"
                              "#include \"b.h\"\n"},
                    {"s.cpp", "int s;\n#include \"u.h\"\n"},
                    {"e.h", "#pragma once\nint e;\n#include \"c.h\"\n"},
                    {"x.h", "#pragma once\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n"
                            "#include \"c.h\"\n#ifdef __cplusplus\n}\n#endif\n"},
                    {"d.h", "#pragma once\ntypedef int myint;\n#include \"u.h\"\n"},
                    {"b.h", "#pragma once\nnamespace lib {\n#include \"n.h\"\n}\n"},
                    {"u.h", "#pragma once\nmyint u(void);\n"},
                    {"n.h", "#pragma once\nint n(void);\n"},
                    {"c.h", "#pragma once\nint c(void);\n"}})
            .Run({"-q", "-i", "m.cpp", "s.cpp"})
            .Complains("twofold: warning: 2 include lines move when merged (first: d.h:3); "
                       "--warn-moved lists them, --suggest finds the options\n"),

        ToolCase("the warning line comes with a listing too and not with warn moved")
            .Given({{"main.cpp", "void f() {\n#include \"t.h\"\n}\n"}, {"t.h", "g();\n"}})
            .Run({"--list", "--warn-moved", "-i", "main.cpp"})
            .Prints("Source files in load order:\nmain.cpp\nHeader files in merge order:\nt.h\n")
            .Complains(MovedWarning("main.cpp:2",
                                    "t.h is merged outside the braces this include stands in; "
                                    "--inline t.h keeps its text here")),

        ToolCase("an inlined header inside braces gets no warning line")
            .Given({{"main.cpp", "void f() {\n#include \"t.h\"\n}\n"}, {"t.h", "g();\n"}})
            .Run({"-q", "--inline", "t.h", "-i", "main.cpp"})
            .Complains("")
            .Writes({{"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\nvoid f() {\ng();\n}\n\n"}}),
    };
}

// gone.h is reported once as unopened, at its first include m.cpp:2, yet each of its two includes
// gets the conditional warning. With inl as an inline extension, gone.inl draws only the unopened
// report.
std::vector<ToolCase> WarnUnopenedCases() {
    return {
        ToolCase("warn conditional names every include of a file that cannot be opened")
            .Given({{"m.cpp", "#ifdef X\n#include \"gone.h\"\n#include \"gone.h\"\n#endif\n"}})
            .Run({"-q", "--warn-conditional", "-i", "m.cpp"})
            .Complains(CannotOpen("gone.h") + IncludedFrom("m.cpp", 2) +
                       ConditionalWarning("m.cpp:2", "gone.h") +
                       ConditionalWarning("m.cpp:3", "gone.h")),

        ToolCase("warn conditional never names an inline file, also one that cannot be opened")
            .Given({{"m.cpp", "#ifdef X\n#include \"gone.inl\"\n#include \"gone.inl\"\n#endif\n"}})
            .Run({"-q", "--file-extensions-inline", "inl", "--warn-conditional", "-i", "m.cpp"})
            .Complains(CannotOpen("gone.inl") + IncludedFrom("m.cpp", 2)),
    };
}

// --suggest prints one line per finding as place, cause and option, then the whole command line
// with the options added, and writes no output. OPS_CORE is defined empty, so it becomes -D
// OPS_CORE=. tab.h sits inside the table's braces, so it becomes --inline tab.h. Two sources
// giving LEVEL different values, or a header cycle, are printed as things no option handles, and
// make the status 1.
std::vector<ToolCase> SuggestCases() {
    // A source included by another source is moved before it in the suggested --in list. In the
    // macro case, fast.h's #define get would rename b.cpp's get. It is inlined together with
    // wrap.h, which includes it, and b.cpp is named first. A macro the header undefines, or one
    // the source itself undefines, draws nothing. A path with a blank is written in single quotes.
    return {
        ToolCase(
            "suggest prints each option with its place and the command line and writes nothing")
            .Given({{"src/ops.cpp",
                     "#define OPS_CORE\n#include \"ops.h\"\nint apply(int op) {\n"
                     "    static const int table[] = {\n#include \"tab.h\"\n    };\n"
                     "    return table[op];\n}\n"},
                    {"src/ops.h", "#pragma once\n#ifdef OPS_CORE\nint apply(int op);\n#endif\n"},
                    {"src/tab.h", "1, 2,\n"}})
            .Run({"--suggest", "-i", "src/ops.cpp"})
            .Prints("src/ops.cpp:1: defines OPS_CORE before including src/ops.h, and src/ops.h "
                    "tests it: -D OPS_CORE=\n"
                    "src/ops.cpp:5: includes src/tab.h inside braces: --inline tab.h\n"
                    "twofold -i src/ops.cpp -D OPS_CORE= --inline tab.h\n")
            .Complains("")
            .WritesNothing(),

        ToolCase("suggest names a source included by a source first among the inputs")
            .Given({{"lib.cpp", "#include \"base.cpp\"\nint lib() { return base(); }\n"},
                    {"base.cpp", "static int base() { return 1; }\n"}})
            .Run({"-q", "-i", "lib.cpp", "--suggest"})
            .Prints("lib.cpp:1: includes the source base.cpp, which is merged after it: name "
                    "base.cpp before lib.cpp in --in\n"
                    "twofold -q -i base.cpp lib.cpp\n")
            .WritesNothing(),

        ToolCase("suggest names what no option handles and ends with status 1")
            .Given({{"a.cpp", "#define LEVEL 1\n#include \"h.h\"\n"},
                    {"b.cpp", "#define LEVEL 2\n#include \"h.h\"\n"},
                    {"h.h", "#pragma once\n#if LEVEL > 1\nint deep();\n#endif\n"},
                    {"c.cpp", "#include \"x.h\"\n"},
                    {"x.h", "#include \"y.h\"\n"},
                    {"y.h", "#include \"x.h\"\n"}})
            .Run({"--suggest", "-i", "a.cpp", "b.cpp", "c.cpp"})
            .Prints("a.cpp:1: defines LEVEL before including h.h, and h.h tests it: -D LEVEL=1\n"
                    "b.cpp:1: gives LEVEL another value than -D LEVEL=1: no option handles this\n"
                    "twofold: the suggested command line still fails with \"Fail! Header include "
                    "cycle! Path: x.h\" (x.h:1 includes y.h, y.h:1 includes x.h): no option "
                    "handles this\n"
                    "twofold -i a.cpp b.cpp c.cpp -D LEVEL=1\n")
            .Complains("")
            .Exits(1)
            .WritesNothing(),

        // Inlined, the header's text runs on into the sources merged after a.cpp.
        ToolCase("suggest inlines a header whose macro renames a source's function with the "
                 "headers that include it and names that source first")
            .Given({{"fast.h", "#pragma once\nstatic inline int get_fast() { return 1; }\n"
                               "#define get get_fast\n"},
                    {"wrap.h", "#pragma once\n#include \"fast.h\"\n"},
                    {"a.cpp", "#include \"wrap.h\"\nint a() { return get(); }\n"},
                    {"b.cpp", "int get() { return 2; }\n"}})
            .Run({"-q", "--suggest", "-i", "a.cpp", "b.cpp"})
            .Prints("fast.h:3: defines get, a name that b.cpp declares without reaching fast.h: "
                    "--inline fast.h wrap.h\n"
                    "b.cpp: declares get, which fast.h defines as a macro in the text inlined "
                    "into a.cpp: name b.cpp before a.cpp in --in\n"
                    "twofold -q -i b.cpp a.cpp --inline fast.h wrap.h\n")
            .Complains("")
            .WritesNothing(),

        ToolCase("suggest leaves a header's macro alone when the header undefines it or the "
                 "source handles the name as a macro")
            .Given({{"m.h", "#pragma once\n#define get get_fast\n#define TMP 1\n"
                            "static inline int get_fast() { return TMP; }\n#undef TMP\n"},
                    {"a.cpp", "#include \"m.h\"\nint a() { return get(); }\n"},
                    {"b.cpp", "#undef get\nint get() { return 2; }\n"},
                    {"c.cpp", "int TMP = 3;\n"}})
            .Run({"-q", "--suggest", "-i", "a.cpp", "b.cpp", "c.cpp"})
            .Prints("twofold -q -i a.cpp b.cpp c.cpp\n")
            .Complains(""),

        ToolCase("suggest quotes an argument that a shell would split")
            .Given({{"my lib/main.cpp", "int main() {}\n"}})
            .Run({"--suggest", "-i", "my lib/main.cpp"})
            .Prints("twofold -i 'my lib/main.cpp'\n"),
    };
}

// --list prints both lists and nothing else, even without -q. It creates neither output nor the
// dependency file. Headers come in merge order, which puts a.h before b.h because b.h includes
// a.h, although main.cpp names b.h first. A header-only input leaves the source list empty while
// keeping its heading.
std::vector<ToolCase> ListCases() {
    return {
        ToolCase("list prints sources in load order and headers in merge order and writes nothing")
            .Given({{"main.cpp", "#include \"b.h\"\n#include \"a.h\"\n"},
                    {"b.h", "#include \"a.h\"\nint b;\n"},
                    {"a.h", "int a;\n"},
                    {"util.cpp", "int u;\n"}})
            .Run({"--list", "-q", "--depfile", "d.d", "-i", "main.cpp", "util.cpp"})
            .Prints("Source files in load order:\nmain.cpp\nutil.cpp\n"
                    "Header files in merge order:\na.h\nb.h\n")
            .MustNotCreate({"merged.h", "merged.cpp", "d.d"}),

        ToolCase("list prints only the lists, also without quiet")
            .Given({{"a.h", "int a;\n"}})
            .Run({"--list", "-i", "a.h"})
            .Prints("Source files in load order:\nHeader files in merge order:\na.h\n")
            .MustNotCreate({"merged.h", "merged.cpp"}),
    };
}

// With --strict, a file that cannot be read ends the run with 255 after loading, so the old
// merged.h and merged.cpp keep their text. A folder named dir.h given as input is reported through
// CannotRead and also ends a --list run with 255. When every file is read, the output is the same
// as without the option.
std::vector<ToolCase> StrictCases() {
    return {
        ToolCase("strict ends the run after loading when an include cannot be opened")
            .Given({{"a.cpp", "#include \"gone.h\"\nint a;\n"},
                    {"merged.h", "old header\n"},
                    {"merged.cpp", "old source\n"}})
            .Run({"--strict", "-i", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + Reading("gone.h"))
            .Complains(CannotOpen("gone.h") + IncludedFrom("a.cpp", 1))
            .Exits(255)
            .Writes({{"merged.h", "old header\n"}, {"merged.cpp", "old source\n"}}),

        ToolCase("strict ends a listing before its lists")
            .Given({{"dir.h/x", ""}})
            .Run({"--strict", "--list", "-i", "dir.h"})
            .Complains(CannotRead("dir.h"))
            .Exits(255),

        ToolCase("strict changes nothing when every file is read")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"--strict", "-q", "-i", "a.cpp"})
            .Writes({{"merged.cpp", "#include \"merged.h\"\n\n/*** a.cpp ***/\n\nint a;\n\n"}}),
    };
}

std::vector<ToolCase> OutputShapeCases() {
    return {
        ToolCase("output extensions name both files and the include line")
            .Given({{"a.c", "#include \"a.h\"\nint a;\n"}, {"a.h", "extern int a;\n"}})
            .Run({"-q", "--out-header-ext", "hpp", "--out-source-ext", "c", "-o", "lib", "-i",
                  "a.c"})
            .Writes({{"lib.hpp", "#pragma once\n\n/*** a.h ***/\n\nextern int a;\n"},
                     {"lib.c", "#include \"lib.hpp\"\n\n/*** a.c ***/\n\nint a;\n\n"}})
            .MustNotCreate({"lib.h", "lib.cpp"}),

        ToolCase("a leading dot of an output extension is dropped")
            .Given({{"a.c", "int a;\n"}})
            .Run({"-q", "--out-header-ext", ".hh", "--out-source-ext", ".c", "-i", "a.c"})
            .Writes({{"merged.hh", kEmptyHeader},
                     {"merged.c", "#include \"merged.hh\"\n\n/*** a.c ***/\n\nint a;\n\n"}})
            .MustNotCreate({"merged..hh", "merged..c", "merged.h", "merged.cpp"}),

        ToolCase("an empty output extension is refused like a missing one")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"-i", "a.cpp", "--out-header-ext", ""})
            .Complains("Fail! Option --out-header-ext needs a value!\n")
            .Exits(255)
            .MustNotCreate({"merged.", "merged.cpp"}),

        ToolCase("two outputs with one name are refused before anything is loaded")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"--out-header-ext", "cpp", "-i", "a.cpp"})
            .Complains("Fail! Options --out-header-ext and --out-source-ext name the same file: "
                       "merged.cpp\n")
            .Exits(255)
            .WritesNothing(),

        ToolCase("an output name ending in a slash is refused before anything is loaded")
            .Given({{"a.cpp", "int a;\n"}, {"out/.keep", ""}})
            .Run({"-i", "a.cpp", "-o", "out/"})
            .Complains("Fail! Option --out needs a file name: out/\n")
            .Exits(255)
            .MustNotCreate({"out/.h", "out/.cpp"}),

        ToolCase("a define without a name is refused before anything is loaded")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"-i", "a.cpp", "-D", "=5"})
            .Complains("Fail! Option --define needs a name: =5\n")
            .Exits(255)
            .WritesNothing(),

        ToolCase("values kept as text are never read as numbers however long")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"-q", "-i", "a.cpp", "-D", "99999999999999999999", "-I", "99999999999999999999",
                  "--keep", "99999999999999999999", "--inline", "99999999999999999999",
                  "--file-extensions-inline", "99999999999999999999"})
            .Complains("twofold: warning: --inline 99999999999999999999 matched no included file\n"
                       "twofold: warning: --keep 99999999999999999999 matched no included file\n")
            .Writes({{"merged.h", "#pragma once\n#define 99999999999999999999 1\n"}}),

        ToolCase("defines follow pragma once in the order given, as a compiler reads them")
            .Given({{"a.h", "int a;\n"}})
            .Run({"-q", "-D", "ONE", "EMPTY=", "-DVALUE=2", "--define", "SPACED=a b", "-i", "a.h"})
            .Writes({{"merged.h",
                      "#pragma once\n#define ONE 1\n#define EMPTY\n#define VALUE 2\n"
                      "#define SPACED a b\n\n/*** a.h ***/\n\nint a;\n"}}),

        ToolCase("define names and include folders are used as written even when numeric")
            .Given({{"a.cpp", "#include \"x.h\"\n"}, {"007/x.h", "int x;\n"}})
            .Run({"-q", "-D", "007", "-I", "007", "-i", "a.cpp"})
            .Writes({{"merged.h", "#pragma once\n#define 007 1\n\n/*** 007/x.h ***/\n\nint x;\n"}}),

        ToolCase("a prepended file opens both outputs")
            .Given({{"LICENSE", "// Licence: MIT"}, {"a.cpp", "int a;\n"}})
            .Run({"-q", "--prepend", "LICENSE", "-D", "X", "-i", "a.cpp"})
            .Writes({{"merged.h", "// Licence: MIT\n#pragma once\n#define X 1\n"},
                     {"merged.cpp",
                      "// Licence: MIT\n#include \"merged.h\"\n\n/*** a.cpp ***/\n\nint a;\n\n"}}),

        ToolCase("a prepend file that cannot be read ends the run and writes nothing")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"-q", "--prepend", "NOTE", "-i", "a.cpp"})
            .Complains("Fail! Unable to read prepend file: NOTE\n" +
                       Reason("No such file or directory"))
            .Exits(255)
            .WritesNothing(),
    };
}

// Different spellings of one file must lead to one record. With -I ., the a.h included from src is
// not beside main.cpp, so it is found in the working folder. ../a.h and the input a.h name the
// same file, which is loaded and merged once as {tmp}/a.h. Runs of slashes collapse, so the
// include sub//a.h and the input sub///a.h are one file.
std::vector<ToolCase> FileIdentityCases() {
    return {
        ToolCase("a header found through the working folder as include folder is merged once")
            .Given({{"src/main.cpp", "#include \"a.h\"\n#include \"../a.h\"\nint main() {}\n"},
                    {"a.h", "int a;\n"}})
            .Run({"-I", ".", "-i", "src/main.cpp", "a.h"})
            .Prints(ExtensionLines() + Loaded("src/main.cpp") + Loaded("{tmp}/a.h") + MergeLines())
            .Writes({{"merged.h", "#pragma once\n\n/*** {tmp}/a.h ***/\n\nint a;\n"}}),

        ToolCase("runs of slashes in includes and inputs count as one")
            .Given(
                {{"main.cpp", "#include \"sub//a.h\"\nint main() {}\n"}, {"sub/a.h", "int a;\n"}})
            .Run({"-i", ".//main.cpp", "sub///a.h"})
            .Prints(ExtensionLines() + Loaded("{tmp}/main.cpp") + Loaded("{tmp}/sub/a.h") +
                    MergeLines())
            .Writes({{"merged.h", "#pragma once\n\n/*** {tmp}/sub/a.h ***/\n\nint a;\n"}}),
    };
}

// Each instantiation below feeds one list of ToolCase rows into this fixture. gtest names every
// test Prefix/Options.Run/RowName.
class Options : public ::testing::TestWithParam<ToolCase> {};

// Runs the binary at TWOFOLD_BINARY for the row, and RunAndCheck compares each outcome the row
// states.
TEST_P(Options, Run) {
    e2e::RunAndCheck(TWOFOLD_BINARY, GetParam());
}

// gtest needs parameter names made only of letters, digits and underscores, each unique within an
// instantiation. TestNameOf must turn each prose row name into such a text.
std::string CaseName(const ::testing::TestParamInfo<ToolCase>& info) {
    return e2e::TestNameOf(info.param.name);
}

// The first argument becomes each test's name prefix, so a failure shows which case list it came
// from.
INSTANTIATE_TEST_SUITE_P(Quiet, Options, ::testing::ValuesIn(QuietCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(IncludeDir, Options, ::testing::ValuesIn(IncludeDirCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(DepFile, Options, ::testing::ValuesIn(DepFileCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(LineDirectives, Options, ::testing::ValuesIn(LineDirectiveCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(WarnConditional, Options, ::testing::ValuesIn(WarnConditionalCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(WholePair, Options, ::testing::ValuesIn(WholePairCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(InlineAndKeep, Options, ::testing::ValuesIn(InlineAndKeepCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(WarnConditionalStays, Options,
                         ::testing::ValuesIn(WarnConditionalStaysCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(WarnMoved, Options, ::testing::ValuesIn(WarnMovedCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(MovedByDefault, Options, ::testing::ValuesIn(MovedByDefaultCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(WarnUnopened, Options, ::testing::ValuesIn(WarnUnopenedCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Suggest, Options, ::testing::ValuesIn(SuggestCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(List, Options, ::testing::ValuesIn(ListCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Strict, Options, ::testing::ValuesIn(StrictCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(OutputShape, Options, ::testing::ValuesIn(OutputShapeCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(FileIdentity, Options, ::testing::ValuesIn(FileIdentityCases()), CaseName);

// Runs the binary with dir as the working folder. A run that did not exit normally is recorded as
// a non-fatal failure, and the result is returned anyway, so callers still compare status and
// output.
e2e::RunResult RunIn(const e2e::TempDir& dir, const std::vector<std::string>& args) {
    e2e::RunResult run = e2e::RunProgram(TWOFOLD_BINARY, args, dir.Path());
    EXPECT_TRUE(run.exited) << run.Describe();
    return run;
}

// The parser would end a run without --in, or with a bad value, before any option is read;
// help and version must answer all the same, and load and write nothing.
TEST(InfoRequests, HelpAndVersionAnswerWhateverElseIsGiven) {
    const e2e::TempDir dir;
    e2e::WriteTree(dir.Path(), {{"a.cpp", "int a;\n"}});
    // The plain --help text is the reference that every help row below must match byte for byte.
    const e2e::RunResult help = RunIn(dir, {"--help"});
    ASSERT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // rfind at position 0 checks only the start of the usage text.
    EXPECT_EQ(help.out.rfind("Usage: twofold --in FILE...", 0), 0u) << help.out;

    const std::string version = std::string("twofold ") + TWOFOLD_VERSION + "\n";
    // Whichever of help and version comes first wins. --help then --version prints help, while
    // --version then --help prints the version. Help also answers when --out is given a stray
    // second value b.
    const struct {
        std::vector<std::string> args;
        std::string out;
    } rows[] = {
        {{"-h"}, help.out},
        {{"-i", "a.cpp", "--help"}, help.out},
        {{"--out", "a", "b", "-h", "-i", "a.cpp"}, help.out},
        {{"--help", "--version"}, help.out},
        {{"--version"}, version},
        {{"-i", "a.cpp", "--version", "--help"}, version},
    };
    // Each row must exit 0 with an empty standard error. The first argument labels a failure.
    for (const auto& row : rows) {
        const e2e::RunResult run = RunIn(dir, row.args);
        EXPECT_EQ(run.status, 0) << row.args.front();
        EXPECT_EQ(run.out, row.out) << row.args.front();
        EXPECT_EQ(run.err, "") << row.args.front();
    }
    // Checked once after all rows, since several rows name a.cpp as input and none may merge it.
    EXPECT_FALSE(e2e::Exists(dir.Join("merged.h")));
    EXPECT_FALSE(e2e::Exists(dir.Join("merged.cpp")));
}

TEST(InfoRequests, HelpNamesEveryOptionWithItsAbbreviation) {
    const e2e::TempDir dir;
    const std::string help = RunIn(dir, {"--help"}).out;
    // Each entry must appear after a newline and two spaces and be followed by a blank. A short
    // form therefore counts only when it is written with its long form exactly as listed.
    const char* const options[] = {
        "-i, --in",
        "-o, --out",
        "-I, --include-dir",
        "--file-extensions-source",
        "--file-extensions-header",
        "--depfile",
        "--write-if-changed",
        "--line-directives",
        "--warn-conditional",
        "--list",
        "-q, --quiet",
        "-oh, --out-header",
        "-os, --out-source",
        "-h, --help",
        "--version",
    };
    for (const char* option : options) {
        EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    }
    // Exit statuses must appear in the help the same way, each on its own line indented by two
    // spaces.
    for (const char* status : {"\n  0 ", "\n  14 ", "\n  15 ", "\n  255 "}) {
        EXPECT_NE(help.find(status), std::string::npos) << "exit status" << status;
    }
}

// Returns the modification time from stat. A failed stat is recorded as a test failure, and the
// zeroed struct's time is returned.
struct timespec ModificationTime(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mtim;
}

// Sets access and modification time to the fixed value 1000000000 seconds. A later write replaces
// it, which is how the test tells whether a file was rewritten. The 0 flag follows a symbolic
// link.
void SetOldModificationTime(const std::string& path) {
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST(WriteIfChanged, LeavesOutputsWithEqualBytesUntouched) {
    const e2e::TempDir dir;
    e2e::WriteTree(dir.Path(), {{"a.h", "int a;\n"}, {"main.cpp", "#include \"a.h\"\n"}});
    const std::vector<std::string> args = {"--write-if-changed", "-i", "main.cpp"};
    // The first run creates both outputs, so the next runs have equal bytes to compare against.
    ASSERT_EQ(RunIn(dir, args).status, 0);
    const std::string header = dir.Join("merged.h");
    const std::string source = dir.Join("merged.cpp");
    SetOldModificationTime(header);
    SetOldModificationTime(source);

    // Nothing changed: both keep their time, and the writing lines still appear.
    const e2e::RunResult again = RunIn(dir, args);
    EXPECT_EQ(again.status, 0);
    // The writing lines appear whether or not bytes are written, so only the file times show
    // whether a write happened.
    EXPECT_NE(again.out.find("Writing file: merged.h\nWriting file: merged.cpp\n"),
              std::string::npos)
        << again.out;
    EXPECT_EQ(ModificationTime(header).tv_sec, 1000000000);
    EXPECT_EQ(ModificationTime(source).tv_sec, 1000000000);

    // Only the header's text changes: only the header is written.
    e2e::WriteTree(dir.Path(), {{"a.h", "int a2;\n"}});
    ASSERT_EQ(RunIn(dir, args).status, 0);
    EXPECT_NE(ModificationTime(header).tv_sec, 1000000000);
    EXPECT_EQ(e2e::ReadBytes(header), "#pragma once\n\n/*** a.h ***/\n\nint a2;\n");
    EXPECT_EQ(ModificationTime(source).tv_sec, 1000000000);

    // Without the option an equal output is written all the same.
    SetOldModificationTime(source);
    ASSERT_EQ(RunIn(dir, {"-i", "main.cpp"}).status, 0);
    EXPECT_NE(ModificationTime(source).tv_sec, 1000000000);
}

}  // namespace

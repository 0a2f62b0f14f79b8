// Runs the built binary on small file trees and compares everything a user can observe:
// standard output, standard error, the exit status and the exact bytes of the files written.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/ConsoleLines.h"
#include "support/ToolCase.h"
#include "support/ToolRun.h"

namespace {

using namespace e2e;
using Case = ToolCase;

// Big enough that a merged file holding it cannot be written under a 100-byte limit.
const std::string kLongComment = "// " + std::string(300, '-') + "\n";

// Command-line cases. A value shaped like a number is read two ways: --out keeps its text, so 2024
// and 1.50 name 2024.h and 1.50.h, while an -i value becomes its number's text, so 007 opens the
// file 7 and 1.50 opens 1.5. An extension option replaces the default list and matches in any
// letter case. Given an empty value it registers the empty extension that the file 7 needs; given
// no value it registers none. A missing --in exits with 14, two --out values with 15, and the
// later stopping runs with 255.
std::vector<Case> OptionCases() {
    // Each Case is built by chaining: Given lays out the files and Run gives the arguments. Prints
    // and Complains hold the whole text expected on standard output and standard error, Exits the
    // status, and Writes the exact bytes of each file it names. MustNotCreate and WritesNothing
    // name what must stay absent, and some cases name only one file of the pair. Every merged file
    // gets a banner of its path. The source side adds a blank line after each file and opens with
    // an include of the header by file name alone, so build/lib includes lib.h.
    return {
        Case("no arguments print only the missing in line")
            .Prints("")
            .Complains("Fatal error: Missing required command-line parameter \"--in\"!\n")
            .Exits(14)
            .WritesNothing(),

        Case("in without a value writes the two empty outputs")
            .Run({"--in"})
            .Prints(ExtensionLines() + MergeLines())
            .Writes({{"merged.h", kEmptyHeader}, {"merged.cpp", kEmptySource}}),

        Case("one input prints the default console lines")
            .Given({{"main.cpp", "int main() { return 0; }\n"}})
            .Run({"-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + MergeLines())
            .Writes(
                {{"merged.h", kEmptyHeader},
                 {"merged.cpp",
                  "#include \"merged.h\"\n\n/*** main.cpp ***/\n\nint main() { return 0; }\n\n"}}),

        Case("out names both files and may come before in")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"-o", "lib", "-i", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + MergeLines("lib"))
            .Writes({{"lib.h", kEmptyHeader},
                     {"lib.cpp", "#include \"lib.h\"\n\n/*** a.cpp ***/\n\nint a;\n\n"}})
            .MustNotCreate({"merged.h", "merged.cpp"}),

        Case("a numeric out value stays a file name")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"--out", "2024", "-i", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + MergeLines("2024"))
            .Writes({{"2024.h", kEmptyHeader},
                     {"2024.cpp", "#include \"2024.h\"\n\n/*** a.cpp ***/\n\nint a;\n\n"}}),

        Case("a decimal out value keeps its text as written")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"--out", "1.50", "-i", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + MergeLines("1.50"))
            .Writes({{"1.50.h", kEmptyHeader},
                     {"1.50.cpp", "#include \"1.50.h\"\n\n/*** a.cpp ***/\n\nint a;\n\n"}})
            .MustNotCreate({"1.5.h", "1.5.cpp"}),

        Case("out with two values is a type mismatch")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"--out", "a", "b", "-i", "a.cpp"})
            .Prints("")
            .Complains("Fatal error: Command-line parameter value-type mismatch at "
                       "\"a b\"!\n")
            .Exits(15)
            .MustNotCreate({"a.h", "b.h"})
            .WritesNothing(),

        Case("out with a folder includes the header by its file name")
            .Given({{"a.cpp", "int a;\n"}, {"build/.keep", ""}})
            .Run({"--out", "build/lib", "-i", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + MergeLines("build/lib"))
            .Writes({{"build/lib.h", kEmptyHeader},
                     {"build/lib.cpp", "#include \"lib.h\"\n\n/*** a.cpp ***/\n\nint a;\n\n"}})
            .MustNotCreate({"lib.h", "lib.cpp"}),

        Case("an input named twice is read once")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"-i", "a.cpp", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + MergeLines())
            .Writes({{"merged.cpp", "#include \"merged.h\"\n\n/*** a.cpp ***/\n\nint a;\n\n"}}),

        // A value with the form of a number is used in its number's text form. The file 7 has
        // no extension, so the empty extension is registered for it.
        Case("in value 007 names the file 7")
            .Given({{"7", "int seven = 7;\n"}, {"007", "#error wrong file\n"}})
            .Run({"--file-extensions-source", "", "-i", "007"})
            .Prints("Registered source extension: \n" + HeaderExtensionLines() + Loaded("7") +
                    MergeLines())
            .Writes({{"merged.cpp", "#include \"merged.h\"\n\n/*** 7 ***/\n\nint seven = 7;\n\n"}}),

        Case("in value 007 without a registered empty extension stops at the file 7")
            .Given({{"7", "int seven = 7;\n"}})
            .Run({"-i", "007"})
            .Prints(ExtensionLines() + Reading("7"))
            .Complains(UnknownExtension("7"))
            .Exits(255)
            .WritesNothing(),

        Case("in value 1.50 names the file 1.5")
            .Given({{"1.5", "int half;\n"}, {"1.50", "#error wrong file\n"}})
            .Run({"--file-extensions-header", "5", "-i", "1.50"})
            .Prints(SourceExtensionLines() + "Registered header extension: 5\n" + Loaded("1.5") +
                    MergeLines())
            .Writes({{"merged.h", "#pragma once\n\n/*** 1.5 ***/\n\nint half;\n"},
                     {"merged.cpp", kEmptySource}}),

        Case("a header extension option in capitals matches lower-case files")
            .Given({{"a.h", "int a;\n"}})
            .Run({"--file-extensions-header", "H", "-i", "a.h"})
            .Prints(SourceExtensionLines() + "Registered header extension: H\n" + Loaded("a.h") +
                    MergeLines())
            .Writes({{"merged.h", "#pragma once\n\n/*** a.h ***/\n\nint a;\n"},
                     {"merged.cpp", kEmptySource}}),

        Case("a header extension option replaces the default list")
            .Given({{"a.hpp", "int a;\n"}})
            .Run({"--file-extensions-header", "H", "-i", "a.hpp"})
            .Prints(SourceExtensionLines() + "Registered header extension: H\n" + Reading("a.hpp"))
            .Complains(UnknownExtension("a.hpp"))
            .Exits(255)
            .WritesNothing(),

        Case("a source extension option without a value registers none")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"--file-extensions-source", "-i", "a.cpp"})
            .Prints(HeaderExtensionLines() + Reading("a.cpp"))
            .Complains(UnknownExtension("a.cpp"))
            .Exits(255)
            .WritesNothing(),

        Case("default extensions match in any letter case")
            .Given({{"A.C", "int c;\n"}, {"B.HPP", "int hpp;\n"}})
            .Run({"-i", "A.C", "B.HPP"})
            .Prints(ExtensionLines() + Loaded("A.C") + Loaded("B.HPP") + MergeLines())
            .Writes({{"merged.h", "#pragma once\n\n/*** B.HPP ***/\n\nint hpp;\n"},
                     {"merged.cpp", "#include \"merged.h\"\n\n/*** A.C ***/\n\nint c;\n\n"}}),

        Case("out-header and out-source are accepted and change nothing but a warning")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"-oh", "x", "-os", "y", "-i", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + MergeLines())
            .Complains(
                "twofold: warning: --out-header has no effect; --out names both files\n"
                "twofold: warning: --out-source has no effect; --out names both files\n")
            .Writes({{"merged.h", kEmptyHeader},
                     {"merged.cpp", "#include \"merged.h\"\n\n/*** a.cpp ***/\n\nint a;\n\n"}})
            .MustNotCreate({"x", "y", "x.h", "y.cpp"}),

        Case("a number too large to convert fails to parse")
            .Run({"-i", "99999999999999999999"})
            .Prints("")
            .Complains("Fail! Unable to parse parameter!\n")
            .Exits(255)
            .WritesNothing()};
}

// Ordering cases. Loading follows each file's quoted includes depth first, in the order they
// appear. The merged header puts every header after the headers it includes, whatever order the
// command line gives. Headers with no include between them keep the order they were loaded in, and
// sources keep command-line order. A file reached again, by a second include or under another path
// text, is neither loaded nor merged again and keeps the path text it was first reached by.
// Includes resolve against the including file's folder, so ../core/x.h from src/main.cpp is
// core/x.h.
std::vector<Case> OrderCases() {
    // b.h includes a.h. The two cases that share these files differ only in the order of their -i
    // values, and both must produce includedFirst.
    const std::vector<FixtureFile> includerAndIncluded = {{"a.h", "int a;\n"},
                                                          {"b.h", "#include \"a.h\"\nint b;\n"}};
    // a.h leads because b.h includes it, even when b.h is named and loaded first; both inputs are
    // headers, so the source side stays kEmptySource.
    const std::string includedFirst =
        "#pragma once\n\n/*** a.h ***/\n\nint a;\n\n/*** b.h ***/\n\nint b;\n";
    // In the first case the Loaded lines run main.cpp, a.h, c.h, b.h: the include of c.h inside
    // a.h is followed before main.cpp's next include, b.h. The merged header then holds c.h, a.h
    // and b.h, each after what it includes, and main.cpp keeps only its body because include lines
    // are dropped. The chain case shows the same rule from the other side: c.h loads first but is
    // merged last.
    return {

        Case("loading follows includes depth first")
            .Given({{"main.cpp",
                     "#include \"a.h\"\n#include \"b.h\"\nint main() { return a() + b(); }\n"},
                    {"a.h", "#include \"c.h\"\ninline int a() { return c(); }\n"},
                    {"b.h", "inline int b() { return 2; }\n"},
                    {"c.h", "inline int c() { return 1; }\n"}})
            .Run({"-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + Loaded("a.h") + Loaded("c.h") +
                    Loaded("b.h") + MergeLines())
            .Writes({{"merged.h",
                      "#pragma once\n"
                      "\n/*** c.h ***/\n\ninline int c() { return 1; }\n"
                      "\n/*** a.h ***/\n\ninline int a() { return c(); }\n"
                      "\n/*** b.h ***/\n\ninline int b() { return 2; }\n"},
                     {"merged.cpp",
                      "#include \"merged.h\"\n"
                      "\n/*** main.cpp ***/\n\nint main() { return a() + b(); }\n\n"}}),

        Case("header order ignores command-line order with the includer named first")
            .Given(includerAndIncluded)
            .Run({"-i", "b.h", "a.h"})
            .Prints(ExtensionLines() + Loaded("b.h") + Loaded("a.h") + MergeLines())
            .Writes({{"merged.h", includedFirst}, {"merged.cpp", kEmptySource}}),
        Case("header order ignores command-line order with the included named first")
            .Given(includerAndIncluded)
            .Run({"-i", "a.h", "b.h"})
            .Prints(ExtensionLines() + Loaded("a.h") + Loaded("b.h") + MergeLines())
            .Writes({{"merged.h", includedFirst}, {"merged.cpp", kEmptySource}}),

        Case("independent headers keep load order")
            .Given({{"a.h", "int a;\n"}, {"b.h", "int b;\n"}, {"c.h", "int c;\n"}})
            .Run({"-i", "c.h", "a.h", "b.h"})
            .Prints(ExtensionLines() + Loaded("c.h") + Loaded("a.h") + Loaded("b.h") + MergeLines())
            .Writes({{"merged.h",
                      "#pragma once\n\n/*** c.h ***/\n\nint c;\n\n/*** a.h ***/\n\nint a;\n"
                      "\n/*** b.h ***/\n\nint b;\n"}}),

        Case("a chain of includes is merged from its far end")
            .Given({{"c.h", "#include \"b.h\"\nint c;\n"},
                    {"b.h", "#include \"a.h\"\nint b;\n"},
                    {"a.h", "int a;\n"}})
            .Run({"-i", "c.h"})
            .Prints(ExtensionLines() + Loaded("c.h") + Loaded("b.h") + Loaded("a.h") + MergeLines())
            .Writes({{"merged.h",
                      "#pragma once\n\n/*** a.h ***/\n\nint a;\n\n/*** b.h ***/\n\nint b;\n"
                      "\n/*** c.h ***/\n\nint c;\n"}}),

        Case("a header included twice is read and merged once")
            .Given({{"b.h", "#include \"a.h\"\nint b;\n#include \"a.h\"\n"}, {"a.h", "int a;\n"}})
            .Run({"-i", "b.h"})
            .Prints(ExtensionLines() + Loaded("b.h") + Loaded("a.h") + MergeLines())
            .Writes({{"merged.h",
                      "#pragma once\n\n/*** a.h ***/\n\nint a;\n\n/*** b.h ***/\n\nint b;\n"}}),

        // "./a.h" is made absolute, so its text differs from "a.h" and it counts as another file.

        Case("one file under two path texts is merged once under the first")
            .Given({{"a.h", "int a;\n"}, {"a.cpp", "int f() { return 1; }\n"}})
            .Run({"-i", "a.h", "./a.h", "a.cpp", "./a.cpp", "{tmp}/a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.h") + Loaded("a.cpp") + MergeLines())
            .Writes({{"merged.h", "#pragma once\n\n/*** a.h ***/\n\nint a;\n"},
                     {"merged.cpp",
                      "#include \"merged.h\"\n\n/*** a.cpp ***/\n\nint f() { return 1; }\n\n"}}),

        Case("sources keep command-line order")
            .Given({{"a.cpp", "int a;\n"}, {"b.cpp", "int b;\n"}})
            .Run({"-i", "b.cpp", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("b.cpp") + Loaded("a.cpp") + MergeLines())
            .Writes({{"merged.cpp",
                      "#include \"merged.h\"\n\n/*** b.cpp ***/\n\nint b;\n\n"
                      "\n/*** a.cpp ***/\n\nint a;\n\n"}}),

        Case("includes resolve against the including file's folder")
            .Given(
                {{"src/main.cpp",
                  "#include \"util.h\"\n#include \"../core/x.h\"\nint main() { return u + x; }\n"},
                 {"src/util.h", "int u;\n"},
                 {"core/x.h", "int x;\n"}})
            .Run({"-i", "src/main.cpp"})
            .Prints(ExtensionLines() + Loaded("src/main.cpp") + Loaded("src/util.h") +
                    Loaded("core/x.h") + MergeLines())
            .Writes({{"merged.h",
                      "#pragma once\n\n/*** src/util.h ***/\n\nint u;\n"
                      "\n/*** core/x.h ***/\n\nint x;\n"},
                     {"merged.cpp",
                      "#include \"merged.h\"\n\n/*** src/main.cpp ***/\n\n"
                      "int main() { return u + x; }\n\n"}})};
}

// Each row merges one file; the interesting part is what is left of its text.
std::vector<Case> ParserCases() {
    return {

        Case("blank lines of spaces and tabs are dropped and the last line gets a line feed")
            .Given({{"a.cpp", "\n  \n\t\nint a;\n \t \n\f\n\nint b;"}})
            .Run({"-i", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + MergeLines())
            .Writes({{"merged.cpp",
                      "#include \"merged.h\"\n\n/*** a.cpp ***/\n\nint a;\n\f\nint b;\n\n"}}),

        Case("a CR LF file keeps its lone carriage returns and resolves includes without them")
            .Given({{"main.cpp", "#include \"a.h\"\r\n\r\nint main() { return a; }\r\n"},
                    {"a.h", "#pragma once\r\n\r\nextern int a;\r\n"}})
            .Run({"-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + Loaded("a.h") + MergeLines())
            .Writes({{"merged.h", "#pragma once\n\n/*** a.h ***/\n\n\r\nextern int a;\r\n"},
                     {"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\n\r\nint main() { return a; "
                      "}\r\n\n"}}),

        Case("an include inside a comment is followed and dropped")
            .Given({{"main.cpp", "// #include \"a.h\"\n/* #include \"b.h\" */\nint main() {}\n"},
                    {"a.h", "int a;\n"},
                    {"b.h", "int b;\n"}})
            .Run({"-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + Loaded("a.h") + Loaded("b.h") +
                    MergeLines())
            .Writes({{"merged.h",
                      "#pragma once\n\n/*** a.h ***/\n\nint a;\n\n/*** b.h ***/\n\nint b;\n"},
                     {"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\nint main() {}\n\n"}}),

        Case("an include in a disabled block is followed and dropped")
            .Given({{"main.cpp", "#if 0\n#include \"a.h\"\n#endif\nint main() {}\n"},
                    {"a.h", "int a;\n"}})
            .Run({"-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + Loaded("a.h") + MergeLines())
            .Writes({{"merged.h", "#pragma once\n\n/*** a.h ***/\n\nint a;\n"},
                     {"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\n#if 0\n#endif\nint main() "
                      "{}\n\n"}}),

        Case("an include line is dropped whole wherever the directive stands")
            .Given(
                {{"main.cpp",
                  "  #include \"a.h\"\nint lost1; #include \"b.h\"\n#include \"c.h\" int lost2;\n"
                  "int main() {}\n"},
                 {"a.h", "int a;\n"},
                 {"b.h", "int b;\n"},
                 {"c.h", "int c;\n"}})
            .Run({"-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + Loaded("a.h") + Loaded("b.h") +
                    Loaded("c.h") + MergeLines())
            .Writes({{"merged.h",
                      "#pragma once\n\n/*** a.h ***/\n\nint a;\n\n/*** b.h ***/\n\nint b;\n"
                      "\n/*** c.h ***/\n\nint c;\n"},
                     {"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\nint main() {}\n\n"}}),

        Case("an include without a closing quote runs to the end of the line")
            .Given({{"main.cpp", "#include \"inc/a.h\nint main() {}\n"}, {"inc/a.h", "int a;\n"}})
            .Run({"-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + Loaded("inc/a.h") + MergeLines())
            .Writes({{"merged.h", "#pragma once\n\n/*** inc/a.h ***/\n\nint a;\n"},
                     {"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\nint main() {}\n\n"}}),

        Case("a hash followed by a space and include is not an include")
            .Given({{"main.cpp", "# include \"a.h\"\nint main() {}\n"}, {"a.h", "int a;\n"}})
            .Run({"-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + MergeLines())
            .Writes({{"merged.h", kEmptyHeader},
                     {"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\n# include \"a.h\"\nint "
                      "main() {}\n\n"}}),

        Case("an angle include stays in the text")
            .Given({{"main.cpp", "#include <cstdio>\nint main() {}\n"}})
            .Run({"-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + MergeLines())
            .Writes({{"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\n#include "
                      "<cstdio>\nint main() {}\n\n"}}),

        Case("an angle include with a quoted name in its comment is followed and dropped")
            .Given({{"main.cpp", "#include <cstdio> // see \"a.h\"\nint main() {}\n"},
                    {"a.h", "int a;\n"}})
            .Run({"-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + Loaded("a.h") + MergeLines())
            .Writes({{"merged.h", "#pragma once\n\n/*** a.h ***/\n\nint a;\n"},
                     {"merged.cpp",
                      "#include \"merged.h\"\n\n/*** main.cpp ***/\n\nint main() {}\n\n"}}),

        // An include text that is no valid path leaves the including file's folder, which has
        // no extension.
        Case("an empty include text names the including folder")
            .Given({{"main.cpp", "#include \"\"\nint main() {}\n"}})
            .Run({"-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + Reading("."))
            .Complains(UnknownExtension("."))
            .Exits(255)
            .WritesNothing(),

        Case("an include text of two slashes names the root")
            .Given({{"src/main.cpp", "#include \"//\"\nint main() {}\n"}})
            .Run({"-i", "src/main.cpp"})
            .Prints(ExtensionLines() + Loaded("src/main.cpp") + Reading("/"))
            .Complains(UnknownExtension("/"))
            .Exits(255)
            .WritesNothing(),

        Case("pragma once lines are dropped in every spelling but a double space")
            .Given({{"a.h",
                     "#pragma once\n// #pragma once in a comment\n#pragma once // guard\n"
                     "  #pragma once\n#pragma  once\nint a;\n"}})
            .Run({"-i", "a.h"})
            .Prints(ExtensionLines() + Loaded("a.h") + MergeLines())
            .Writes({{"merged.h", "#pragma once\n\n/*** a.h ***/\n\n#pragma  once\nint a;\n"}}),

        // The blank line ends a continued macro; without it the next line would join the macro.
        Case("a blank line after a backslash-continued line is kept")
            .Given({{"a.h", "#define A \\\n\t\n\nint a;\n#define B \\\r\n\nint b;\n"}})
            .Run({"-i", "a.h"})
            .Prints(ExtensionLines() + Loaded("a.h") + MergeLines())
            .Writes({{"merged.h",
                      "#pragma once\n\n/*** a.h ***/\n\n#define A \\\n\t\nint "
                      "a;\n#define B \\\r\n\nint b;\n"}})};
}

// Failure cases. An unknown extension, on an input or an include, ends the run with nothing
// written, and so does an input that cannot be read. A missing input still lets the later inputs
// load before the run ends, and an existing merged.h stays as it was. A missing include is not
// fatal: it is reported with the file and line that included it, and it is merged as its banner
// and an empty line. OneStream cases send both streams to one place and check that the lines come
// in the order they were made.
std::vector<Case> FailureCases() {
    // When standard output is full, a merge writes both files and then fails, and a listing fails.
    // A quiet run prints nothing, so it succeeds. An output folder that does not exist fails
    // before anything loads, while --out without a value fails only after loading, unlike --in
    // without a value. Under a 100-byte size limit a failed write of either file leaves neither
    // behind, and the header case shows both files are compiled before the first write. A header
    // cycle is reported at the header reached twice, then one line per include around the cycle.
    return {
        Case("an input with an unknown extension ends the run unmerged")
            .Given({{"a.cpp", "int a;\n"}, {"notes.txt", "text\n"}})
            .Run({"-i", "a.cpp", "notes.txt"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + Reading("notes.txt"))
            .Complains(UnknownExtension("notes.txt"))
            .Exits(255)
            .WritesNothing(),

        Case("an include with an unknown extension ends the run unmerged")
            .Given({{"main.cpp", "#include \"table.inc\"\nint main() {}\n"},
                    {"table.inc", "1, 2, 3\n"}})
            .Run({"-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + Reading("table.inc"))
            .Complains(UnknownExtension("table.inc"))
            .Exits(255)
            .WritesNothing(),

        Case("a missing input ends the run after loading and nothing is written")
            .Given({{"a.cpp", "int a;\n"}, {"merged.h", "old header\n"}})
            .Run({"-i", "gone.cpp", "a.cpp"})
            .Prints(ExtensionLines() + Reading("gone.cpp") + Loaded("a.cpp"))
            .Complains(CannotOpen("gone.cpp"))
            .Exits(255)
            .Writes({{"merged.h", "old header\n"}})
            .MustNotCreate({"merged.cpp"}),

        Case("a missing input ends a listing before its lists")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"--list", "-i", "a.cpp", "src/*.cpp"})
            .Complains(CannotOpen("src/*.cpp"))
            .Exits(255),

        Case("output and error lines sent to one place come in the order they were made")
            .Given({{"main.cpp", "#include \"gone.h\"\n#include \"b.h\"\nint main() {}\n"},
                    {"b.h", "int b;\n"}})
            .Run({"-i", "main.cpp"})
            .OneStream()
            .Prints(ExtensionLines() + Loaded("main.cpp") + Reading("gone.h") +
                    CannotOpen("gone.h") + IncludedFrom("main.cpp", 1) + Loaded("b.h") +
                    MergeLines()),

        Case("a failure that ends the run comes after every line before it")
            .Given({{"a.cpp", "int a;\n"}, {"notes.txt", "text\n"}})
            .Run({"-i", "a.cpp", "notes.txt"})
            .OneStream()
            .Prints(ExtensionLines() + Loaded("a.cpp") + Reading("notes.txt") +
                    UnknownExtension("notes.txt"))
            .Exits(255)
            .WritesNothing(),

        Case("progress lines that cannot be written fail the run after the pair is written")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"-i", "a.cpp"})
            .StdoutToFullDevice()
            .Complains("Fail! Unable to write standard output!\n" +
                       Reason("No space left on device"))
            .Exits(255)
            .Writes(
                {{"merged.h", kEmptyHeader},
                 {"merged.cpp", std::string(kEmptySource) + "\n/*** a.cpp ***/\n\nint a;\n\n"}}),

        Case("a listing that cannot be written fails")
            .Given({{"a.h", "int a;\n"}})
            .Run({"--list", "-i", "a.h"})
            .StdoutToFullDevice()
            .Complains("Fail! Unable to write standard output!\n" +
                       Reason("No space left on device"))
            .Exits(255)
            .WritesNothing(),

        Case("a quiet merge writes nothing to standard output and cannot fail on it")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"-q", "-i", "a.cpp"})
            .StdoutToFullDevice()
            .Writes(
                {{"merged.cpp", std::string(kEmptySource) + "\n/*** a.cpp ***/\n\nint a;\n\n"}}),

        Case("a missing include is merged as its banner and an empty line")
            .Given({{"main.cpp", "#include \"gone.h\"\n#include \"b.h\"\nint main() {}\n"},
                    {"b.h", "int b;\n"}})
            .Run({"-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + Reading("gone.h") + Loaded("b.h") +
                    MergeLines())
            .Complains(CannotOpen("gone.h") + IncludedFrom("main.cpp", 1))
            .Writes(
                {{"merged.h", "#pragma once\n\n/*** gone.h ***/\n\n\n/*** b.h ***/\n\nint b;\n"},
                 {"merged.cpp",
                  "#include \"merged.h\"\n\n/*** main.cpp ***/\n\nint main() {}\n\n"}}),

        // A folder opens as a stream but cannot be read.

        Case("an input that cannot be read ends the run after loading")
            .Given({{"dir.h/inside.h", "int inside;\n"}, {"a.cpp", "int a;\n"}})
            .Run({"-i", "dir.h", "a.cpp"})
            .Prints(ExtensionLines() + Reading("dir.h") + Loaded("a.cpp"))
            .Complains(CannotRead("dir.h"))
            .Exits(255)
            .WritesNothing(),

        Case("out into a missing folder fails before loading anything")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"--out", "build/lib", "-i", "a.cpp"})
            .Prints("")
            .Complains("Fail! Unable to open ofilestream for build/lib.h\nFail! Reason: No such "
                       "file or directory\n")
            .Exits(255)
            .MustNotCreate({"build", "lib.h", "lib.cpp"}),

        Case("an existing output is replaced by a shorter one")
            .Given({{"a.cpp", "int a;\n"},
                    {"merged.h", "#pragma once\n" + kLongComment},
                    {"merged.cpp", "#include \"merged.h\"\n" + kLongComment + kLongComment}})
            .Run({"-i", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + MergeLines())
            .Writes({{"merged.h", kEmptyHeader},
                     {"merged.cpp", "#include \"merged.h\"\n\n/*** a.cpp ***/\n\nint a;\n\n"}}),

        Case("a header that includes itself is a cycle")
            .Given({{"a.h", "#include \"a.h\"\nint a;\n"}})
            .Run({"-i", "a.h"})
            .Prints(ExtensionLines() + Loaded("a.h") + "Compiling header file...\n")
            .Complains("Fail! Header include cycle! Path: a.h\n"
                       "Fail! Cycle: a.h includes a.h\n")
            .Exits(255)
            .WritesNothing(),

        // x.h is not on the cycle itself; the header named is the one reached twice, and
        // the lines after it walk the cycle from there.
        Case("a header cycle is reported at the header reached twice")
            .Given({{"x.h", "#include \"a.h\"\nint x;\n"},
                    {"a.h", "#include \"b.h\"\nint a;\n"},
                    {"b.h", "#include \"a.h\"\nint b;\n"},
                    {"free.h", "int free;\n"}})
            .Run({"-i", "free.h", "x.h"})
            .Prints(ExtensionLines() + Loaded("free.h") + Loaded("x.h") + Loaded("a.h") +
                    Loaded("b.h") + "Compiling header file...\n")
            .Complains("Fail! Header include cycle! Path: a.h\n"
                       "Fail! Cycle: a.h includes b.h\n"
                       "Fail! Cycle: b.h includes a.h\n")
            .Exits(255)
            .WritesNothing(),

        Case("a header that includes a source file fails")
            .Given({{"x.h", "#include \"y.h\"\nint x;\n"},
                    {"y.h", "#include \"impl.cpp\"\nint y;\n"},
                    {"impl.cpp", "int impl;\n"}})
            .Run({"-i", "x.h"})
            .Prints(ExtensionLines() + Loaded("x.h") + Loaded("y.h") + Loaded("impl.cpp") +
                    "Compiling header file...\n")
            .Complains("Fail! Header file includes a source file! Path: y.h\n")
            .Exits(255)
            .WritesNothing(),

        Case("out without a value fails after loading")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"-i", "a.cpp", "--out"})
            .Prints(ExtensionLines() + Loaded("a.cpp"))
            .Complains("Fail! Option --out needs a value!\n")
            .Exits(255)
            .MustNotCreate({".h", ".cpp"})
            .WritesNothing(),

        Case("a header write past the file size limit fails")
            .Given({{"a.h", kLongComment}})
            .Run({"-i", "a.h"})
            .FileSizeLimit(100)
            .Prints(ExtensionLines() + Loaded("a.h") +
                    "Compiling header file...\nCompiling source file...\n"
                    "Writing file: merged.h\n")
            .Complains(
                "Fail! Unable to write ofilestream for merged.h\nFail! Reason: File too large\n")
            .Exits(255)
            .WritesNothing(),

        Case("a source write past the file size limit writes neither output")
            .Given({{"a.cpp", kLongComment}})
            .Run({"-i", "a.cpp"})
            .FileSizeLimit(100)
            .Prints(ExtensionLines() + Loaded("a.cpp") + MergeLines())
            .Complains(
                "Fail! Unable to write ofilestream for merged.cpp\nFail! Reason: File too large\n")
            .Exits(255)
            .WritesNothing()};
}

// Fixture with no state of its own. Each of the four suites below instantiates it, so every case,
// whatever its group, runs through the same body with its Case as the parameter.
class Tool : public ::testing::TestWithParam<Case> {};

// TWOFOLD_BINARY names the executable under test, and RunAndCheck does both the run and the
// comparison, so nothing here differs from one case to the next.
TEST_P(Tool, Run) {
    // A failing case shows up under the name CaseName gives it, so the body needs no message of
    // its own.
    e2e::RunAndCheck(TWOFOLD_BINARY, GetParam());
}

// gtest accepts only letters, digits and underscores in a parameter's name, so the sentence naming
// each case goes through TestNameOf. Within one suite, two names that come out the same would
// clash.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    // Only the case's name field feeds the test name, so rewording a case's description renames
    // its test.
    return e2e::TestNameOf(info.param.name);
}

// The prefix leads each full test name, as in Options/Tool.Run/ followed by the case name, so a
// filter can select one group of cases.
INSTANTIATE_TEST_SUITE_P(Options, Tool, ::testing::ValuesIn(OptionCases()), CaseName);
// Order cases check which files load and where the merged outputs put them.
INSTANTIATE_TEST_SUITE_P(Order, Tool, ::testing::ValuesIn(OrderCases()), CaseName);
// Some parser cases also stop with status 255, when an include text resolves to a folder such as .
// or /.
INSTANTIATE_TEST_SUITE_P(ParserPasses, Tool, ::testing::ValuesIn(ParserCases()), CaseName);
// Failures is registered last, and gtest runs suites in registration order unless told to shuffle.
INSTANTIATE_TEST_SUITE_P(Failures, Tool, ::testing::ValuesIn(FailureCases()), CaseName);

}  // namespace

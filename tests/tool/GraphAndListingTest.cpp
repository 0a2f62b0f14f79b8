// The include graph (--graph), the listing for tools (--list-format json) and private headers
// (--private-headers): exact bytes for small trees, the graph rendered by Graphviz and the
// listing read back by a JSON parser.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/ConsoleLines.h"
#include "support/ToolCase.h"
#include "support/ToolRun.h"

namespace {

using namespace e2e;

// Checks the tool's include graph (--graph), JSON listing (--list-format json) and private-header
// split (--private-headers) by running the tool on small fixture trees. Each case's expected
// output is compared byte for byte. Legend, Node and Edge rebuild the DOT text in the layout the
// tool writes, so the expected graphs below stay short. The fixture trees and expected strings are
// shared by three ToolCase lists, which feed one parameterized suite through RunAndCheck. Further
// tests pass the written graph through Graphviz dot and the JSON listing through Python's json
// module, using file names with quotes, tabs, newlines and bytes that are not UTF-8.
constexpr char kDot[] = "/usr/bin/dot";
// Fixed interpreter path; each Python test asserts it exists first, so a machine without Python
// fails with the install hint rather than a confusing run error.
constexpr char kPython[] = "/usr/bin/python3";

// The legend with only the entries named, in the legend's order: the nodes "source",
// "public", "private", "header", "inline", "unopened", "kept", then the lines "include",
// "kept", "blocks", "moved", "placed".
std::string Legend(const std::vector<std::string>& nodes, const std::vector<std::string>& lines) {
    // The order of this table, not the order of the caller's vector, fixes the order of the
    // emitted legend nodes. "private" and "header" both emit the node id "legend_header" and
    // differ only in label, so each case names one of them and not both.
    const std::pair<std::string, std::string> nodeLines[] = {
        {"source", "\"legend_source\" [label=\"source\", shape=ellipse]"},
        {"public", "\"legend_public\" [label=\"public header\", shape=box, peripheries=2]"},
        {"private", "\"legend_header\" [label=\"private header\", shape=box]"},
        {"header", "\"legend_header\" [label=\"header\", shape=box]"},
        {"inline", "\"legend_inline\" [label=\"inline file\", shape=note]"},
        {"unopened",
         "\"legend_unopened\" [label=\"could not be opened\", shape=octagon, style=dashed, "
         "color=red]"},
        {"kept", "\"legend_kept\" [label=\"\\\"name as written\\\"\", shape=plaintext]"},
    };
    // These attribute lists match the marks used on real edges (kCycleMark for "blocks",
    // kMovedMark for "moved", the dotted blue isolate edge for "placed"), so a legend entry and
    // the edges it explains look the same.
    const std::pair<std::string, std::string> edgeLines[] = {
        {"include", "[label=\"include line (its number)\"]"},
        {"kept", "[label=\"kept include\", style=dashed]"},
        {"blocks", "[label=\"blocks the header order\", color=red, fontcolor=red, penwidth=2]"},
        {"moved",
         "[label=\"moved by the merge (--warn-moved)\", color=darkorange, fontcolor=darkorange]"},
        {"placed",
         "[label=\"placed before its first source (--isolate)\", style=dotted, color=blue, "
         "fontcolor=blue]"},
    };
    // Plain linear lookup over a few names. A name that appears in neither table is never matched
    // and adds nothing, so a misspelt entry silently drops from the expected legend.
    const auto named = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // A subgraph whose name starts with "cluster" is drawn by Graphviz as a boxed group. That is
    // what gathers the legend entries under the "Legend" label.
    std::string legend = "  subgraph \"cluster_legend\" {\n    label=\"Legend\";\n";
    for (const auto& [name, line] : nodeLines) {
        if (named(nodes, name)) {
            legend += "    " + line + ";\n";
        }
    }
    // Each named edge style gets two fresh point nodes, numbered across all entries. For lines
    // {"include", "kept", "moved"}, include draws legend_p0 -> legend_p1, kept draws p2 -> p3 and
    // moved draws p4 -> p5. Which numbers an entry gets depends only on which styles are named.
    int point = 0;
    for (const auto& [name, style] : edgeLines) {
        if (named(lines, name)) {
            // from and to are built in separate statements, so the two increments happen in a
            // defined order and from always takes the even number.
            const std::string from = "\"legend_p" + std::to_string(point++) + "\"";
            const std::string to = "\"legend_p" + std::to_string(point++) + "\"";
            legend += "    " + from + " [shape=point];\n    " + to + " [shape=point];\n    " +
                      from + " -> " + to + " " + style + ";\n";
        }
    }
    // With both vectors empty this returns just the cluster header and its closing brace. With
    // only nodes named, as in the lone-source case, no point nodes are emitted.
    return legend + "  }\n";
}

// A file's node in its folder's box, its path as label and tooltip.
std::string Node(int id, const std::string& path, const std::string& style) {
    // Nodes are indented four spaces because they sit inside a folder cluster, and the id becomes
    // "f<id>". The path is inserted with no escaping, so it only suits paths without quotes or
    // backslashes; the odd-name test matches escaped names on its own.
    return "    \"f" + std::to_string(id) + "\" [label=\"" + path + "\", tooltip=\"" + path +
           "\", " + style + "];\n";
}

// An include line's edge: its number as label, "FILE:LINE -> TARGET" as tooltip.
std::string Edge(int from, const std::string& to, int line, const std::string& tooltip,
                 const std::string& style = "") {
    // from is a node number, while to is a full node id, so an edge can point at a file ("f1") or
    // at a kept-name node ("k0"). style must start with ", " since it is appended after the
    // tooltip. Example: Edge(0, "f1", 1, "main.cpp:1 -> a.h") gives  "f0" -> "f1" [label="1",
    // tooltip="main.cpp:1 -> a.h"];.
    return "  \"f" + std::to_string(from) + "\" -> \"" + to + "\" [label=\"" +
           std::to_string(line) + "\", tooltip=\"" + tooltip + "\"" + style + "];\n";
}

// Two sources that define helper for themselves; a.cpp alone reaches p.h.
const std::vector<FixtureFile> kTwoHelpers = {
    {"a.cpp", "#include \"p.h\"\nstatic int helper() { return P; }\n"},
    {"p.h", "#define P 1\n"},
    {"b.cpp", "static int helper() { return 2; }\n"},
};

// Same attributes as the legend's "blocks" entry. The cases use it both for the includes that make
// up a header cycle and for a header's include of a source.
constexpr char kCycleMark[] = ", color=red, fontcolor=red, penwidth=2";
// Same attributes as the legend's "moved" entry, put on an include that the merge moves because it
// follows code.
constexpr char kMovedMark[] = ", color=darkorange, fontcolor=darkorange";

// A source that reaches a header (which includes another after code, so the merge moves it),
// a kept header, a header that cannot be opened and an inline file.
const std::vector<FixtureFile> kEveryKind = {
    {"src/main.cpp",
     "#include \"api.h\"\n#include \"config.h\"\n#include \"absent.h\"\n"
     "#include \"table.inc\"\nint main() {}\n"},
    {"src/api.h", "#pragma once\nint api();\n#include \"util/detail.h\"\n"},
    {"src/util/detail.h", "#pragma once\nint detail;\n"},
    {"src/table.inc", "1,\n"},
};
const std::vector<std::string> kEveryKindOptions = {
    "-q", "--keep", "config.h", "--file-extensions-inline", "inc", "-i", "src/main.cpp"};

// One cluster per folder: src holds main.cpp, api.h, absent.h and table.inc, and src/util holds
// detail.h. detail.h takes id 2, ahead of absent.h (3) and table.inc (4), so ids do not follow
// main.cpp's line order. The kept config.h has no file node but a plaintext "k0" node outside
// every cluster, with a dashed edge. Only api.h's include of detail.h carries the moved mark,
// because it follows code. The legend names only the kinds this tree has.
const std::string kEveryKindGraph =
    "digraph \"includes\" {\n"
    "  rankdir=LR;\n"
    "  subgraph \"cluster_0\" {\n"
    "    label=\"src\";\n" +
    Node(0, "src/main.cpp", "shape=ellipse") + Node(1, "src/api.h", "shape=box") +
    Node(3, "src/absent.h", "shape=octagon, style=dashed, color=red") +
    Node(4, "src/table.inc", "shape=note") +
    "  }\n"
    "  subgraph \"cluster_1\" {\n"
    "    label=\"src/util\";\n" +
    Node(2, "src/util/detail.h", "shape=box") +
    "  }\n"
    "  \"k0\" [label=\"\\\"config.h\\\"\", tooltip=\"\\\"config.h\\\"\", shape=plaintext];\n" +
    Edge(0, "f1", 1, "src/main.cpp:1 -> src/api.h") +
    Edge(0, "k0", 2, "src/main.cpp:2 -> \\\"config.h\\\"", ", style=dashed") +
    Edge(0, "f3", 3, "src/main.cpp:3 -> src/absent.h") +
    Edge(0, "f4", 4, "src/main.cpp:4 -> src/table.inc") +
    Edge(1, "f2", 3, "src/api.h:3 -> src/util/detail.h", kMovedMark) +
    Legend({"source", "header", "inline", "unopened", "kept"}, {"include", "kept", "moved"}) +
    "}\n";

// main.cpp includes a.h, which includes b.h, which includes a.h again after c.h.
const std::vector<FixtureFile> kCycle = {
    {"main.cpp", "#include \"a.h\"\nint main() {}\n"},
    {"a.h", "#pragma once\n#include \"b.h\"\n"},
    {"b.h", "#pragma once\n#include \"c.h\"\n#include \"a.h\"\n"},
    {"c.h", "#pragma once\n"},
};

// Only the two includes that close the loop, a.h:2 and b.h:3, carry the red mark. b.h's include of
// c.h stays plain even though it comes from a header on the cycle.
const std::string kCycleGraph =
    "digraph \"includes\" {\n"
    "  rankdir=LR;\n"
    "  subgraph \"cluster_0\" {\n"
    "    label=\".\";\n" +
    Node(0, "main.cpp", "shape=ellipse") + Node(1, "a.h", "shape=box") +
    Node(2, "b.h", "shape=box") + Node(3, "c.h", "shape=box") + "  }\n" +
    Edge(0, "f1", 1, "main.cpp:1 -> a.h") + Edge(1, "f2", 2, "a.h:2 -> b.h", kCycleMark) +
    Edge(2, "f3", 2, "b.h:2 -> c.h") + Edge(2, "f1", 3, "b.h:3 -> a.h", kCycleMark) +
    Legend({"source", "header"}, {"include", "blocks"}) + "}\n";

// The cycle is reported starting at a.h, with one line per include in the loop. The cycle case,
// its --list variant, the JSON cycle case and the rendering test all use it, and they expect exit
// 255.
const std::string kCycleFailure =
    "Fail! Header include cycle! Path: a.h\n"
    "Fail! Cycle: a.h includes b.h\n"
    "Fail! Cycle: b.h includes a.h\n";

// A library whose public header is named with --in; its source reaches a private header that
// includes the public one, and a second private header.
const std::vector<FixtureFile> kLibrary = {
    {"lib/api.h", "#pragma once\nint api(int x);\n"},
    {"lib/internal.h",
     "#pragma once\n#include \"api.h\"\n#define MIN(a, b) ((a) < (b) ? (a) : (b))\n"},
    {"lib/limits.h", "#pragma once\n#define LIMIT 3\n"},
    {"lib/api.cpp",
     "#include \"internal.h\"\n#include \"limits.h\"\nint api(int x) { return MIN(x, LIMIT); }\n"},
};

std::vector<ToolCase> GraphCases() {
    // The cycle case expects "Writing file: g.dot" to be printed before "Compiling header
    // file...", so the graph is on disk before the header order fails, and the run still exits
    // 255. The same graph comes out with --list, and a header including a source gets the blocking
    // mark too. In the isolate case each source that renames helper gets a second label line, plus
    // a dotted edge from p.h to a.cpp. A graph path in a missing folder fails with the system
    // reason. In "--graph --in", --in is read as a missing value.
    return {
        ToolCase("graph shows every kind of file and include")
            .Given(kEveryKind)
            .Run([] {
                // Lambda invoked on the spot so the shared options can follow "--graph g.dot"
                // inside a single expression.
                std::vector<std::string> args = {"--graph", "g.dot"};
                args.insert(args.end(), kEveryKindOptions.begin(), kEveryKindOptions.end());
                return args;
            }())
            .Complains(CannotOpen("src/absent.h") + e2e::IncludedFrom("src/main.cpp", 3))
            .Writes({{"g.dot", kEveryKindGraph},
                     {"merged.cpp",
                      "#include \"merged.h\"\n\n"
                      "/*** src/main.cpp ***/\n\n"
                      "#include \"config.h\"\n1,\n"
                      "int main() {}\n\n"}}),

        ToolCase("graph is written before a header cycle ends the run and marks its includes")
            .Given(kCycle)
            .Run({"--graph", "g.dot", "-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + Loaded("a.h") + Loaded("b.h") +
                    Loaded("c.h") + "Writing file: g.dot\nCompiling header file...\n")
            .Complains(kCycleFailure)
            .Exits(255)
            .Writes({{"g.dot", kCycleGraph}})
            .WritesNothing(),

        ToolCase("graph marks a cycle's includes through an inline file, which the cycle names")
            .Given({{"m.cpp", "#include \"a.h\"\n"},
                    {"a.h", "#pragma once\n#include \"i.inl\"\n"},
                    {"i.inl", "#include \"b.h\"\n"},
                    {"b.h", "#pragma once\n#include \"a.h\"\n"}})
            .Run({"-q", "--file-extensions-inline", "inl", "--graph", "g.dot", "-i", "m.cpp"})
            .Complains("Fail! Header include cycle! Path: a.h\n"
                       "Fail! Cycle: a.h includes i.inl\n"
                       "Fail! Cycle: i.inl includes b.h\n"
                       "Fail! Cycle: b.h includes a.h\n")
            .Exits(255)
            .Writes({{"g.dot",
                      "digraph \"includes\" {\n"
                      "  rankdir=LR;\n"
                      "  subgraph \"cluster_0\" {\n"
                      "    label=\".\";\n" +
                          Node(0, "m.cpp", "shape=ellipse") + Node(1, "a.h", "shape=box") +
                          Node(2, "i.inl", "shape=note") + Node(3, "b.h", "shape=box") +
                          "  }\n" + Edge(0, "f1", 1, "m.cpp:1 -> a.h") +
                          Edge(1, "f2", 2, "a.h:2 -> i.inl", kCycleMark) +
                          Edge(2, "f3", 1, "i.inl:1 -> b.h", kCycleMark) +
                          Edge(3, "f1", 2, "b.h:2 -> a.h", kCycleMark) +
                          Legend({"source", "header", "inline"}, {"include", "blocks"}) +
                          "}\n"}})
            .WritesNothing(),

        ToolCase("graph marks the include of a source by a header")
            .Given({{"main.cpp", "#include \"a.h\"\n"},
                    {"a.h", "#include \"impl.cpp\"\n"},
                    {"impl.cpp", "int x;\n"}})
            .Run({"-q", "--graph", "g.dot", "-i", "main.cpp"})
            .Complains("Fail! Header file includes a source file! Path: a.h\n")
            .Exits(255)
            .Writes({{"g.dot",
                      "digraph \"includes\" {\n"
                      "  rankdir=LR;\n"
                      "  subgraph \"cluster_0\" {\n"
                      "    label=\".\";\n" +
                          Node(0, "main.cpp", "shape=ellipse") + Node(1, "a.h", "shape=box") +
                          Node(2, "impl.cpp", "shape=ellipse") + "  }\n" +
                          Edge(0, "f1", 1, "main.cpp:1 -> a.h") +
                          Edge(1, "f2", 1, "a.h:1 -> impl.cpp", kCycleMark) +
                          Legend({"source", "header"}, {"include", "blocks"}) + "}\n"}})
            .WritesNothing(),

        ToolCase("graph with list prints only the list")
            .Given(kCycle)
            .Run({"--list", "--graph", "g.dot", "-i", "main.cpp"})
            .Complains(kCycleFailure)
            .Exits(255)
            .Writes({{"g.dot", kCycleGraph}})
            .WritesNothing(),

        ToolCase("graph marks the public headers with private headers")
            .Given(kLibrary)
            .Run({"-q", "--private-headers", "--graph", "g.dot", "-i", "lib/api.h", "lib/api.cpp"})
            .Writes({{"g.dot",
                      "digraph \"includes\" {\n"
                      "  rankdir=LR;\n"
                      "  subgraph \"cluster_0\" {\n"
                      "    label=\"lib\";\n" +
                          Node(0, "lib/api.h", "shape=box, peripheries=2") +
                          Node(1, "lib/api.cpp", "shape=ellipse") +
                          Node(2, "lib/internal.h", "shape=box") +
                          Node(3, "lib/limits.h", "shape=box") + "  }\n" +
                          Edge(1, "f2", 1, "lib/api.cpp:1 -> lib/internal.h") +
                          Edge(1, "f3", 2, "lib/api.cpp:2 -> lib/limits.h") +
                          Edge(2, "f0", 2, "lib/internal.h:2 -> lib/api.h") +
                          Legend({"source", "public", "private"}, {"include"}) + "}\n"}}),

        ToolCase("graph of a lone source has neither edges nor a legend entry for them")
            .Given({{"main.cpp", "int main() {}\n"}})
            .Run({"-q", "--graph", "g.dot", "-i", "main.cpp"})
            .Writes({{"g.dot",
                      "digraph \"includes\" {\n"
                      "  rankdir=LR;\n"
                      "  subgraph \"cluster_0\" {\n"
                      "    label=\".\";\n" +
                          Node(0, "main.cpp", "shape=ellipse") + "  }\n" +
                          Legend({"source"}, {}) + "}\n"},
                     {"merged.h", "#pragma once\n"},
                     {"merged.cpp", "#include \"merged.h\"\n\n/*** main.cpp ***/\n\nint main() {}\n\n"}}),

        ToolCase("graph marks the renaming sources and the placed headers with isolate")
            .Given(kTwoHelpers)
            .Run({"-q", "--isolate", "--graph", "g.dot", "-i", "a.cpp", "b.cpp"})
            .Writes({{"g.dot",
                      "digraph \"includes\" {\n"
                      "  rankdir=LR;\n"
                      "  subgraph \"cluster_0\" {\n"
                      "    label=\".\";\n"
                      "    \"f0\" [label=\"a.cpp\\nrenames helper\", tooltip=\"a.cpp\", "
                      "shape=ellipse];\n" +
                          Node(1, "p.h", "shape=box") +
                          "    \"f2\" [label=\"b.cpp\\nrenames helper\", tooltip=\"b.cpp\", "
                          "shape=ellipse];\n"
                          "  }\n" +
                          Edge(0, "f1", 1, "a.cpp:1 -> p.h") +
                          "  \"f1\" -> \"f0\" [label=\"placed before\", tooltip=\"p.h placed before "
                          "a.cpp\", style=dotted, color=blue, fontcolor=blue];\n" +
                          Legend({"source", "private"}, {"include", "placed"}) + "}\n"}}),

        ToolCase("graph names its file in the failure when it cannot be written")
            .Given({{"main.cpp", "int main() {}\n"}})
            .Run({"-q", "--graph", "absent/g.dot", "-i", "main.cpp"})
            .Complains("Fail! Unable to write graph file absent/g.dot\n" +
                       Reason("No such file or directory"))
            .Exits(255)
            .WritesNothing(),

        ToolCase("graph without a value is refused before loading")
            .Given({{"main.cpp", "int main() {}\n"}})
            .Run({"--graph", "--in", "main.cpp"})
            .Complains("Fail! Option --graph needs a value!\n")
            .Exits(255)
            .WritesNothing(),
    };
}

// The headers array is in merge order: detail.h comes before api.h, which includes it, and
// absent.h is listed even though it could not be opened. It also appears under "unopened" with the
// system reason. The kept include's path resolves to src/config.h beside main.cpp, although that
// file does not exist in the tree. "from" uses FILE:LINE. The files array is in load order, each
// with its include lines and their actions.
const std::string kEveryKindJson =
    "{\n"
    "  \"sources\": [\"src/main.cpp\"],\n"
    "  \"headers\": [{\"path\": \"src/util/detail.h\", \"public\": true}, {\"path\": "
    "\"src/api.h\", \"public\": true}, {\"path\": \"src/absent.h\", \"public\": true}],\n"
    "  \"inline\": [\"src/table.inc\"],\n"
    "  \"kept\": [{\"name\": \"config.h\", \"angle\": false, \"from\": \"src/main.cpp:2\"}],\n"
    "  \"unopened\": [{\"path\": \"src/absent.h\", \"from\": \"src/main.cpp:3\", \"reason\": "
    "\"No such file or directory\"}],\n"
    "  \"files\": [\n"
    "    {\"path\": \"src/main.cpp\", \"kind\": \"source\", \"includes\": ["
    "{\"line\": 1, \"name\": \"api.h\", \"angle\": false, \"path\": \"src/api.h\", "
    "\"action\": \"followed\"}, "
    "{\"line\": 2, \"name\": \"config.h\", \"angle\": false, \"path\": \"src/config.h\", "
    "\"action\": \"kept\"}, "
    "{\"line\": 3, \"name\": \"absent.h\", \"angle\": false, \"path\": \"src/absent.h\", "
    "\"action\": \"followed\"}, "
    "{\"line\": 4, \"name\": \"table.inc\", \"angle\": false, \"path\": \"src/table.inc\", "
    "\"action\": \"inline\"}]},\n"
    "    {\"path\": \"src/api.h\", \"kind\": \"header\", \"includes\": [{\"line\": 3, \"name\": "
    "\"util/detail.h\", \"angle\": false, \"path\": \"src/util/detail.h\", \"action\": "
    "\"followed\"}]},\n"
    "    {\"path\": \"src/util/detail.h\", \"kind\": \"header\", \"includes\": []},\n"
    "    {\"path\": \"src/absent.h\", \"kind\": \"header\", \"includes\": []},\n"
    "    {\"path\": \"src/table.inc\", \"kind\": \"inline\", \"includes\": []}\n"
    "  ]\n"
    "}\n";

// The listing of m.cpp, whose first include line names <vector> (never found) and whose
// second is `second`; `headers` lists the headers found.
std::string AngleListing(const std::string& second, const std::string& headers) {
    // When headers is empty the files array holds only m.cpp. Otherwise a file entry for
    // inc/lib/a.h follows it, and headers fills the "headers" array. That entry's path is fixed,
    // so callers pass header text for that file only.
    const std::string header =
        headers.empty() ? "" : ",\n    {\"path\": \"inc/lib/a.h\", \"kind\": \"header\", \"includes\": []}";
    // The <vector> line is the same in both angle cases: angle true, path null, "not followed".
    // Only the second include line and the found headers differ between them.
    return "{\n"
           "  \"sources\": [\"m.cpp\"],\n"
           "  \"headers\": [" + headers + "],\n"
           "  \"inline\": [],\n"
           "  \"kept\": [],\n"
           "  \"unopened\": [],\n"
           "  \"files\": [\n"
           "    {\"path\": \"m.cpp\", \"kind\": \"source\", \"includes\": [{\"line\": 1, "
           "\"name\": \"vector\", \"angle\": true, \"path\": null, \"action\": \"not followed\"}, " +
           second + "]}" + header + "\n  ]\n}\n";
}

// A missing input ends the run before the JSON document begins, so stdout stays empty. With
// --private-headers, headers reached from the merged source are marked public false. Angle
// includes are listed in both modes, and are followed only with --angle-includes when a -I folder
// holds the file. A cycle gives the same failure as the graph cases and no document. The text
// format gives the plain listing. An unknown format, or a format option with no value, is refused.
std::vector<ToolCase> JsonListingCases() {
    return {
        ToolCase("json listing shows every kind of file and include")
            .Given(kEveryKind)
            .Run([] {
                // Same construction as the graph case, with --list and the format placed ahead of
                // the shared options.
                std::vector<std::string> args = {"--list", "--list-format", "json"};
                args.insert(args.end(), kEveryKindOptions.begin(), kEveryKindOptions.end());
                return args;
            }())
            .Prints(kEveryKindJson)
            .Complains(CannotOpen("src/absent.h") + e2e::IncludedFrom("src/main.cpp", 3))
            .WritesNothing(),

        ToolCase("a missing input ends a json listing before its document")
            .Given({{"main.cpp", "#include <vector>\nint main() {}\n"}})
            .Run(
                {"--list", "--list-format", "json", "--exact-includes", "-i", "gone.h", "main.cpp"})
            .Prints("")
            .Complains(CannotOpen("gone.h"))
            .Exits(255),

        ToolCase("json listing marks the headers of the merged source as not public")
            .Given(kLibrary)
            .Run({"--list", "--list-format", "json", "--private-headers", "-i", "lib/api.h",
                  "lib/api.cpp"})
            .Prints("{\n"
                    "  \"sources\": [\"lib/api.cpp\"],\n"
                    "  \"headers\": [{\"path\": \"lib/api.h\", \"public\": true}, "
                    "{\"path\": \"lib/internal.h\", \"public\": false}, "
                    "{\"path\": \"lib/limits.h\", \"public\": false}],\n"
                    "  \"inline\": [],\n"
                    "  \"kept\": [],\n"
                    "  \"unopened\": [],\n"
                    "  \"files\": [\n"
                    "    {\"path\": \"lib/api.h\", \"kind\": \"header\", \"includes\": []},\n"
                    "    {\"path\": \"lib/api.cpp\", \"kind\": \"source\", \"includes\": "
                    "[{\"line\": 1, \"name\": \"internal.h\", \"angle\": false, \"path\": "
                    "\"lib/internal.h\", \"action\": \"followed\"}, {\"line\": 2, \"name\": "
                    "\"limits.h\", \"angle\": false, \"path\": \"lib/limits.h\", \"action\": "
                    "\"followed\"}]},\n"
                    "    {\"path\": \"lib/internal.h\", \"kind\": \"header\", \"includes\": "
                    "[{\"line\": 2, \"name\": \"api.h\", \"angle\": false, \"path\": "
                    "\"lib/api.h\", \"action\": \"followed\"}]},\n"
                    "    {\"path\": \"lib/limits.h\", \"kind\": \"header\", \"includes\": []}\n"
                    "  ]\n"
                    "}\n"),

        // Without --angle-includes none is followed; with it, the one a search folder holds is.
        ToolCase("json listing names every angle include with its action")
            .Given({{"m.cpp", "#include <vector>\n#include <lib/a.h>\nint m;\n"},
                    {"inc/lib/a.h", "#pragma once\n"}})
            .Run({"--list", "--list-format", "json", "-i", "m.cpp"})
            .Prints(AngleListing("{\"line\": 2, \"name\": \"lib/a.h\", \"angle\": true, "
                                 "\"path\": null, \"action\": \"not followed\"}",
                                 "")),

        ToolCase("json listing with angle includes names those it follows")
            .Given({{"m.cpp", "#include <vector>\n#include <lib/a.h>\nint m;\n"},
                    {"inc/lib/a.h", "#pragma once\n"}})
            .Run({"--list", "--list-format", "json", "--angle-includes", "-I", "inc", "-i", "m.cpp"})
            .Prints(AngleListing("{\"line\": 2, \"name\": \"lib/a.h\", \"angle\": true, "
                                 "\"path\": \"inc/lib/a.h\", \"action\": \"followed\"}",
                                 "{\"path\": \"inc/lib/a.h\", \"public\": true}")),

        ToolCase("json listing of headers without an order is the order's failure")
            .Given(kCycle)
            .Run({"--list", "--list-format", "json", "-i", "main.cpp"})
            .Complains(kCycleFailure)
            .Exits(255),

        ToolCase("list format text is the plain listing")
            .Given(kLibrary)
            .Run({"--list", "--list-format", "text", "-i", "lib/api.cpp"})
            .Prints("Source files in load order:\nlib/api.cpp\n"
                    "Header files in merge order:\nlib/api.h\nlib/internal.h\nlib/limits.h\n"),

        ToolCase("list format other than text or json is refused before loading")
            .Given(kLibrary)
            .Run({"--list", "--list-format", "xml", "-i", "lib/api.cpp"})
            .Complains("Fail! Option --list-format takes text or json: xml\n")
            .Exits(255),

        ToolCase("list format without a value is refused before loading")
            .Given(kLibrary)
            .Run({"--list", "--list-format", "--in", "lib/api.cpp"})
            .Complains("Fail! Option --list-format needs a value!\n")
            .Exits(255),
    };
}

const std::string kLibraryPublicHeader = "#pragma once\n\n/*** lib/api.h ***/\n\nint api(int x);\n";
const std::string kLibraryPrivateSource =
    "#include \"merged.h\"\n"
    "\n/*** lib/internal.h ***/\n\n#define MIN(a, b) ((a) < (b) ? (a) : (b))\n"
    "\n/*** lib/limits.h ***/\n\n#define LIMIT 3\n"
    "\n/*** lib/api.cpp ***/\n\nint api(int x) { return MIN(x, LIMIT); }\n\n";

std::vector<ToolCase> PrivateHeaderCases() {
    return {
        ToolCase("private headers follow the merged source's include of the merged header")
            .Given(kLibrary)
            .Run({"--private-headers", "-i", "lib/api.h", "lib/api.cpp"})
            .Prints(ExtensionLines() + Loaded("lib/api.h") + Loaded("lib/api.cpp") +
                    Loaded("lib/internal.h") + Loaded("lib/limits.h") + MergeLines())
            .Writes({{"merged.h", kLibraryPublicHeader}, {"merged.cpp", kLibraryPrivateSource}}),

        ToolCase("without private headers every header is in the merged header")
            .Given(kLibrary)
            .Run({"-q", "-i", "lib/api.h", "lib/api.cpp"})
            .Writes({{"merged.h",
                      "#pragma once\n\n/*** lib/api.h ***/\n\nint api(int x);\n"
                      "\n/*** lib/internal.h ***/\n\n"
                      "#define MIN(a, b) ((a) < (b) ? (a) : (b))\n"
                      "\n/*** lib/limits.h ***/\n\n#define LIMIT 3\n"},
                     {"merged.cpp",
                      "#include \"merged.h\"\n\n/*** lib/api.cpp ***/\n\n"
                      "int api(int x) { return MIN(x, LIMIT); }\n\n"}}),

        ToolCase("private headers with no header input leave every header private and warn")
            .Given(kLibrary)
            .Run({"-q", "--private-headers", "-i", "lib/api.cpp"})
            .Complains("twofold: warning: --private-headers without a header given with --in "
                       "leaves the merged header empty\n")
            .Writes({{"merged.h", kEmptyHeader},
                     {"merged.cpp",
                      "#include \"merged.h\"\n"
                      "\n/*** lib/api.h ***/\n\nint api(int x);\n"
                      "\n/*** lib/internal.h ***/\n\n#define MIN(a, b) ((a) < (b) ? (a) : (b))\n"
                      "\n/*** lib/limits.h ***/\n\n#define LIMIT 3\n"
                      "\n/*** lib/api.cpp ***/\n\nint api(int x) { return MIN(x, LIMIT); }\n\n"}}),

        // Loaded first, internal.h waits in the merged header's order for the public api.h;
        // in the merged source api.h stands above it already, so it comes first there.
        ToolCase("private headers are ordered as if the public ones were already written")
            .Given({{"lib/api.h", "#pragma once\nint api(int x);\n"},
                    {"lib/z.h", "#pragma once\nint z;\n"},
                    {"lib/api.cpp", "#include \"internal.h\"\n#include \"z.h\"\n"},
                    {"lib/internal.h", "#pragma once\n#include \"z.h\"\n#include \"api.h\"\n"}})
            .Run({"-q", "--private-headers", "-i", "lib/api.cpp", "lib/api.h"})
            .Writes({{"merged.h", kLibraryPublicHeader},
                     {"merged.cpp",
                      "#include \"merged.h\"\n"
                      "\n/*** lib/z.h ***/\n\nint z;\n"
                      "\n/*** lib/internal.h ***/\n\n"
                      "\n/*** lib/api.cpp ***/\n\n\n"}}),

        ToolCase("private headers with a cycle among them end the run")
            .Given({{"main.cpp", "#include \"a.h\"\n"},
                    {"a.h", "#pragma once\n#include \"b.h\"\n"},
                    {"b.h", "#pragma once\n#include \"a.h\"\n"}})
            .Run({"-q", "--private-headers", "-i", "main.cpp"})
            .Complains("twofold: warning: --private-headers without a header given with --in "
                       "leaves the merged header empty\n"
                       "Fail! Header include cycle! Path: a.h\n"
                       "Fail! Cycle: a.h includes b.h\nFail! Cycle: b.h includes a.h\n")
            .Exits(255)
            .WritesNothing(),

        ToolCase("private headers keep line directives and the prepended text")
            .Given({{"pre.txt", "// licence\n"},
                    {"a.h", "#pragma once\nint a;\n"},
                    {"a.cpp", "#include \"a.h\"\nint b;\n"}})
            .Run({"-q", "--private-headers", "--line-directives", "--prepend", "pre.txt", "-i",
                  "a.cpp"})
            .Complains("twofold: warning: --private-headers without a header given with --in "
                       "leaves the merged header empty\n")
            .Writes({{"merged.h", "// licence\n#pragma once\n"},
                     {"merged.cpp",
                      "// licence\n#include \"merged.h\"\n"
                      "\n/*** a.h ***/\n\n#line 2 \"a.h\"\nint a;\n"
                      "\n/*** a.cpp ***/\n\n#line 2 \"a.cpp\"\nint b;\n\n"}}),
    };
}

// Empty fixture; every instantiation below shares it, and each parameter is a whole ToolCase.
class GraphAndListing : public ::testing::TestWithParam<ToolCase> {};

TEST_P(GraphAndListing, Run) {
    // Runs the tool at TWOFOLD_BINARY for one case; RunAndCheck applies the case's expectations.
    RunAndCheck(TWOFOLD_BINARY, GetParam());
}

std::string CaseName(const ::testing::TestParamInfo<ToolCase>& info) {
    // GoogleTest accepts only letters, digits and underscores in a parameter name, so the case's
    // sentence is passed through TestNameOf rather than used directly.
    return TestNameOf(info.param.name);
}

// Three instantiations of one fixture; the prefixes keep the names apart when two lists hold cases
// with the same name.
INSTANTIATE_TEST_SUITE_P(Graph, GraphAndListing, ::testing::ValuesIn(GraphCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(JsonListing, GraphAndListing, ::testing::ValuesIn(JsonListingCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(PrivateHeaders, GraphAndListing, ::testing::ValuesIn(PrivateHeaderCases()),
                         CaseName);

// Failure message for the ASSERTs below. It gives both streams in full, since a failed tool or
// helper run is otherwise hard to diagnose.
std::string Report(const RunResult& run) {
    return run.Describe() + "\nstdout:\n" + run.out + "\nstderr:\n" + run.err;
}

// File names that dot and JSON cannot take as they are: a quote, a backslash, a tab, a byte
// that is not UTF-8, and UTF-8 that must stay as it is.
const std::string kOddHeader = "odd \"q\\\t\xff\xc3\xa9.h";

// x\xfe.h has a byte that is not UTF-8. gone\x01.h is named by an include but never written, so it
// becomes the unopened file. kOddHeader and "a\nb.h" are included by nothing, so they are reached
// only when a run names them as inputs.
std::vector<FixtureFile> OddTree() {
    return {{"main.cpp", "#include \"x\xfe.h\"\n#include \"" + std::string("gone\x01.h") +
                             "\"\nint main() {}\n"},
            {"x\xfe.h", "#pragma once\n"},
            {kOddHeader, "#pragma once\n"},
            {"a\nb.h", "#pragma once\n"}};
}

// One tool run for the rendering test: a label for SCOPED_TRACE, the tree to write and the
// arguments.
struct GraphRun {
    std::string name;
    std::vector<FixtureFile> tree;
    std::vector<std::string> args;
};

// Every graph the tool writes must be one Graphviz reads and lays out without a warning.
TEST(GraphRendering, GraphvizDrawsEveryGraphWithoutAWarning) {
    // Stops the test with an install hint when Graphviz is absent, rather than failing each run on
    // a missing program.
    ASSERT_TRUE(Exists(kDot)) << "Graphviz is missing: scripts/ensure-deps graphviz";
    // The same arguments as the first graph case, so the rendered graph is the one checked byte
    // for byte above.
    std::vector<std::string> everyKind = {"--graph", "g.dot"};
    everyKind.insert(everyKind.end(), kEveryKindOptions.begin(), kEveryKindOptions.end());
    // The cycle run ends with exit 255 and still writes g.dot. That is why the loop checks only
    // that the tool exited and wrote the graph, not its status.
    const GraphRun runs[] = {
        {"every kind", kEveryKind, everyKind},
        {"cycle", kCycle, {"-q", "--graph", "g.dot", "-i", "main.cpp"}},
        {"private headers",
         kLibrary,
         {"-q", "--private-headers", "--graph", "g.dot", "-i", "lib/api.h", "lib/api.cpp"}},
        {"isolate", kTwoHelpers, {"-q", "--isolate", "--graph", "g.dot", "-i", "a.cpp", "b.cpp"}},
        {"odd names",
         OddTree(),
         {"-q", "--graph", "g.dot", "-i", "main.cpp", kOddHeader, "a\nb.h"}},
    };
    // Each run gets a fresh TempDir, so a g.dot left by an earlier run cannot satisfy a later
    // check.
    for (const GraphRun& run : runs) {
        SCOPED_TRACE(run.name);
        const TempDir dir;
        WriteTree(dir.Path(), run.tree);
        const RunResult tool = RunProgram(TWOFOLD_BINARY, run.args, dir.Path());
        ASSERT_TRUE(tool.exited) << Report(tool);
        ASSERT_TRUE(Exists(dir.Join("g.dot"))) << Report(tool);
        // Rendering to SVG makes dot lay out the whole graph rather than only parse it.
        const RunResult dot = RunProgram(kDot, {"-Tsvg", "-o", "g.svg", "g.dot"}, dir.Path());
        EXPECT_TRUE(dot.exited && dot.status == 0) << Report(dot);
        // Graphviz can print warnings to stderr and still exit 0, so stderr must also be empty.
        EXPECT_EQ(dot.err, "");
        EXPECT_TRUE(Exists(dir.Join("g.svg")));
    }
}

TEST(GraphRendering, OddBytesInNamesAreShownEscaped) {
    const TempDir dir;
    WriteTree(dir.Path(), OddTree());
    // No "a\nb.h" input here. The run must still exit 0 while gone\x01.h is unopened.
    const RunResult tool = RunProgram(
        TWOFOLD_BINARY, {"-q", "--graph", "g.dot", "-i", "main.cpp", kOddHeader}, dir.Path());
    ASSERT_TRUE(tool.exited && tool.status == 0) << Report(tool);
    const std::string graph = ReadBytes(dir.Join("g.dot")).value_or("");
    // In the file, 0xfe appears as a backslash escape whose backslash is itself doubled for DOT,
    // and the same holds for the control byte 0x01 in the octagon node below.
    EXPECT_NE(graph.find("[label=\"x\\\\xfe.h\", tooltip=\"x\\\\xfe.h\", shape=box]"),
              std::string::npos)
        << graph;
    EXPECT_NE(graph.find("[label=\"gone\\\\x01.h\", tooltip=\"gone\\\\x01.h\", shape=octagon"),
              std::string::npos)
        << graph;
    // The quote becomes \", the tab and 0xff appear as escapes with doubled backslashes, and the
    // valid UTF-8 é stays as raw bytes.
    EXPECT_NE(graph.find("[label=\"odd \\\"q\\\\\\\\x09\\\\xff\xc3\xa9.h\", tooltip=\"odd "
                         "\\\"q\\\\\\\\x09\\\\xff\xc3\xa9.h\", shape=box]"),
              std::string::npos)
        << graph;
}

// Reads the listing with Python's JSON parser and prints, for each file, its path and the
// names of its include lines as the original bytes (undoing the escape of bytes that are not
// UTF-8), each ended by a zero byte.
constexpr char kReadListing[] = R"(import json, sys
listing = json.load(open("listing.json", encoding="utf-8"))
out = sys.stdout.buffer
def put(text):
    out.write(text.encode("utf-8", "surrogateescape") + b"\0")
for file in listing["files"]:
    put(file["path"])
    for include in file["includes"]:
        put(include["name"])
for unopened in listing["unopened"]:
    put(unopened["path"])
    put(unopened["from"] or "")
)";

// The tool's stdout is saved as listing.json and read by Python with strict UTF-8. Python's
// surrogateescape turns only U+DC80..U+DCFF back into single bytes 0x80..0xFF, so 0xfe comes back
// only if the listing stores it that way. Zero-byte separators keep the newline in "a\nb.h" from
// splitting a name.
TEST(JsonListingParsing, APythonParserReadsBackEveryPathAsItsBytes) {
    ASSERT_TRUE(Exists(kPython)) << "Python is missing: scripts/ensure-deps python3";
    const TempDir dir;
    WriteTree(dir.Path(), OddTree());
    const RunResult tool = RunProgram(
        TWOFOLD_BINARY, {"--list", "--list-format", "json", "-i", "main.cpp", kOddHeader, "a\nb.h"},
        dir.Path());
    ASSERT_TRUE(tool.exited && tool.status == 0) << Report(tool);
    WriteTree(dir.Path(), {{"listing.json", tool.out}});

    const RunResult python = RunProgram(kPython, {"-c", kReadListing}, dir.Path());
    ASSERT_TRUE(python.exited && python.status == 0) << Report(python);
    // Built as a std::string because "\0" as a literal would end the C string at once and add
    // nothing to the concatenation.
    const std::string z(1, '\0');
    // Expected order: main.cpp and its two include names, then x\xfe.h, gone\x01.h, kOddHeader and
    // "a\nb.h" as files in load order, and last the unopened gone\x01.h with its origin
    // main.cpp:2.
    EXPECT_EQ(python.out, "main.cpp" + z + "x\xfe.h" + z + "gone\x01.h" + z + "x\xfe.h" + z +
                              "gone\x01.h" + z + kOddHeader + z + "a\nb.h" + z + "gone\x01.h" + z +
                              "main.cpp:2" + z);
}

// Validates the hand-written kEveryKindJson itself, passed to Python as an argument. This way the
// byte-exact listing case cannot be expecting text that is not valid JSON.
TEST(JsonListingParsing, APythonParserReadsTheListingOfEveryKind) {
    ASSERT_TRUE(Exists(kPython)) << "Python is missing: scripts/ensure-deps python3";
    const TempDir dir;
    WriteTree(dir.Path(), kEveryKind);
    const RunResult python = RunProgram(
        kPython, {"-c", "import json, sys; json.loads(sys.argv[1]); print('ok')", kEveryKindJson},
        dir.Path());
    ASSERT_TRUE(python.exited && python.status == 0) << Report(python);
    EXPECT_EQ(python.out, "ok\n");
}

}  // namespace

/*
 * Builds a small include graph of one source file and some inline files from the input bytes,
 * writes it to disk, runs the tool on it in this process with its output streams captured, and
 * compares the outcome with what a model of the graph predicts. GraphFromBytes decodes the graph,
 * Plant writes one file per planted node and RunQuietly runs the tool. ReachesCircle then picks
 * which outcome is expected. Without a reachable circle, PathCounts predicts how often each marker
 * line appears in the merged output, and FirstReach predicts which includer and line each
 * missing-file error names; both expect the tool to load includes depth first, in include order.
 */
#include "InlineProperties.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "Tool.h"
#include "Verdict.h"

namespace fuzzprops {
namespace {

// Only the first 16 byte pairs after the head byte become include edges; any later bytes are
// ignored.
constexpr std::size_t kMaxIncludes = 16;
// Path counts stop growing here, so a dense graph cannot overflow them.
constexpr std::size_t kCountCap = 1 << 12;

// Node 0 is the source file, nodes 1..files are inline files, and the nodes after them name
// inline files that are never planted.
struct InlineGraph {
    // Between 1 and kMaxInlineFiles once decoded; it stays 0 only for empty input, which
    // CheckInlineExpansion accepts without testing.
    std::size_t files = 0;
    // Either 0 or 1; a missing node is never written to disk and has no include list.
    std::size_t missing = 0;
    bool byPattern = false;  // --inline "*.def" rather than --file-extensions-inline
    bool lineDirectives = false;
    // Its size is 1 + files, so a missing node has no entry here; every walk returns at a missing
    // node before reading this.
    std::vector<std::vector<std::size_t>> includes;  // in include order, per planted node

    std::size_t Nodes() const { return 1 + files + missing; }
    // Node numbers above files are missing, e.g. with files 4 and missing 1, node 5 is the missing
    // one.
    bool IsMissing(std::size_t node) const { return node > files; }
};

// The head byte gives the file count modulo kMaxInlineFiles and the flags from bits 3, 4 and 5;
// e.g. head 27 gives 27 % 6 = 3, so 4 files, (27 >> 3) % 2 = 1 missing node, pattern mode on and
// no line directives.
InlineGraph GraphFromBytes(std::string_view input) {
    InlineGraph graph;
    if (input.empty()) {
        return graph;
    }
    const auto head = static_cast<unsigned char>(input.front());
    graph.files = 1 + head % kMaxInlineFiles;
    graph.missing = (head >> 3) % 2;
    graph.byPattern = (head >> 4) % 2 != 0;
    graph.lineDirectives = (head >> 5) % 2 != 0;
    graph.includes.resize(1 + graph.files);
    // Each byte pair is one edge: the first byte picks any planted node as includer, the second
    // any node but the source as target, so the source is never included, while self-includes and
    // repeated edges can occur.
    for (std::size_t at = 1; at + 1 < input.size() && at / 2 < kMaxIncludes; at += 2) {
        const std::size_t from = static_cast<unsigned char>(input[at]) % (1 + graph.files);
        const std::size_t to =
            1 + static_cast<unsigned char>(input[at + 1]) % (graph.files + graph.missing);
        graph.includes[from].push_back(to);
    }
    return graph;
}

std::string NodeName(const InlineGraph& graph, std::size_t node) {
    if (node == 0) {
        return "main.cpp";
    }
    // The extension follows the mode, so the --inline pattern or the inl extension list chosen in
    // CheckInlineExpansion matches every inline file, planted or missing.
    const char* extension = graph.byPattern ? ".def" : ".inl";
    return (graph.IsMissing(node) ? "missing" : "part") + std::to_string(node) + extension;
}

// A line that only this node's text holds.
std::string MarkerOf(std::size_t node) {
    return "int marker" + std::to_string(node) + ";";
}

void Plant(const InlineGraph& graph, const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
    for (std::size_t node = 0; node < graph.includes.size(); ++node) {
        std::ofstream file(folder + "/" + NodeName(graph, node), std::ios::binary);
        file << MarkerOf(node) << '\n';
        for (const std::size_t target : graph.includes[node]) {
            file << "#include \"" << NodeName(graph, target) << "\"\n";
        }
    }
}

// The planted nodes on an include circle that the source reaches, by a depth-first walk.
bool ReachesCircle(const InlineGraph& graph, std::size_t node, std::vector<int>& state) {
    // Three-colour walk: reaching a node that is still open means an edge leads back into the
    // current path, which closes a circle; nodes that are done are not walked again.
    enum { kUnseen = 0, kOpen = 1, kDone = 2 };
    if (graph.IsMissing(node) || state[node] == kDone) {
        return false;
    }
    if (state[node] == kOpen) {
        return true;
    }
    state[node] = kOpen;
    for (const std::size_t target : graph.includes[node]) {
        if (ReachesCircle(graph, target, state)) {
            return true;
        }
    }
    state[node] = kDone;
    return false;
}

// For each node, the number of include paths from the source to it (capped), on a graph
// without circles.
std::vector<std::size_t> PathCounts(const InlineGraph& graph) {
    std::vector<std::size_t> counts(graph.Nodes(), 0);
    const auto walk = [&](const auto& self, std::size_t node) -> void {
        // Each walk down a path adds one, so a count equals the number of distinct paths; e.g.
        // source including part1 twice and part1 including part2 gives counts 1, 2 and 2.
        counts[node] = std::min(counts[node] + 1, kCountCap);
        // Missing nodes are counted but have no include list to follow.
        if (graph.IsMissing(node)) {
            return;
        }
        for (const std::size_t target : graph.includes[node]) {
            // Stopping at the cap bounds the walk, whose length otherwise grows with the number of
            // paths rather than the number of edges.
            if (counts[target] < kCountCap) {
                self(self, target);
            }
        }
    };
    walk(walk, 0);
    return counts;
}

// Where the depth-first load first reaches each node: the including node and the line of
// the include (a node's includes stand on the lines after its marker).
struct Reach {
    std::size_t includer = 0;
    std::size_t line = 0;
};

std::vector<Reach> FirstReach(const InlineGraph& graph) {
    std::vector<Reach> reach(graph.Nodes());
    std::vector<bool> loaded(graph.Nodes(), false);
    const auto load = [&](const auto& self, std::size_t node) -> void {
        // Each node is loaded at most once, so a node reached again keeps the includer and line of
        // its first visit; missing nodes are marked as well, so each is reported once.
        loaded[node] = true;
        if (graph.IsMissing(node)) {
            return;
        }
        for (std::size_t i = 0; i < graph.includes[node].size(); ++i) {
            const std::size_t target = graph.includes[node][i];
            if (!loaded[target]) {
                reach[target] = {node, i + 2};
                self(self, target);
            }
        }
    };
    load(load, 0);
    return reach;
}

// A marker counts only as a whole line between two line feeds; searching again from at + 1 lets
// adjacent copies that share a line feed both count, e.g. "\nint marker1;\nint marker1;\n" gives
// 2.
std::size_t CountOf(const std::string& text, const std::string& line) {
    std::size_t count = 0;
    const std::string whole = "\n" + line + "\n";
    for (std::size_t at = text.find(whole); at != std::string::npos;
         at = text.find(whole, at + 1)) {
        ++count;
    }
    return count;
}

struct RunResult {
    std::optional<Fatal> fatal;
    std::string err;
};

RunResult RunQuietly(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    // The tool's messages are captured rather than printed, and the previous buffers are put back
    // before the captured error text is read.
    std::streambuf* const previousOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const previousErr = std::cerr.rdbuf(err.rdbuf());
    RunResult result{Tool().Run(args), std::string()};
    std::cout.rdbuf(previousOut);
    std::cerr.rdbuf(previousErr);
    result.err = err.str();
    return result;
}

void CheckExpansions(Verdict& verdict, const InlineGraph& graph, const RunResult& run,
                     const std::string& folder) {
    // A failed run is not inspected further, since no merged file is expected.
    verdict.Expect(!run.fatal, "the run failed: " + Quote(run.fatal ? run.fatal->text : ""));
    if (!verdict.Ok()) {
        return;
    }
    // The run's "-o folder/m" argument is expected to produce m.cpp.
    std::ifstream stream(folder + "/m.cpp", std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    const std::string merged = bytes.str();
    verdict.Expect(merged.find("\n#include") == std::string::npos,
                   "an include line is left in " + Quote(merged));
    const std::vector<std::size_t> counts = PathCounts(graph);
    const std::vector<Reach> firstReach = FirstReach(graph);
    std::string expectedErr;
    // The expected error text is built in node order, so it matches only when the tool reports
    // missing files in that order; only missing nodes reached by at least one path are reported,
    // each with its first includer and line.
    for (std::size_t node = 0; node < graph.Nodes(); ++node) {
        if (graph.IsMissing(node)) {
            if (counts[node] > 0) {
                expectedErr += "Fail! Unable to open ifilestream! Path: " + folder + "/" +
                               NodeName(graph, node) +
                               "\nFail! Reason: No such file or directory\n"
                               "Fail! Included from: " +
                               folder + "/" + NodeName(graph, firstReach[node].includer) + ":" +
                               std::to_string(firstReach[node].line) + "\n";
            }
            continue;
        }
        // Counts at the cap are no longer exact, so those nodes are not compared.
        if (counts[node] < kCountCap) {
            verdict.Expect(CountOf(merged, MarkerOf(node)) == counts[node],
                           NodeName(graph, node) + " is expanded " +
                               std::to_string(CountOf(merged, MarkerOf(node))) +
                               " times rather than " + std::to_string(counts[node]));
        }
    }
    // Every node but the source is a .def file, so the pattern matched unless the source
    // includes nothing.
    const bool reachesAny =
        std::any_of(counts.begin() + 1, counts.end(), [](std::size_t count) { return count > 0; });
    if (graph.byPattern && !reachesAny) {
        expectedErr += "twofold: warning: --inline *.def matched no included file\n";
    }
    verdict.Expect(run.err == expectedErr,
                   "standard error " + Quote(run.err) + " rather than " + Quote(expectedErr));
}

}  // namespace

std::string CheckInlineExpansion(std::string_view input, const std::string& folder) {
    const InlineGraph graph = GraphFromBytes(input);
    if (graph.files == 0) {
        return std::string();
    }
    Plant(graph, folder);
    std::vector<std::string> args = {"-q", "-i", folder + "/main.cpp", "-o", folder + "/m"};
    if (graph.byPattern) {
        args.insert(args.end(), {"--inline", "*.def"});
    } else {
        args.insert(args.end(), {"--file-extensions-inline", "inl"});
    }
    if (graph.lineDirectives) {
        args.emplace_back("--line-directives");
    }
    const RunResult run = RunQuietly(args);

    Verdict verdict;
    std::vector<int> state(graph.Nodes(), 0);
    // The walk starts at the source, so a circle among unreachable files is not looked for;
    // missing nodes include nothing and so never lie on a circle.
    if (ReachesCircle(graph, 0, state)) {
        // Any planted inline file on the circle may be named, and all of them have paths starting
        // with folder/part, so only this prefix is compared.
        const std::string opening =
            "Fail! Inline files include each other! Path: " + folder + "/part";
        verdict.Expect(run.fatal && run.fatal->status == Fatal::kFailStatus &&
                           run.fatal->text.compare(0, opening.size(), opening) == 0,
                       "an include circle of inline files ends with " +
                           Quote(run.fatal ? run.fatal->text : "no failure"));
    } else {
        CheckExpansions(verdict, graph, run, folder);
    }
    return verdict.Message();
}

}  // namespace fuzzprops

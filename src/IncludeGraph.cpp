/*
 * Builds a Graphviz DOT description of the loaded files and their include lines, and writes it to
 * a file. Text numbers each file by its place in the report and groups the files into one cluster
 * per folder. It then emits a node for each kept include's name while collecting edges in a
 * separate string that goes after every node. Edges on a blocking cycle or source include are
 * picked out by BlockingEdges, and moved and isolation-placed edges get their own styles. A Kinds
 * record gathers what was drawn, so the legend lists only those kinds.
 */
#include "IncludeGraph.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Console.h"
#include "File.h"
#include "PendingOutput.h"
#include "SourceFile.h"
#include "StringTools.h"

namespace {

// Lowercase hex digits for escaping bytes in quoted labels.
constexpr char kHexDigits[] = "0123456789abcdef";
constexpr std::string_view kBlockingStyle = ", color=red, fontcolor=red, penwidth=2";
constexpr std::string_view kMovedStyle = ", color=darkorange, fontcolor=darkorange";
constexpr std::string_view kPlacedStyle = ", style=dotted, color=blue, fontcolor=blue";

using Edge = std::pair<const File*, const File*>;

// File nodes are named by their place in the report, so ids stay unique even when two paths print
// alike.
std::string NodeId(std::size_t position) {
    return "\"f" + std::to_string(position) + "\"";
}

// Kept-include nodes use a separate prefix, so their numbers cannot collide with file nodes.
std::string KeptId(std::size_t position) {
    return "\"k" + std::to_string(position) + "\"";
}

// Marks the include lines by which `from`, or an inline file it expands, includes `next`,
// and the expansions on the way; whether there are any.
bool MarkTowards(const File& from, const File* next, std::set<Edge>& edges) {
    bool reaches = false;
    for (const IncludeRecord& include : from.scan.includes) {
        // Kept includes are left as written and do not lead into another record, so they cannot be
        // on the way.
        if (include.file == nullptr || include.action == IncludeAction::KEPT) {
            continue;
        }
        if (include.file == next) {
            edges.emplace(&from, next);
            reaches = true;
        }
        // An expansion is marked only when the inline file it expands reaches next, so dead-end
        // expansions stay unmarked.
        if (include.action == IncludeAction::INLINED && MarkTowards(*include.file, next, edges)) {
            edges.emplace(&from, include.file);
            reaches = true;
        }
    }
    return reaches;
}

// The include lines to mark: those from a header on the cycle to the next header on it, or
// from the header that includes a source to that source.
std::set<Edge> BlockingEdges(const LoadReport& report) {
    std::set<Edge> edges;
    // Without a block there is nothing that stopped the header order, so no edge is marked.
    if (!report.block) {
        return edges;
    }
    const Merger::HeaderBlock& block = *report.block;
    // When a header includes a source, the marked lines are those leading from that header to each
    // source in the report.
    if (block.includesSource != nullptr) {
        for (const File* source : report.sources) {
            MarkTowards(*block.includesSource, source, edges);
        }
        return edges;
    }
    // The walk comes back to its last header; the cycle starts at that header's first visit.
    const auto last = block.walk.end() - 1;
    // For a walk A, B, C, B the cycle starts at the first B, marking B to C and C to B.
    for (auto step = std::find(block.walk.begin(), last, block.walk.back()); step != last; ++step) {
        MarkTowards(**step, *(step + 1), edges);
    }
    return edges;
}

// The kinds of node and edge the graph holds: the legend explains those only.
struct Kinds {
    bool source = false;
    bool header = false;
    bool publicHeader = false;
    bool privateHeader = false;
    bool inlineFile = false;
    bool unopened = false;
    // A kept include's name and its dashed line.
    bool kept = false;
    bool include = false;
    bool blocking = false;
    bool moved = false;
    bool placed = false;
};

// The tooltip is quoted the same way as the label.
void AppendTooltip(std::string& out, std::string_view text) {
    out += ", tooltip=";
    IncludeGraph::AppendQuoted(out, text);
}

// With --isolate, a source's label says on a second line which names it renames.
std::unordered_map<const File*, std::string> RenamesOf(const LoadReport& report) {
    std::unordered_map<const File*, std::string> renames;
    if (!report.isolation) {
        return renames;
    }
    for (const IsolationPlan::SourcePart& part : report.isolation->sources) {
        for (const IsolationPlan::Rename& rename : part.renames) {
            // Names for one source are joined with commas behind a single "renames" prefix, e.g.
            // "renames a, b".
            std::string& line = renames[part.source];
            line += (line.empty() ? "renames " : ", ") + std::string(rename.name);
        }
    }
    return renames;
}

void AppendNode(std::string& out, const LoadReport& report, const File& file, std::size_t position,
                bool unopened, const std::string& renames, Kinds& kinds) {
    const std::string path = file.path.ToString();
    out += NodeId(position) + " [label=";
    IncludeGraph::AppendQuoted(out, path);
    if (!renames.empty()) {
        // The label's line break goes between the two quoted texts.
        std::string second;
        IncludeGraph::AppendQuoted(second, renames);
        out.pop_back();
        out += "\\n";
        out.append(second, 1, std::string::npos);
    }
    AppendTooltip(out, path);
    if (unopened) {
        out += ", shape=octagon, style=dashed, color=red";
        kinds.unopened = true;
    } else if (file.type == SOURCE) {
        out += ", shape=ellipse";
        kinds.source = true;
    } else if (file.type == INLINE) {
        out += ", shape=note";
        kinds.inlineFile = true;
    } else {
        out += ", shape=box";
        // Without public headers every header is drawn one way; otherwise public ones get a double
        // border.
        if (!report.publicHeaders) {
            kinds.header = true;
        } else if (report.IsPublic(&file)) {
            out += ", peripheries=2";
            kinds.publicHeader = true;
        } else {
            kinds.privateHeader = true;
        }
    }
    out += "];\n";
}

void AppendLegend(std::string& out, const Kinds& kinds) {
    // The header and private header entries share an id; only one of them is set, since the choice
    // rests on whether the report has public headers.
    const std::pair<bool, std::string_view> nodes[] = {
        {kinds.source, "\"legend_source\" [label=\"source\", shape=ellipse]"},
        {kinds.publicHeader,
         "\"legend_public\" [label=\"public header\", shape=box, peripheries=2]"},
        {kinds.privateHeader, "\"legend_header\" [label=\"private header\", shape=box]"},
        {kinds.header, "\"legend_header\" [label=\"header\", shape=box]"},
        {kinds.inlineFile, "\"legend_inline\" [label=\"inline file\", shape=note]"},
        {kinds.unopened,
         "\"legend_unopened\" [label=\"could not be opened\", shape=octagon, style=dashed, "
         "color=red]"},
        {kinds.kept, "\"legend_kept\" [label=\"\\\"name as written\\\"\", shape=plaintext]"},
    };
    const std::tuple<bool, std::string_view, std::string> edges[] = {
        {kinds.include, "include line (its number)", ""},
        {kinds.kept, "kept include", ", style=dashed"},
        {kinds.blocking, "blocks the header order", std::string(kBlockingStyle)},
        {kinds.moved, "moved by the merge (--warn-moved)", std::string(kMovedStyle)},
        {kinds.placed, "placed before its first source (--isolate)", std::string(kPlacedStyle)},
    };
    std::string entries;
    for (const auto& [used, node] : nodes) {
        if (used) {
            entries += "    " + std::string(node) + ";\n";
        }
    }
    // Each drawn edge kind gets two fresh point nodes to span its sample line, numbered in pairs.
    std::size_t point = 0;
    for (const auto& [used, meaning, style] : edges) {
        if (!used) {
            continue;
        }
        const std::string from = "\"legend_p" + std::to_string(point++) + "\"";
        const std::string to = "\"legend_p" + std::to_string(point++) + "\"";
        entries += "    " + from + " [shape=point];\n    " + to + " [shape=point];\n";
        entries += "    " + from + " -> " + to + " [label=\"" + std::string(meaning) + "\"" +
                   style + "];\n";
    }
    // A graph with no kinds drawn gets no legend cluster.
    if (!entries.empty()) {
        out += "  subgraph \"cluster_legend\" {\n    label=\"Legend\";\n" + entries + "  }\n";
    }
}

}  // namespace

// Labels are quoted byte by byte: bytes that are not valid UTF-8, control bytes and DEL become a
// doubled backslash plus x and two hex digits, so 0x1B is written as \\x1b and shows as \x1b;
// quotes and backslashes get a backslash.
void IncludeGraph::AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = StringTools::Utf8SequenceLength(text, at);
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            // A doubled backslash is a backslash in a label.
            out += "\\\\x";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xF];
            ++at;
            continue;
        }
        if (byte == '"' || byte == '\\') {
            out += '\\';
        }
        out.append(text, at, length);
        at += length;
    }
    out += '"';
}

std::string IncludeGraph::Text(const LoadReport& report) {
    // Maps each record to its node number, to draw edges to it.
    std::unordered_map<const File*, std::size_t> positionOf;
    for (std::size_t position = 0; position < report.files.size(); ++position) {
        positionOf.emplace(report.files[position], position);
    }
    // Files that could not be opened are drawn with a dashed red octagon.
    std::unordered_map<const File*, bool> isUnopened;
    for (const UnopenedFile& unopened : report.unopened) {
        isUnopened[unopened.record] = true;
    }

    Kinds kinds;
    const std::unordered_map<const File*, std::string> renames = RenamesOf(report);
    std::string out = "digraph \"includes\" {\n  rankdir=LR;\n";
    // A box per folder, in the order the folders are first met.
    std::vector<std::string> folders;
    std::vector<std::vector<std::size_t>> filesIn;
    // Each file is added to its folder's list; the first file of a new folder starts a new
    // cluster, so clusters follow first appearance.
    for (std::size_t position = 0; position < report.files.size(); ++position) {
        const std::string folder = report.files[position]->directory.ToString();
        const auto found = std::find(folders.begin(), folders.end(), folder);
        if (found == folders.end()) {
            folders.push_back(folder);
            filesIn.push_back({position});
        } else {
            filesIn[static_cast<std::size_t>(found - folders.begin())].push_back(position);
        }
    }
    for (std::size_t cluster = 0; cluster < folders.size(); ++cluster) {
        out += "  subgraph \"cluster_" + std::to_string(cluster) + "\" {\n    label=";
        AppendQuoted(out, folders[cluster]);
        out += ";\n";
        for (const std::size_t position : filesIn[cluster]) {
            out += "    ";
            const File& file = *report.files[position];
            const auto renamed = renames.find(&file);
            AppendNode(out, report, file, position, isUnopened.count(&file) != 0,
                       renamed != renames.end() ? renamed->second : std::string(), kinds);
        }
        out += "  }\n";
    }

    // The names of kept includes as written, each once, in the order first met.
    std::map<std::string, std::size_t> keptIds;
    std::string edges;
    const std::set<Edge> blocking = BlockingEdges(report);
    for (std::size_t position = 0; position < report.files.size(); ++position) {
        const File* file = report.files[position];
        for (const IncludeLine& line : report.includeLines[position]) {
            std::string to;
            std::string toName;
            std::string style;
            if (line.action == IncludeAction::KEPT) {
                toName = line.angle ? "<" + std::string(line.name) + ">"
                                    : "\"" + std::string(line.name) + "\"";
                // The new entry's number is the map's size before it goes in, so kept names are
                // numbered 0, 1, 2 in the order first met.
                const auto [kept, isNew] = keptIds.emplace(toName, keptIds.size());
                to = KeptId(kept->second);
                if (isNew) {
                    out += "  " + to + " [label=";
                    AppendQuoted(out, toName);
                    AppendTooltip(out, toName);
                    out += ", shape=plaintext];\n";
                }
                style = ", style=dashed";
                kinds.kept = true;
            } else if (line.target != nullptr && positionOf.count(line.target) != 0) {
                to = NodeId(positionOf.at(line.target));
                toName = line.target->path.ToString();
                kinds.include = true;
                // Blocking styling wins over moved styling when a line is both.
                if (blocking.count({file, line.target}) != 0) {
                    style = kBlockingStyle;
                    kinds.blocking = true;
                } else if (line.moved) {
                    style = kMovedStyle;
                    kinds.moved = true;
                }
            } else {
                continue;
            }
            // Each edge is labelled with its line number, and its tooltip gives the file, line and
            // target.
            edges += "  " + NodeId(position) + " -> " + to + " [label=\"" +
                     std::to_string(line.line) + "\"";
            AppendTooltip(edges, file->path.ToString() + ":" + std::to_string(line.line) +
                                     " -> " + toName);
            edges += style + "];\n";
        }
    }
    // With isolation, a dotted edge runs from each header placed before a source to that source.
    if (report.isolation) {
        for (const IsolationPlan::SourcePart& part : report.isolation->sources) {
            for (const HeaderFile* header : part.headers) {
                edges += "  " + NodeId(positionOf.at(header)) + " -> " +
                         NodeId(positionOf.at(part.source)) + " [label=\"placed before\"";
                AppendTooltip(edges, header->path.ToString() + " placed before " +
                                         part.source->path.ToString());
                edges += std::string(kPlacedStyle) + "];\n";
                kinds.placed = true;
            }
        }
    }
    // Edges go after every node, including the kept-name nodes written during the loop above.
    out += edges;
    // The legend comes last, once kinds holds everything drawn.
    AppendLegend(out, kinds);
    out += "}\n";
    return out;
}

std::optional<Fatal> IncludeGraph::Write(const std::string& fileName, const LoadReport& report) {
    const std::string text = Text(report);

    Console::Progress("Writing file: ", fileName);
    // A nonzero error number is turned into a failure carrying the system's reason.
    if (const int error = PendingOutput::WriteWhole(fileName, text)) {
        return Fatal::Line("Fail! Unable to write graph file " + fileName)
            .AddLine(Console::ReasonLine(error));
    }
    return std::nullopt;
}

#include "Merger.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <queue>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Console.h"
#include "FileDictionary.h"
#include "FileReader.h"
#include "HeaderCycle.h"
#include "LineDirectives.h"
#include "OptionTable.h"
#include "OutputPair.h"

namespace {

// Hands out the kept text of a file, given by offsets into it, as runs of its bytes.
class KeptRuns {
public:
    explicit KeptRuns(const File& file) : bytes_(file.text.View()), scan_(file.scan) {}

    // The kept text from the last position given up to `to`.
    void AppendUpTo(MergedText& text, std::size_t to) {
        while (at_ < to && run_ < scan_.keptRuns.size()) {
            const KeptRun& run = scan_.keptRuns[run_];
            const std::size_t take = std::min(run.length - inRun_, to - at_);
            text.AddBorrowed(bytes_.substr(run.rawOffset + inRun_, take));
            at_ += take;
            inRun_ += take;
            if (inRun_ == run.length) {
                ++run_;
                inRun_ = 0;
            }
        }
        // Only the line feed that the file's last line lacks can be left.
        if (at_ < to && scan_.addsFinalLineFeed) {
            text.AddOwn("\n");
            at_ = to;
        }
    }

    void AppendRest(MergedText& text) { AppendUpTo(text, kEnd); }

private:
    static constexpr std::size_t kEnd = std::string_view::npos;

    std::string_view bytes_;
    const ScanResult& scan_;
    std::size_t at_ = 0;  // in the kept text
    std::size_t run_ = 0;
    std::size_t inRun_ = 0;
};

// The kept text of a file with the inline files it expands put in where they were included,
// and with --line-directives a #line before each run of lines. After an expanded file, the
// including file's next line gets its own directive, since its include line was dropped.
void AppendKeptText(MergedText& text, const File& file, bool lineDirectives) {
    constexpr std::size_t kNever = std::string_view::npos;
    const std::string pathText = lineDirectives ? file.path.ToString() : std::string();
    KeptRuns kept(file);
    auto expansion = file.expansions.begin();
    auto point = file.scan.linePoints.begin();
    for (;;) {
        const std::size_t nextExpansion =
            expansion != file.expansions.end() ? expansion->keptOffset : kNever;
        const std::size_t nextPoint =
            lineDirectives && point != file.scan.linePoints.end() ? point->keptOffset : kNever;
        const std::size_t stop = std::min(nextExpansion, nextPoint);
        if (stop == kNever) {
            break;
        }
        kept.AppendUpTo(text, stop);
        if (nextExpansion == stop) {
            AppendKeptText(text, *expansion->file, lineDirectives);
            ++expansion;
        } else {
            text.AddOwn(LineDirectives::Directive(point->rawLine, pathText));
            ++point;
        }
    }
    kept.AppendRest(text);
}

void AppendBlock(MergedText& text, const File& file, bool lineDirectives) {
    text.AddOwn("\n/*** ");
    text.AddOwn(file.path.ToString());
    text.AddOwn(" ***/\n\n");
    AppendKeptText(text, file, lineDirectives);
}

// About how many blocks the files' merged texts take: a banner, and a block per kept run,
// with one more on each side of an expansion or a line directive. An expansion's own blocks
// are not counted (the list then grows as usual).
template <typename Records>
std::size_t BlockEstimate(const Records& files) {
    std::size_t blocks = 2;
    for (const File* file : files) {
        blocks += 3 + file->scan.keptRuns.size() +
                  2 * (file->expansions.size() + file->scan.linePoints.size());
    }
    return blocks;
}

// The include relation among the headers, by position in load order. The headers waiting
// for each header lie side by side in one list, so that the graph takes a few allocations
// whatever the number of headers.
class HeaderGraph {
public:
    explicit HeaderGraph(const std::vector<HeaderFile*>& headers)
        : pendingIncludes(headers.size(), 0), firstDependent_(headers.size() + 1, 0) {
        std::vector<std::pair<const File*, std::size_t>> positionOf;
        positionOf.reserve(headers.size());
        for (std::size_t position = 0; position < headers.size(); ++position) {
            positionOf.emplace_back(headers[position], position);
        }
        // std::less orders any two pointers, which the built-in < does not promise.
        const auto byRecord = [](const std::pair<const File*, std::size_t>& entry,
                                 const File* record) {
            return std::less<const File*>()(entry.first, record);
        };
        std::sort(positionOf.begin(), positionOf.end(),
                  [&byRecord](const auto& a, const auto& b) { return byRecord(a, b.first); });
        // (included header, including header) for each include entry between headers.
        std::vector<std::pair<std::size_t, std::size_t>> edges;
        for (std::size_t position = 0; position < headers.size(); ++position) {
            // Every entry counts, repeats included; one that names a source file is never
            // emitted and so keeps its header waiting.
            for (const File* include : headers[position]->includes) {
                ++pendingIncludes[position];
                const auto found =
                    std::lower_bound(positionOf.begin(), positionOf.end(), include, byRecord);
                if (found != positionOf.end() && found->first == include) {
                    edges.emplace_back(found->second, position);
                }
            }
        }
        for (const auto& edge : edges) {
            ++firstDependent_[edge.first + 1];
        }
        std::partial_sum(firstDependent_.begin(), firstDependent_.end(), firstDependent_.begin());
        dependents_.resize(edges.size());
        std::vector<std::size_t> filled(firstDependent_.begin(), firstDependent_.end() - 1);
        for (const auto& edge : edges) {
            dependents_[filled[edge.first]++] = edge.second;
        }
    }

    // The headers that include the one at `position`, once per include entry naming it.
    template <typename Visit>
    void ForEachDependent(std::size_t position, Visit&& visit) const {
        std::for_each(
            dependents_.begin() + static_cast<std::ptrdiff_t>(firstDependent_[position]),
            dependents_.begin() + static_cast<std::ptrdiff_t>(firstDependent_[position + 1]),
            visit);
    }

    std::vector<std::size_t> pendingIncludes;  // entries not emitted yet

private:
    std::vector<std::size_t> firstDependent_;  // where each header's dependents start
    std::vector<std::size_t> dependents_;
};

bool IsLoadedAsSource(const File* file) {
    return file != nullptr && file->type == SOURCE;
}

// Called when headers remain but none is ready: names the header that blocks the ordering.
Fatal BlockedHeaders(const std::vector<HeaderFile*>& headers, const std::vector<bool>& emitted) {
    std::vector<const HeaderFile*> remaining;
    std::unordered_set<const File*> isRemaining;
    for (std::size_t position = 0; position < headers.size(); ++position) {
        if (!emitted[position]) {
            remaining.push_back(headers[position]);
            isRemaining.insert(headers[position]);
        }
    }
    for (const HeaderFile* header : remaining) {
        if (std::any_of(header->includes.begin(), header->includes.end(), IsLoadedAsSource)) {
            return Fatal::Line("Fail! Header file includes a source file! Path: " +
                               header->path.ToString());
        }
    }
    // Every remaining header waits for another remaining header, so following the first
    // unemitted include from any of them must come back to a header already seen.
    std::unordered_set<const HeaderFile*> seen;
    const HeaderFile* header = remaining.front();
    std::vector<Waypath::Path> walk{header->path};
    while (seen.insert(header).second) {
        const HeaderFile* next = nullptr;
        const auto blocking = std::find_if(
            header->includes.begin(), header->includes.end(),
            [&isRemaining](const File* include) { return isRemaining.count(include) != 0; });
        if (blocking != header->includes.end()) {
            next = static_cast<const HeaderFile*>(*blocking);
        }
        if (next == nullptr) {
            break;
        }
        header = next;
        walk.push_back(header->path);
    }
    return HeaderCycle::Describe(walk);
}

}  // namespace

std::optional<Fatal> Merger::CompileAndCreate(const Options& options) {
    // --out given without a value names no file.
    if (!options.outBase) {
        return OptionTable::NeedsValue("--out");
    }
    const std::string headerFileName = HeaderFileName(options);
    const std::string sourceFileName = SourceFileName(options);

    std::string prepended;
    if (options.prependFile) {
        if (std::optional<Fatal> fatal = ReadPrependFile(*options.prependFile, prepended)) {
            return fatal;
        }
    }
    MergedText headerText;
    headerText.Reserve(BlockEstimate(*FileDictionary::GetAllHeaderFiles()));
    headerText.AddOwn(prepended);
    if (std::optional<Fatal> fatal =
            CompileHeaderFile(headerText, options.defines, options.lineDirectives)) {
        return fatal;
    }
    // The source includes its header by file name alone: both lie in one folder, so the
    // include resolves from the source's own folder wherever the pair is compiled.
    MergedText sourceText;
    sourceText.Reserve(BlockEstimate(*FileDictionary::GetAllSourceFiles()));
    sourceText.AddOwn(prepended);
    CompileSourceFile(headerFileName.substr(headerFileName.rfind('/') + 1), sourceText,
                      options.lineDirectives);
    return OutputPair::Write(headerText.TakeBlocks(headerFileName),
                             sourceText.TakeBlocks(sourceFileName), options.writeIfChanged);
}

std::string Merger::HeaderFileName(const Options& options) {
    return options.Outputs().header;
}

std::string Merger::SourceFileName(const Options& options) {
    return options.Outputs().source;
}

std::optional<Fatal> Merger::OrderHeaders(std::vector<const HeaderFile*>& order) {
    const std::vector<HeaderFile*>& headers = *FileDictionary::GetAllHeaderFiles();
    HeaderGraph graph(headers);

    // Takes, again and again, the first ready header in load order: the heap holds exactly
    // the ready headers that are not taken yet, keyed by their load position.
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
    for (std::size_t position = 0; position < headers.size(); ++position) {
        if (graph.pendingIncludes[position] == 0) {
            ready.push(position);
        }
    }
    order.clear();
    order.reserve(headers.size());
    std::vector<bool> emitted(headers.size(), false);
    while (!ready.empty()) {
        const std::size_t position = ready.top();
        ready.pop();
        order.push_back(headers[position]);
        emitted[position] = true;
        graph.ForEachDependent(position, [&graph, &ready](std::size_t dependent) {
            if (--graph.pendingIncludes[dependent] == 0) {
                ready.push(dependent);
            }
        });
    }
    if (order.size() < headers.size()) {
        return BlockedHeaders(headers, emitted);
    }
    return std::nullopt;
}

std::string Merger::DefineLine(std::string_view define) {
    // As a compiler reads -D: NAME alone is 1, NAME= is empty.
    const std::size_t equals = define.find('=');
    if (equals == std::string_view::npos) {
        return "#define " + std::string(define) + " 1\n";
    }
    std::string line = "#define " + std::string(define.substr(0, equals));
    if (equals + 1 < define.size()) {
        line += ' ';
        line += define.substr(equals + 1);
    }
    line += '\n';
    return line;
}

std::optional<Fatal> Merger::ReadPrependFile(const std::string& fileName, std::string& text) {
    int error = 0;
    if (FileReader::ReadText(fileName, text, error) != FileReader::Result::OK) {
        return Fatal::Line("Fail! Unable to read prepend file: " + fileName)
            .AddLine(Console::ReasonLine(error));
    }
    return std::nullopt;
}

std::optional<Fatal> Merger::CompileHeaderFile(MergedText& text,
                                               const std::vector<std::string>& defines,
                                               bool lineDirectives) {
    Console::Progress("Compiling header file...");
    std::vector<const HeaderFile*> order;
    if (std::optional<Fatal> fatal = OrderHeaders(order)) {
        return fatal;
    }
    text.AddOwn("#pragma once\n");
    for (const std::string& define : defines) {
        text.AddOwn(DefineLine(define));
    }
    for (const HeaderFile* header : order) {
        AppendBlock(text, *header, lineDirectives);
    }
    return std::nullopt;
}

void Merger::CompileSourceFile(const std::string& headerInclude, MergedText& text,
                               bool lineDirectives) {
    Console::Progress("Compiling source file...");
    text.AddOwn("#include \"" + headerInclude + "\"\n");
    for (const SourceFile* source : *FileDictionary::GetAllSourceFiles()) {
        AppendBlock(text, *source, lineDirectives);
        text.AddOwn("\n");
    }
}

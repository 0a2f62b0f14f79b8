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
#include "PublicHeaders.h"
#include "ReadFailure.h"
#include "SourceStream.h"

namespace {

constexpr char kCompilingSource[] = "Compiling source file...";

// A merged text made as one string, for blocks that are written out at once: the bytes are
// copied straight in, where a MergedText would list them to be copied later.
class AppendedText {
public:
    explicit AppendedText(std::string& bytes) : bytes_(bytes) {}
    void AddOwn(std::string_view text) { bytes_ += text; }
    void AddBorrowed(std::string_view text) { bytes_ += text; }

private:
    std::string& bytes_;
};

// Hands out the kept text of a file, given by offsets into it, as runs of its bytes.
template <typename Text>
class KeptRuns {
public:
    explicit KeptRuns(const File& file) : bytes_(file.text.View()), scan_(file.scan) {}

    // The kept text from the last position given up to `to`.
    void AppendUpTo(Text& text, std::size_t to) {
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

    void AppendRest(Text& text) { AppendUpTo(text, kEnd); }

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
template <typename Text>
void AppendKeptText(Text& text, const File& file, bool lineDirectives) {
    constexpr std::size_t kNever = std::string_view::npos;
    const std::string pathText = lineDirectives ? file.path.ToString() : std::string();
    KeptRuns<Text> kept(file);
    // The include lines that an inline file's text stands in for, in line order.
    const std::vector<IncludeRecord>& includes = file.scan.includes;
    const auto isExpansion = [](const IncludeRecord& include) {
        return include.action == IncludeAction::INLINED && include.file != nullptr;
    };
    auto expansion = std::find_if(includes.begin(), includes.end(), isExpansion);
    auto point = file.scan.linePoints.begin();
    for (;;) {
        const std::size_t nextExpansion =
            expansion != includes.end() ? expansion->keptOffset : kNever;
        const std::size_t nextPoint =
            lineDirectives && point != file.scan.linePoints.end() ? point->keptOffset : kNever;
        const std::size_t stop = std::min(nextExpansion, nextPoint);
        if (stop == kNever) {
            break;
        }
        kept.AppendUpTo(text, stop);
        if (nextExpansion == stop) {
            AppendKeptText(text, *expansion->file, lineDirectives);
            expansion = std::find_if(expansion + 1, includes.end(), isExpansion);
        } else {
            text.AddOwn(LineDirectives::Directive(point->rawLine, pathText));
            ++point;
        }
    }
    kept.AppendRest(text);
}

// `shownPath`: the path's text form, when the caller has it at hand.
template <typename Text>
void AppendBlock(Text& text, const File& file, bool lineDirectives,
                 const std::string* shownPath = nullptr) {
    text.AddOwn("\n/*** ");
    if (shownPath != nullptr) {
        text.AddOwn(*shownPath);
    } else {
        text.AddOwn(file.path.ToString());
    }
    text.AddOwn(" ***/\n\n");
    AppendKeptText(text, file, lineDirectives);
}

// Each source wrapped in its renames and #undef lines, after the private headers it is the
// first to reach; its renames cover those it alone reaches.
void AppendIsolatedSources(MergedText& text, const IsolationPlan& plan, bool lineDirectives) {
    for (const HeaderFile* header : plan.unplaced) {
        AppendBlock(text, *header, lineDirectives);
    }
    for (const IsolationPlan::SourcePart& part : plan.sources) {
        const std::size_t shared = part.headers.size() - part.ownHeaders;
        for (std::size_t at = 0; at < part.headers.size(); ++at) {
            if (at == shared) {
                text.AddOwn(IsolationPlan::Opening(part));
            }
            AppendBlock(text, *part.headers[at], lineDirectives);
        }
        if (part.ownHeaders == 0) {
            text.AddOwn(IsolationPlan::Opening(part));
        }
        Merger::AppendSourceBlock(text, *part.source, lineDirectives);
        text.AddOwn(IsolationPlan::Closing(part));
    }
}

// About how many blocks the files' merged texts take: a banner, and a block per kept run,
// with one more on each side of a line directive. Expansions are not counted (the list then
// grows as usual).
template <typename Records>
std::size_t BlockEstimate(const Records& files) {
    std::size_t blocks = 2;
    for (const File* file : files) {
        blocks += 3 + file->scan.keptRuns.size() + 2 * file->scan.linePoints.size();
    }
    return blocks;
}

// The include relation among the headers, by position in load order. The headers waiting
// for each header lie side by side in one list, so that the graph takes a few allocations
// whatever the number of headers.
class HeaderGraph {
public:
    // An include entry naming a header in `placed` waits for nothing: that header is written
    // above the headers given here.
    HeaderGraph(const std::vector<const HeaderFile*>& headers,
                const std::unordered_set<const File*>& placed)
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
            headers[position]->ForEachDependency([&](const File* include) {
                if (!placed.empty() && placed.count(include) != 0) {
                    return;
                }
                ++pendingIncludes[position];
                const auto found =
                    std::lower_bound(positionOf.begin(), positionOf.end(), include, byRecord);
                if (found != positionOf.end() && found->first == include) {
                    edges.emplace_back(found->second, position);
                }
            });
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

bool IncludesSource(const File& header) {
    bool found = false;
    header.ForEachDependency([&found](const File* include) { found |= include->type == SOURCE; });
    return found;
}

// The first dependency of the header that is still waiting, or null.
const HeaderFile* FirstRemaining(const File& header,
                                 const std::unordered_set<const File*>& isRemaining) {
    const File* first = nullptr;
    header.ForEachDependency([&first, &isRemaining](const File* include) {
        if (first == nullptr && isRemaining.count(include) != 0) {
            first = include;
        }
    });
    return static_cast<const HeaderFile*>(first);
}

// Called when headers remain but none is ready: finds the header that blocks the ordering.
Merger::HeaderBlock FindBlock(const std::vector<const HeaderFile*>& headers,
                              const std::vector<bool>& emitted) {
    std::vector<const HeaderFile*> remaining;
    std::unordered_set<const File*> isRemaining;
    for (std::size_t position = 0; position < headers.size(); ++position) {
        if (!emitted[position]) {
            remaining.push_back(headers[position]);
            isRemaining.insert(headers[position]);
        }
    }
    Merger::HeaderBlock block;
    for (const HeaderFile* header : remaining) {
        if (IncludesSource(*header)) {
            block.includesSource = header;
            return block;
        }
    }
    // Every remaining header waits for another remaining header, so following the first
    // unemitted include from any of them must come back to a header already seen.
    std::unordered_set<const HeaderFile*> seen;
    const HeaderFile* header = remaining.front();
    block.walk.push_back(header);
    while (seen.insert(header).second) {
        const HeaderFile* next = FirstRemaining(*header, isRemaining);
        if (next == nullptr) {
            break;
        }
        header = next;
        block.walk.push_back(header);
    }
    return block;
}

// The headers in load order, by the first loaded of those ready; a block when none is.
std::optional<Merger::HeaderBlock> OrderPart(const std::vector<const HeaderFile*>& headers,
                                             const std::unordered_set<const File*>& placed,
                                             std::vector<const HeaderFile*>& order) {
    HeaderGraph graph(headers, placed);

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
        return FindBlock(headers, emitted);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Fatal> Merger::CompileAndCreate(const Options& options, const LoadResult& loaded,
                                              SourceStream* stream) {
    // --out given without a value names no file.
    if (!options.outBase) {
        return OptionTable::NeedsValue("--out");
    }
    const OutputNames outputs = options.Outputs();
    const std::string& headerFileName = outputs.header;
    const std::string& sourceFileName = outputs.source;

    std::string prepended;
    if (options.prependFile) {
        if (std::optional<Fatal> fatal = ReadPrependFile(*options.prependFile, prepended)) {
            return fatal;
        }
    }
    Console::Progress("Compiling header file...");
    if (stream != nullptr && stream->On() && stream->HeadersStreamed()) {
        // The headers' blocks were written while loading, each once its place was known.
        const RunningHeaderOrder& order = stream->HeaderOrder();
        if (!order.Complete()) {
            const std::vector<HeaderFile*>& loadedHeaders = loaded.files.GetAllHeaderFiles();
            return Describe(FindBlock({loadedHeaders.begin(), loadedHeaders.end()},
                                      order.Placed(loadedHeaders)));
        }
        Console::Progress(kCompilingSource);
        return OutputPair::Write(stream->WrittenHeader(), stream->Written(),
                                 options.writeIfChanged);
    }
    HeaderLayout layout;
    if (std::optional<HeaderBlock> block = LayOutRunHeaders(options, loaded, layout)) {
        return Describe(*block);
    }
    MergedText headerText;
    headerText.Reserve(BlockEstimate(layout.publicPart));
    headerText.AddOwn(prepended);
    AppendHeaderText(headerText, layout.publicPart, options.defines, options.lineDirectives);
    if (stream != nullptr && stream->On()) {
        Console::Progress(kCompilingSource);
        return OutputPair::Write(headerText.TakeBlocks(headerFileName), stream->Written(),
                                 options.writeIfChanged);
    }
    // --isolate implies --private-headers, so its sources are never streamed.
    std::optional<IsolationPlan> isolation;
    if (options.isolate) {
        isolation = Isolation::Plan(layout.privatePart, loaded.files);
    }
    MergedText sourceText;
    sourceText.Reserve(BlockEstimate(loaded.files.GetAllSourceFiles()) +
                       BlockEstimate(layout.privatePart));
    sourceText.AddOwn(prepended);
    CompileSourceFile(HeaderInclude(headerFileName), loaded.files, sourceText,
                      options.lineDirectives, layout.privatePart,
                      isolation ? &*isolation : nullptr);
    return OutputPair::Write(headerText.TakeBlocks(headerFileName),
                             sourceText.TakeBlocks(sourceFileName), options.writeIfChanged);
}

std::optional<Fatal> Merger::OrderHeaders(const FileDictionary& files,
                                          std::vector<const HeaderFile*>& order) {
    const std::vector<HeaderFile*>& loaded = files.GetAllHeaderFiles();
    const std::vector<const HeaderFile*> headers(loaded.begin(), loaded.end());
    if (std::optional<HeaderBlock> block = OrderPart(headers, {}, order)) {
        return Describe(*block);
    }
    return std::nullopt;
}

std::optional<Merger::HeaderBlock> Merger::LayOutHeaders(
    const std::vector<const HeaderFile*>& headers,
    const std::unordered_set<const File*>* publicHeaders, HeaderLayout& layout) {
    layout.publicPart.clear();
    layout.privatePart.clear();
    if (publicHeaders == nullptr) {
        return OrderPart(headers, {}, layout.publicPart);
    }
    std::vector<const HeaderFile*> publicInLoadOrder;
    std::vector<const HeaderFile*> privateInLoadOrder;
    for (const HeaderFile* header : headers) {
        (publicHeaders->count(header) != 0 ? publicInLoadOrder : privateInLoadOrder)
            .push_back(header);
    }
    if (std::optional<HeaderBlock> block = OrderPart(publicInLoadOrder, {}, layout.publicPart)) {
        return block;
    }
    // The public headers stand above every private one, in the merged header.
    return OrderPart(privateInLoadOrder, *publicHeaders, layout.privatePart);
}

std::optional<Merger::HeaderBlock> Merger::LayOutRunHeaders(const Options& options,
                                                            const LoadResult& run,
                                                            HeaderLayout& layout) {
    const std::vector<HeaderFile*>& loaded = run.files.GetAllHeaderFiles();
    const std::vector<const HeaderFile*> headers(loaded.begin(), loaded.end());
    if (!options.PrivateHeaders()) {
        return LayOutHeaders(headers, nullptr, layout);
    }
    const std::unordered_set<const File*> publicHeaders =
        PublicHeaders::Reach(PublicHeaders::InputRecords(options.inputs, run.files));
    return LayOutHeaders(headers, &publicHeaders, layout);
}

Fatal Merger::Describe(const HeaderBlock& block) {
    if (block.includesSource != nullptr) {
        return Fatal::Line("Fail! Header file includes a source file! Path: " +
                           block.includesSource->path.ToString());
    }
    return HeaderCycle::Describe(
        HeaderCycle::WithInlineFiles({block.walk.begin(), block.walk.end()}));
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
    ReadFailure failure;
    if (FileReader::ReadText(fileName, text, failure.error) != FileReader::Result::OK) {
        failure.kind = ReadFailure::Kind::PREPEND;
        failure.path = fileName;
        return failure.EndOfRun();
    }
    return std::nullopt;
}

std::optional<Fatal> Merger::CompileHeaderFile(MergedText& text, const FileDictionary& files,
                                               const std::vector<std::string>& defines,
                                               bool lineDirectives) {
    Console::Progress("Compiling header file...");
    std::vector<const HeaderFile*> order;
    if (std::optional<Fatal> fatal = OrderHeaders(files, order)) {
        return fatal;
    }
    AppendHeaderText(text, order, defines, lineDirectives);
    return std::nullopt;
}

void Merger::AppendHeaderText(MergedText& text, const std::vector<const HeaderFile*>& order,
                              const std::vector<std::string>& defines, bool lineDirectives) {
    text.AddOwn("#pragma once\n");
    for (const std::string& define : defines) {
        text.AddOwn(DefineLine(define));
    }
    for (const HeaderFile* header : order) {
        AppendBlock(text, *header, lineDirectives);
    }
}

std::string Merger::HeaderInclude(const std::string& headerFileName) {
    // The source includes its header by file name alone: both lie in one folder, so the
    // include resolves from the source's own folder wherever the pair is compiled.
    return headerFileName.substr(headerFileName.rfind('/') + 1);
}

std::string Merger::SourceFirstLine(const std::string& headerInclude) {
    return "#include \"" + headerInclude + "\"\n";
}

void Merger::AppendSourceBlock(MergedText& text, const File& source, bool lineDirectives) {
    AppendBlock(text, source, lineDirectives);
    text.AddOwn("\n");
}

void Merger::AppendHeaderBlock(std::string& bytes, const File& header, bool lineDirectives,
                               const std::string& shownPath) {
    AppendedText text(bytes);
    AppendBlock(text, header, lineDirectives, &shownPath);
}

void Merger::AppendSourceBlock(std::string& bytes, const File& source, bool lineDirectives,
                               const std::string& shownPath) {
    AppendedText text(bytes);
    AppendBlock(text, source, lineDirectives, &shownPath);
    text.AddOwn("\n");
}

void Merger::CompileSourceFile(const std::string& headerInclude, const FileDictionary& files,
                               MergedText& text, bool lineDirectives,
                               const std::vector<const HeaderFile*>& privateHeaders,
                               const IsolationPlan* isolation) {
    Console::Progress(kCompilingSource);
    text.AddOwn(SourceFirstLine(headerInclude));
    if (isolation != nullptr) {
        AppendIsolatedSources(text, *isolation, lineDirectives);
        return;
    }
    for (const HeaderFile* header : privateHeaders) {
        AppendBlock(text, *header, lineDirectives);
    }
    for (const SourceFile* source : files.GetAllSourceFiles()) {
        AppendSourceBlock(text, *source, lineDirectives);
    }
}

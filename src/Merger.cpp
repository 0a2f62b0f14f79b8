#include "Merger.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Console.h"
#include "FileDictionary.h"
#include "HeaderCycle.h"
#include "WriteIfChanged.h"

namespace {

void AppendBlock(std::string& text, const File& file) {
    text += "\n/*** ";
    text += file.path.ToString();
    text += " ***/\n\n";
    text += file.content;
}

// The include relation among the headers, by position in load order.
struct HeaderGraph {
    explicit HeaderGraph(const std::vector<HeaderFile*>& headers)
        : pendingIncludes(headers.size(), 0), dependents(headers.size()) {
        std::unordered_map<std::string, std::size_t> positionByPath;
        positionByPath.reserve(headers.size());
        for (std::size_t position = 0; position < headers.size(); ++position) {
            positionByPath.emplace(FileDictionary::IdentityOf(headers[position]->path), position);
        }
        for (std::size_t position = 0; position < headers.size(); ++position) {
            for (const Waypath::Path& include : headers[position]->includes) {
                // Every entry counts, repeats included; one that names a source file is
                // never emitted and so keeps its header waiting.
                ++pendingIncludes[position];
                const auto found = positionByPath.find(FileDictionary::IdentityOf(include));
                if (found != positionByPath.end()) {
                    dependents[found->second].push_back(position);
                }
            }
        }
    }

    std::vector<std::size_t> pendingIncludes;          // entries not emitted yet
    std::vector<std::vector<std::size_t>> dependents;  // one entry per include line naming it
};

bool IsLoadedAsSource(const Waypath::Path& path) {
    const File* file = FileDictionary::FindFile(path);
    return file != nullptr && file->type == SOURCE;
}

// Called when headers remain but none is ready: names the header that blocks the ordering.
Fatal BlockedHeaders(const std::vector<HeaderFile*>& headers, const std::vector<bool>& emitted) {
    std::vector<const HeaderFile*> remaining;
    std::unordered_map<std::string, const HeaderFile*> remainingByPath;
    for (std::size_t position = 0; position < headers.size(); ++position) {
        if (!emitted[position]) {
            remaining.push_back(headers[position]);
            remainingByPath.emplace(FileDictionary::IdentityOf(headers[position]->path),
                                    headers[position]);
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
        for (const Waypath::Path& include : header->includes) {
            const auto found = remainingByPath.find(FileDictionary::IdentityOf(include));
            if (found != remainingByPath.end()) {
                next = found->second;
                break;
            }
        }
        if (next == nullptr) {
            break;
        }
        header = next;
        walk.push_back(header->path);
    }
    return HeaderCycle::Describe(walk);
}

// Reserves room for a merged text. A large one is touched once, page by page, and each first
// touch of a page is a fault: asking for huge pages saves almost all of them where the
// system offers them, and changes nothing where it does not.
void ReserveMergedText(std::string& text, std::size_t size) {
    text.reserve(size);
    constexpr std::uintptr_t kPage = 4096;
    constexpr std::size_t kWorthIt = std::size_t(4) << 20;
    if (text.capacity() < kWorthIt) {
        return;
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t alignedBegin = (begin + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t alignedEnd = (begin + text.capacity()) & ~(kPage - 1);
    ::madvise(reinterpret_cast<void*>(alignedBegin), alignedEnd - alignedBegin, MADV_HUGEPAGE);
}

// An upper bound of the bytes that the blocks of these records take, banners included.
template <typename Records>
std::size_t MergedSize(const Records& records) {
    std::size_t size = 0;
    for (const File* record : records) {
        size += record->content.size() + record->path.Strlen() + 16;
    }
    return size;
}

}  // namespace

std::optional<Fatal> Merger::CompileAndCreate(const Options& options) {
    // --out given without a value names no file.
    if (!options.outBase) {
        return Fatal::Line("Fail! Option --out needs a value!");
    }
    const std::string headerFileName = HeaderFileName(options);
    const std::string sourceFileName = SourceFileName(options);

    std::string headerText;
    if (std::optional<Fatal> fatal = CompileHeaderFile(headerText)) {
        return fatal;
    }
    // The source includes its header by file name alone: both lie in one folder, so the
    // include resolves from the source's own folder wherever the pair is compiled.
    const std::string sourceText =
        CompileSourceFile(headerFileName.substr(headerFileName.rfind('/') + 1));
    if (std::optional<Fatal> fatal = WriteFile(headerFileName, headerText, options)) {
        return fatal;
    }
    return WriteFile(sourceFileName, sourceText, options);
}

std::string Merger::HeaderFileName(const Options& options) {
    return *options.outBase + "." + options.outHeaderExtension;
}

std::string Merger::SourceFileName(const Options& options) {
    return *options.outBase + "." + options.outSourceExtension;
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
        for (const std::size_t dependent : graph.dependents[position]) {
            if (--graph.pendingIncludes[dependent] == 0) {
                ready.push(dependent);
            }
        }
    }
    if (order.size() < headers.size()) {
        return BlockedHeaders(headers, emitted);
    }
    return std::nullopt;
}

std::optional<Fatal> Merger::CompileHeaderFile(std::string& text) {
    Console::Progress("Compiling header file...");
    std::vector<const HeaderFile*> order;
    if (std::optional<Fatal> fatal = OrderHeaders(order)) {
        return fatal;
    }
    text = "#pragma once\n";
    ReserveMergedText(text, text.size() + MergedSize(order));
    for (const HeaderFile* header : order) {
        AppendBlock(text, *header);
    }
    return std::nullopt;
}

std::string Merger::CompileSourceFile(const std::string& headerInclude) {
    Console::Progress("Compiling source file...");
    const std::vector<SourceFile*>& sources = *FileDictionary::GetAllSourceFiles();
    std::string text = "#include \"" + headerInclude + "\"\n";
    ReserveMergedText(text, text.size() + MergedSize(sources));
    for (const SourceFile* source : sources) {
        AppendBlock(text, *source);
        text += '\n';
    }
    return text;
}

std::optional<Fatal> Merger::WriteFile(const std::string& fileName, const std::string& text,
                                       const Options& options) {
    Console::Progress("Writing file: ", fileName);
    if (options.writeIfChanged && WriteIfChanged::HoldsExactly(fileName, text)) {
        return std::nullopt;
    }
    std::ofstream stream(fileName, std::ios::binary | std::ios::trunc);
    if (!stream.good()) {
        return Fatal::Line("Fail! Unable to open ofilestream for " + fileName);
    }
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    stream.close();
    // A full disk or a file-size limit shows only here; the run must not claim success.
    // The cut-off file goes too: being newer than its inputs, it would pass for up to date.
    if (stream.fail()) {
        std::remove(fileName.c_str());
        return Fatal::Line("Fail! Unable to write ofilestream for " + fileName);
    }
    return std::nullopt;
}

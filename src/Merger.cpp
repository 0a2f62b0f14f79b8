#include "Merger.h"

#include <algorithm>
#include <fstream>
#include <unordered_set>

#include "ArgloomInstance.h"
#include "Console.h"
#include "FileDictionary.h"
#include "HeaderCycle.h"
#include "WriteIfChanged.h"

namespace {

using EmittedSet = std::unordered_set<Waypath::Path, Waypath::PathHasher>;

void AppendBlock(std::string& text, const File& file) {
    text += "\n/*** ";
    text += file.path.ToString();
    text += " ***/\n\n";
    text += file.content;
}

bool IsReady(const HeaderFile& header, const EmittedSet& emitted) {
    return std::all_of(header.includes.begin(), header.includes.end(),
                       [&emitted](const Waypath::Path& include) { return emitted.count(include); });
}

bool IsLoadedAsSource(const Waypath::Path& path) {
    const auto& sources = *FileDictionary::GetAllSourceFiles();
    return std::any_of(sources.begin(), sources.end(),
                       [&path](const SourceFile* source) { return source->path == path; });
}

// Called when no remaining header is ready: names the header that blocks the ordering and
// ends the run.
[[noreturn]] void FailOnBlockedHeaders(const std::vector<HeaderFile*>& remaining,
                                       const EmittedSet& emitted) {
    for (const HeaderFile* header : remaining) {
        if (std::any_of(header->includes.begin(), header->includes.end(), IsLoadedAsSource)) {
            Console::FailAndExit("Fail! Header file includes a source file! Path: ", header->path);
        }
    }
    // Every remaining header waits for another remaining header, so following the first
    // unemitted include from any of them must come back to a header already seen.
    std::unordered_set<const HeaderFile*> seen;
    const HeaderFile* header = remaining.front();
    std::vector<Waypath::Path> walk{header->path};
    while (seen.insert(header).second) {
        const auto pending = std::find_if(
            header->includes.begin(), header->includes.end(),
            [&emitted](const Waypath::Path& include) { return !emitted.count(include); });
        if (pending == header->includes.end()) {
            break;
        }
        const auto next =
            std::find_if(remaining.begin(), remaining.end(),
                         [&pending](const HeaderFile* h) { return h->path == *pending; });
        if (next == remaining.end()) {
            break;
        }
        header = *next;
        walk.push_back(header->path);
    }
    HeaderCycle::FailAndExit(walk);
}

}  // namespace

void Merger::CompileAndCreate() {
    std::string outBase;
    try {
        outBase = Cmdline::cmdline["--out"].GetString();
    } catch (const Argl::ArgloomValueNotConvertibleException&) {
        Console::FailAndExit("Fail! Option --out needs a value!");
    }
    const std::string headerFileName = outBase + ".h";
    const std::string sourceFileName = outBase + ".cpp";

    const std::string headerText = CompileHeaderFile();
    const std::string sourceText = CompileSourceFile(headerFileName);
    WriteFile(headerFileName, headerText);
    WriteFile(sourceFileName, sourceText);
}

std::string Merger::CompileHeaderFile() {
    Console::Progress("Compiling header file...");
    std::vector<HeaderFile*> remaining = *FileDictionary::GetAllHeaderFiles();
    EmittedSet emitted;
    std::string text = "#pragma once\n";

    // Each pass emits the first ready header in load order, then starts over.
    while (!remaining.empty()) {
        const auto ready =
            std::find_if(remaining.begin(), remaining.end(),
                         [&emitted](const HeaderFile* h) { return IsReady(*h, emitted); });
        if (ready == remaining.end()) {
            FailOnBlockedHeaders(remaining, emitted);
        }
        AppendBlock(text, **ready);
        emitted.insert((*ready)->path);
        remaining.erase(ready);
    }
    return text;
}

std::string Merger::CompileSourceFile(const std::string& headerFileName) {
    Console::Progress("Compiling source file...");
    std::string text = "#include \"" + headerFileName + "\"\n";
    for (const SourceFile* source : *FileDictionary::GetAllSourceFiles()) {
        AppendBlock(text, *source);
        text += '\n';
    }
    return text;
}

void Merger::WriteFile(const std::string& fileName, const std::string& text) {
    Console::Progress("Writing file: ", fileName);
    if (WriteIfChanged::KeepsExisting(fileName, text)) {
        return;
    }
    std::ofstream stream(fileName, std::ios::binary | std::ios::trunc);
    if (!stream.good()) {
        Console::FailAndExit("Fail! Unable to open ofilestream for ", fileName);
    }
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    stream.close();
    // A full disk or a file-size limit shows only here; the run must not claim success.
    if (stream.fail()) {
        Console::FailAndExit("Fail! Unable to write ofilestream for ", fileName);
    }
}

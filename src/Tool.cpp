#include "Tool.h"

#include "ArgloomInstance.h"
#include "ArgumentsOrFatal.h"
#include "CommandLineCheck.h"
#include "ConditionalIncludes.h"
#include "Console.h"
#include "DepFile.h"
#include "FileDictionary.h"
#include "FileExtensions.h"
#include "FileParser.h"
#include "IncludeSearch.h"
#include "Listing.h"
#include "Merger.h"
#include "MovedIncludes.h"
#include "ResponseFiles.h"
#include "StringTools.h"
#include "Usage.h"

namespace {

void RegisterExtensions(const Options& options) {
    FileExtensions::Clear();
    for (const std::string& extension : options.sourceExtensions) {
        FileExtensions::AddSourceExtension(extension);
    }
    for (const std::string& extension : options.headerExtensions) {
        FileExtensions::AddHeaderExtension(extension);
    }
    for (const std::string& extension : options.inlineExtensions) {
        FileExtensions::AddInlineExtension(extension);
    }
}

std::optional<Fatal> LoadInputs(const Options& options) {
    for (const std::string& input : options.inputs) {
        const Waypath::Path path(StringTools::CollapseSlashes(input));
        if (FileDictionary::IsFileAlreadyLoaded(path)) {
            continue;
        }
        if (std::optional<Fatal> fatal = FileDictionary::ReadFile(path)) {
            return fatal;
        }
    }
    return std::nullopt;
}

void WarnAboutIncludes(const Options& options) {
    for (const auto& file : *FileDictionary::GetAllFiles()) {
        if (options.warnConditional) {
            ConditionalIncludes::Warn(*file);
        }
        if (options.warnMoved) {
            MovedIncludes::Warn(*file);
        }
    }
}

std::vector<std::string> LoadedPaths() {
    std::vector<std::string> paths;
    paths.reserve(FileDictionary::GetAllFiles()->size());
    for (const auto& file : *FileDictionary::GetAllFiles()) {
        paths.push_back(file->path.ToString());
    }
    return paths;
}

std::optional<Fatal> LoadAndMerge(const Options& options) {
    RegisterExtensions(options);
    if (std::optional<Fatal> fatal = LoadInputs(options)) {
        return fatal;
    }
    // The loading lines have said which files failed; a strict run ends on them.
    if (options.strict && FileDictionary::UnreadableFiles() > 0) {
        return Fatal::Silent();
    }
    WarnAboutIncludes(options);

    if (options.listOnly) {
        return Listing::Print();
    }
    if (std::optional<Fatal> fatal = Merger::CompileAndCreate(options)) {
        return fatal;
    }
    if (options.depFile) {
        const OutputNames outputs = options.Outputs();
        return DepFile::Write(*options.depFile, {outputs.header, outputs.source}, LoadedPaths());
    }
    return std::nullopt;
}

}  // namespace

std::optional<Fatal> Tool::Run(const std::vector<std::string>& arguments) {
    Console::BeginRun();
    ArgumentsOrFatal expanded = ResponseFiles::Expand(arguments);
    if (auto* fatal = std::get_if<Fatal>(&expanded)) {
        return std::move(*fatal);
    }
    const auto& given = std::get<std::vector<std::string>>(expanded);
    Console::SetColor(Cmdline::ColorAsked(given));
    if (Usage::AnswerInfoRequest(given)) {
        return std::nullopt;
    }
    ArgumentsOrFatal checked = CommandLineCheck::Check(given);
    if (auto* fatal = std::get_if<Fatal>(&checked)) {
        return std::move(*fatal);
    }
    Options options;
    if (std::optional<Fatal> fatal =
            Cmdline::ReadOptions(std::get<std::vector<std::string>>(checked), options)) {
        return fatal;
    }
    return Run(options);
}

std::optional<Fatal> Tool::Run(const Options& options) {
    // A listing is the whole of standard output, so the progress lines stay away from it.
    Console::SetQuiet(options.quiet || options.listOnly);
    Console::SetColor(options.color);
    std::vector<Waypath::Path> folders;
    folders.reserve(options.includeDirs.size());
    for (const std::string& folder : options.includeDirs) {
        folders.emplace_back(StringTools::CollapseSlashes(folder));
    }
    IncludeSearch::SetFolders(std::move(folders));
    FileParser::Configure(options);
    FileDictionary::BeginRun();

    // The records stay until the next run begins: a process that ends anyway need not take
    // tens of thousands of them apart.
    return LoadAndMerge(options);
}

#include "Tool.h"

#include <algorithm>

#include "ArgloomInstance.h"
#include "ArgumentsOrFatal.h"
#include "CodeBase.h"
#include "CommandLineCheck.h"
#include "ConditionalIncludes.h"
#include "Console.h"
#include "DepFile.h"
#include "IncludeGraph.h"
#include "JsonListing.h"
#include "Listing.h"
#include "LoadReport.h"
#include "Loader.h"
#include "Merger.h"
#include "MovedIncludes.h"
#include "OutputPair.h"
#include "PublicHeaders.h"
#include "ResponseFiles.h"
#include "SourceStream.h"
#include "Suggestions.h"
#include "Usage.h"

namespace {

void WarnAboutIncludes(const Options& options, const LoadResult& loaded, CodeBase& code) {
    // Include lines moved in a way that breaks the compile are worth one line on every run;
    // --warn-moved names each of them anyway.
    if (!options.warnMoved) {
        MovedIncludes::WarnBreaking(loaded, code);
    }
    if (!options.warnConditional && !options.warnMoved) {
        return;
    }
    for (const auto& file : loaded.files.GetAllFiles()) {
        if (options.warnConditional) {
            ConditionalIncludes::Warn(*file, code);
        }
        if (options.warnMoved) {
            MovedIncludes::Warn(*file, code);
        }
    }
}

// A pattern that matched nothing can only be a typo (or an --inline pattern that --keep
// overruled), so it is named even without a warning option.
void WarnAboutUnmatchedPatterns(const LoadResult& loaded) {
    for (const LoadResult::UnmatchedPattern& unmatched : loaded.unmatchedPatterns) {
        const std::string given = unmatched.option + " " + unmatched.pattern;
        Console::Warning("twofold",
                         unmatched.keptInstead
                             ? given + " names only files that --keep keeps; --keep wins"
                             : given + " matched no included file",
                         "");
    }
}

// Accepted for the command lines that have them, but --out alone names the outputs.
void WarnAboutOptionsWithoutEffect(const Options& options) {
    for (const std::string& option : options.givenWithoutEffect) {
        Console::Warning("twofold", option + " has no effect; --out names both files", "");
    }
}

// With --private-headers the merged header holds the headers named with --in and those they
// reach; without one among the inputs it is empty, which is seldom what was meant.
void WarnAboutEmptyPublicHeader(const Options& options, const LoadResult& loaded) {
    if (!options.privateHeaders) {
        return;
    }
    const std::vector<const File*> inputs =
        PublicHeaders::InputRecords(options.inputs, loaded.files);
    if (std::none_of(inputs.begin(), inputs.end(),
                     [](const File* input) { return input->type == HEADER; })) {
        Console::Warning("twofold",
                         "--private-headers without a header given with --in leaves the merged "
                         "header empty",
                         "");
    }
}

std::vector<std::string> LoadedPaths(const LoadResult& loaded) {
    std::vector<std::string> paths;
    paths.reserve(loaded.files.GetAllFiles().size());
    for (const auto& file : loaded.files.GetAllFiles()) {
        paths.push_back(file->path.ToString());
    }
    return paths;
}

std::optional<Fatal> Merge(const Options& options, const LoadResult& loaded, SourceStream& stream) {
    // The loading lines have said which files failed; whether that ends the run is decided
    // with those lines' text.
    if (LoadFailuresEndRun(loaded.failures, options.strict)) {
        return Fatal::Silent();
    }
    // What the warnings and the report learn of the code (its lexed facts) is learnt once.
    CodeBase code(loaded);
    WarnAboutUnmatchedPatterns(loaded);
    WarnAboutEmptyPublicHeader(options, loaded);
    WarnAboutIncludes(options, loaded, code);
    const bool jsonListing = options.listOnly && options.listJson;
    const std::optional<LoadReport> report =
        options.graphFile || jsonListing
            ? std::optional<LoadReport>(LoadReports::OfRun(options, loaded, code))
            : std::nullopt;
    // Written before the header order is checked: a cycle is when the graph helps most.
    if (options.graphFile) {
        if (std::optional<Fatal> fatal = IncludeGraph::Write(*options.graphFile, *report)) {
            return fatal;
        }
    }

    if (options.listOnly) {
        return jsonListing ? JsonListing::Print(*report) : Listing::Print(options, loaded);
    }
    if (std::optional<Fatal> fatal = Merger::CompileAndCreate(options, loaded, &stream)) {
        return fatal;
    }
    if (options.depFile) {
        const OutputNames outputs = options.Outputs();
        return DepFile::Write(*options.depFile, {outputs.header, outputs.source},
                              LoadedPaths(loaded));
    }
    return std::nullopt;
}

}  // namespace

std::optional<Fatal> Tool::Run(std::vector<std::string> arguments) {
    Console::BeginRun();
    ArgumentsOrFatal expanded = ResponseFiles::Expand(std::move(arguments));
    if (auto* fatal = std::get_if<Fatal>(&expanded)) {
        return std::move(*fatal);
    }
    auto& given = std::get<std::vector<std::string>>(expanded);
    Console::SetColor(Cmdline::ColorAsked(given));
    if (Usage::AnswerInfoRequest(given)) {
        return std::nullopt;
    }
    // --suggest reads the arguments as given once the options are read; any other run lets
    // the check take them over.
    const bool suggestionsAsked = CommandLineCheck::NamesOption(given, "--suggest");
    ArgumentsOrFatal checked = suggestionsAsked ? CommandLineCheck::Check(given)
                                                : CommandLineCheck::Check(std::move(given));
    if (auto* fatal = std::get_if<Fatal>(&checked)) {
        return std::move(*fatal);
    }
    // The last run's options go now; this run's stay with the Tool like its records.
    options_ = Options();
    Options& options = options_;
    if (std::optional<Fatal> fatal =
            Cmdline::ReadOptions(std::move(std::get<std::vector<std::string>>(checked)), options)) {
        return fatal;
    }
    WarnAboutOptionsWithoutEffect(options);
    if (options.suggest) {
        return Suggestions::Run(options, given);
    }
    return Run(options);
}

std::optional<Fatal> Tool::Run(const Options& options) {
    // The last run's records go first, so two runs never hold theirs at once.
    loaded_.reset();
    // A listing is the whole of standard output, so the progress lines stay away from it.
    Console::SetQuiet(options.quiet || options.listOnly);
    Console::SetColor(options.color);
    // A pair that cannot be written is known before anything is loaded.
    if (!options.listOnly && options.outBase) {
        if (std::optional<Fatal> fatal = OutputPair::CheckFolder(options.Outputs().header)) {
            return fatal;
        }
    }
    Loader loader(options, Waypath::Path::GetCurrentWorkingDirectoryAsString());
    // The merged source, when the options let it be written while loading; a run that ends
    // before the pair is in place takes it with it.
    SourceStream stream(options);
    LoadOutcome outcome = loader.Load(options.inputs, &stream);
    if (auto* fatal = std::get_if<Fatal>(&outcome)) {
        return std::move(*fatal);
    }
    loaded_ = std::move(std::get<LoadResult>(outcome));
    return Merge(options, *loaded_, stream);
}

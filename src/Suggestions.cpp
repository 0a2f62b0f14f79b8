#include "Suggestions.h"

#include <sys/stat.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <utility>

#include "CodeBase.h"
#include "Console.h"
#include "IncludeSearch.h"
#include "Loader.h"
#include "Merger.h"
#include "MovedIncludes.h"
#include "StringTools.h"

namespace {

// Extensions of files written to be expanded where they are included, and of sources and
// headers that the default lists lack.
bool IsInlineKind(const std::string& extension) {
    return extension == "inl" || extension == "ipp" || extension == "tpp" ||
           extension == "tcc" || extension == "def";
}
bool IsSourceKind(const std::string& extension) {
    return extension == "cc" || extension == "cp" || extension == "C" || extension == "CC" ||
           extension == "CPP" || extension == "CXX";
}
bool IsHeaderKind(const std::string& extension) {
    return extension == "H" || extension == "HPP" || extension == "HXX" || extension == "HH";
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// An argument as a POSIX shell reads it back.
std::string Quoted(const std::string& argument) {
    const bool plain =
        !argument.empty() && std::all_of(argument.begin(), argument.end(), [](char ch) {
            return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                   (ch >= '0' && ch <= '9') || std::string_view("_@%+=:,./-").find(ch) !=
                                                   std::string_view::npos;
        });
    if (plain) {
        return argument;
    }
    std::string quoted = "'";
    for (const char ch : argument) {
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    }
    return quoted + "'";
}

// Standard error is set aside while a trial runs: its failure lines are the trial's, not the
// user's.
class QuietErrors {
public:
    QuietErrors() : saved_(std::cerr.rdbuf(sink_.rdbuf())) {}
    ~QuietErrors() { std::cerr.rdbuf(saved_); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    std::ostringstream sink_;
    std::streambuf* saved_;
};

// How far a run with some options gets.
struct Trial {
    enum class Reached { NOT_LOADED, LOADED, ORDERED };
    Reached reached = Reached::NOT_LOADED;
    std::optional<LoadResult> loaded;
    std::optional<Loader::UnknownFile> unknown;
    // The first line of the failure that ended it.
    std::string failure;
};

Trial Try(const Options& options) {
    const QuietErrors quiet;
    Trial trial;
    Loader loader(options, Waypath::Path::GetCurrentWorkingDirectoryAsString());
    LoadOutcome outcome = loader.Load(options.inputs);
    if (auto* fatal = std::get_if<Fatal>(&outcome)) {
        trial.unknown = loader.Unknown();
        trial.failure = FirstLine(fatal->text);
        return trial;
    }
    trial.loaded = std::move(std::get<LoadResult>(outcome));
    if (LoadFailuresEndRun(trial.loaded->failures, options.strict)) {
        trial.failure = FirstLine(trial.loaded->failures.front().Lines());
        return trial;
    }
    trial.reached = Trial::Reached::LOADED;
    std::vector<const HeaderFile*> order;
    if (std::optional<Fatal> fatal = Merger::OrderHeaders(trial.loaded->files, order)) {
        trial.failure = FirstLine(fatal->text);
        return trial;
    }
    trial.reached = Trial::Reached::ORDERED;
    return trial;
}

bool IsCycle(const Trial& trial) {
    return trial.failure.rfind("Fail! Header include cycle!", 0) == 0;
}

std::string Place(const File& file, std::size_t line) {
    return file.path.ToString() + ":" + std::to_string(line);
}

struct Suggestion {
    std::string place;
    std::string why;
    std::vector<std::string> args;
    // A source to name before another in --in: the included one and its includer.
    std::string earlier;
    std::string later;
};

class Suggester {
public:
    Suggester(const Options& options, const std::vector<std::string>& given)
        : current_(options), given_(given) {
        current_.suggest = false;
        current_.warnMoved = false;
        current_.warnConditional = false;
    }

    std::optional<Fatal> Run() {
        Trial trial = Extensions();
        if (trial.loaded) {
            trial = ExactIncludes(std::move(trial));
        }
        if (trial.loaded) {
            trial = AngleIncludes(std::move(trial));
        }
        if (trial.loaded) {
            Analyse(Try(WithContexts(current_)));
        }
        const Trial final = Try(current_);
        if (final.reached != Trial::Reached::ORDERED) {
            problems_.push_back({"twofold", "the suggested command line still fails with \"" +
                                                final.failure + "\"",
                                 {}, {}, {}});
        }
        Print();
        if (!problems_.empty()) {
            return Fatal::Raw(std::string(), 1);
        }
        return std::nullopt;
    }

private:
    static Options WithContexts(Options options) {
        options.suggest = true;
        return options;
    }

    bool Given(const std::string& option) const {
        return std::find(given_.begin(), given_.end(), option) != given_.end();
    }

    void Apply(Options& options, const Suggestion& suggestion) const {
        const std::vector<std::string>& args = suggestion.args;
        if (!suggestion.earlier.empty()) {
            std::vector<std::string>& inputs = options.inputs;
            inputs.erase(std::remove(inputs.begin(), inputs.end(), suggestion.earlier),
                         inputs.end());
            const auto later = std::find(inputs.begin(), inputs.end(), suggestion.later);
            inputs.insert(later, suggestion.earlier);
            return;
        }
        const std::string& option = args.front();
        const std::vector<std::string> values(args.begin() + 1, args.end());
        if (option == "--exact-includes") {
            options.exactIncludes = true;
        } else if (option == "--angle-includes") {
            options.angleIncludes = true;
        } else if (option == "--keep") {
            options.keepPatterns.insert(options.keepPatterns.end(), values.begin(), values.end());
        } else if (option == "--inline") {
            options.inlinePatterns.insert(options.inlinePatterns.end(), values.begin(),
                                          values.end());
        } else if (option == "-D") {
            options.defines.insert(options.defines.end(), values.begin(), values.end());
        } else if (option == "--file-extensions-inline") {
            options.inlineExtensions.push_back(values.back());
        } else if (option == "--file-extensions-source") {
            options.sourceExtensions.push_back(values.back());
        } else if (option == "--file-extensions-header") {
            options.headerExtensions.push_back(values.back());
        } else if (option == "--out-source-ext") {
            options.outSourceExtension = values.back();
        }
    }

    void Add(Suggestion suggestion) {
        Apply(current_, suggestion);
        made_.push_back(std::move(suggestion));
    }

    // A file reached with an extension in no list: registered by what it is, or kept as an
    // include line when it does not exist.
    Trial Extensions() {
        for (;;) {
            Trial trial = Try(current_);
            if (!trial.unknown) {
                if (trial.reached == Trial::Reached::NOT_LOADED && !trial.loaded) {
                    problems_.push_back({"twofold", "loading fails with \"" + trial.failure + "\"",
                                         {}, {}, {}});
                }
                return trial;
            }
            const Loader::UnknownFile& unknown = *trial.unknown;
            const std::string path = unknown.path.ToString();
            const std::string extension = unknown.path.GetExtension();
            const std::string place = unknown.includer.empty()
                                          ? path
                                          : unknown.includer + ":" + std::to_string(unknown.line);
            Suggestion suggestion{place, "", {}, {}, {}};
            const bool input = unknown.includer.empty();
            if (input && !IsSourceKind(extension)) {
                problems_.push_back({path, "an input whose extension is in no list", {}, {}, {}});
                return trial;
            }
            if (IsSourceKind(extension) || IsHeaderKind(extension)) {
                const bool source = IsSourceKind(extension);
                const std::string option =
                    source ? "--file-extensions-source" : "--file-extensions-header";
                suggestion.why = (input ? "" : "includes " + path + ", ") + "a " +
                                 (source ? "source" : "header") + " whose extension is in no list";
                suggestion.args = {option};
                if (!Given(option)) {
                    const std::vector<std::string>& list =
                        source ? current_.sourceExtensions : current_.headerExtensions;
                    suggestion.args.insert(suggestion.args.end(), list.begin(), list.end());
                }
                suggestion.args.push_back(extension);
            } else if (!IsInlineKind(extension) && !Exists(path)) {
                const std::size_t slash = path.rfind('/');
                suggestion.why = "includes " + path + ", which does not exist and whose extension is in no list";
                suggestion.args = {"--keep", slash == std::string::npos ? path : path.substr(slash + 1)};
            } else {
                suggestion.why = "includes " + path + ", whose text belongs where it is included";
                suggestion.args = {"--file-extensions-inline", extension};
            }
            const bool again = std::any_of(made_.begin(), made_.end(), [&](const Suggestion& made) {
                return made.args == suggestion.args;
            });
            if (again) {
                problems_.push_back({place, trial.failure, {}, {}, {}});
                return trial;
            }
            Add(std::move(suggestion));
        }
    }

    // The include lines that only one of the two recognitions finds, per file.
    struct Difference {
        const File* file = nullptr;
        const IncludeRecord* include = nullptr;  // a default-only line: from the load
        std::size_t line = 0;
        std::string name;
        bool angle = false;
    };
    static void Differences(const LoadResult& loaded, std::vector<Difference>& defaultOnly,
                            std::vector<Difference>& exactOnly) {
        ScanOptions exact;
        exact.mode = IncludeMode::EXACT;
        for (const auto& file : loaded.files.GetAllFiles()) {
            const ScanResult scan = LineScanner::Scan(file->text.View(), exact);
            const auto lineIn = [](const std::vector<IncludeRecord>& includes, std::size_t line,
                                   bool angle) {
                return std::any_of(includes.begin(), includes.end(),
                                   [line, angle](const IncludeRecord& include) {
                                       return include.rawLine == line && include.angle == angle;
                                   });
            };
            for (const IncludeRecord& include : file->scan.includes) {
                if (!lineIn(scan.includes, include.rawLine, include.angle)) {
                    defaultOnly.push_back({file.get(), &include, include.rawLine,
                                           std::string(include.name), include.angle});
                }
            }
            for (const IncludeRecord& include : scan.includes) {
                if (!lineIn(file->scan.includes, include.rawLine, include.angle)) {
                    exactOnly.push_back({file.get(), nullptr, include.rawLine,
                                         std::string(include.name), include.angle});
                }
            }
        }
    }

    Trial ExactIncludes(Trial trial) {
        if (current_.exactIncludes) {
            return trial;
        }
        std::vector<Difference> defaultOnly;
        std::vector<Difference> exactOnly;
        Differences(*trial.loaded, defaultOnly, exactOnly);
        IncludeSearch search(SearchFolders());
        std::optional<Suggestion> reason;
        // A cycle through a line the preprocessor never sees.
        if (IsCycle(trial)) {
            for (const Difference& line : defaultOnly) {
                if (line.include->file != nullptr && line.include->file->type == HEADER &&
                    line.file->type == HEADER) {
                    reason = Suggestion{Place(*line.file, line.line),
                                        "an include line in a comment, a string or #if 0 makes "
                                        "a header include cycle",
                                        {"--exact-includes"}, {}, {}};
                    break;
                }
            }
        }
        // A file that cannot be opened, asked for by such a line.
        for (const ReadFailure& failure : trial.loaded->failures) {
            for (const Difference& line : defaultOnly) {
                if (!reason && failure.kind == ReadFailure::Kind::INCLUDE &&
                    failure.includer == line.file &&
                    failure.includeLine == line.line) {
                    reason = Suggestion{Place(*line.file, line.line),
                                        "an include line in a comment, a string or #if 0 names "
                                        "a file that cannot be opened",
                                        {"--exact-includes"}, {}, {}};
                }
            }
        }
        // An include that the default recognition misses ("#  include").
        for (const Difference& line : exactOnly) {
            if (!reason && !line.angle &&
                Exists(search.Resolve(line.file->directory, line.name).ToString())) {
                reason = Suggestion{Place(*line.file, line.line),
                                    "an include line with blanks after the hash is not followed",
                                    {"--exact-includes"}, {}, {}};
            }
        }
        if (!reason) {
            return trial;
        }
        Options withExact = current_;
        Apply(withExact, *reason);
        Trial exact = Try(withExact);
        std::optional<Suggestion> keep;
        if (exact.loaded && exact.failure.rfind("Fail! Header file includes a source file!", 0) == 0) {
            keep = KeepIncludedSource(*exact.loaded);
            if (keep) {
                Apply(withExact, *keep);
                exact = Try(withExact);
            }
        }
        // A cycle the default recognition never saw: better without.
        if (exact.reached < trial.reached || (exact.reached == trial.reached && IsCycle(exact) &&
                                              !IsCycle(trial))) {
            return trial;
        }
        Add(std::move(*reason));
        if (keep) {
            Add(std::move(*keep));
        }
        return exact;
    }

    // The source that a header includes, for a mode the build does not select.
    static std::optional<Suggestion> KeepIncludedSource(const LoadResult& loaded) {
        for (const HeaderFile* header : loaded.files.GetAllHeaderFiles()) {
            for (const IncludeRecord& include : header->scan.includes) {
                if (include.action == IncludeAction::FOLLOWED && include.file != nullptr &&
                    include.file->type == SOURCE) {
                    return Suggestion{Place(*header, include.rawLine),
                                      "the header includes the source " +
                                          include.file->path.ToString() +
                                          ", which is merged on its own",
                                      {"--keep", CodeBase(loaded).PatternFor(*include.file)},
                                      {},
                                      {}};
                }
            }
        }
        return std::nullopt;
    }

    std::vector<Waypath::Path> SearchFolders() const {
        std::vector<Waypath::Path> folders;
        for (const std::string& folder : current_.includeDirs) {
            folders.emplace_back(StringTools::CollapseSlashes(folder));
        }
        return folders;
    }

    Trial AngleIncludes(Trial trial) {
        if (current_.angleIncludes || current_.includeDirs.empty()) {
            return trial;
        }
        IncludeSearch search(SearchFolders());
        ScanOptions exact;
        exact.mode = IncludeMode::EXACT;
        std::optional<Suggestion> found;
        for (const auto& file : trial.loaded->files.GetAllFiles()) {
            for (const IncludeRecord& include :
                 LineScanner::Scan(file->text.View(), exact).includes) {
                std::optional<Waypath::Path> path;
                if (include.angle && (path = search.FindInFolders(include.name))) {
                    found = Suggestion{Place(*file, include.rawLine),
                                       "includes <" + std::string(include.name) +
                                           ">, which is " + path->ToString(),
                                       {"--angle-includes"}, {}, {}};
                    break;
                }
            }
            if (found) {
                break;
            }
        }
        if (!found) {
            return trial;
        }
        Options withAngle = current_;
        Apply(withAngle, *found);
        Trial angle = Try(withAngle);
        std::optional<Suggestion> exactToo;
        if (angle.reached < trial.reached && !current_.exactIncludes) {
            exactToo = Suggestion{found->place,
                                  "angle includes in comments would be followed too",
                                  {"--exact-includes"}, {}, {}};
            Apply(withAngle, *exactToo);
            angle = Try(withAngle);
        }
        if (angle.reached < trial.reached) {
            return trial;
        }
        Add(std::move(*found));
        if (exactToo) {
            Add(std::move(*exactToo));
        }
        return angle;
    }

    bool Suggested(const std::vector<std::string>& args) const {
        return std::any_of(made_.begin(), made_.end(),
                           [&args](const Suggestion& made) { return made.args == args; });
    }

    void Inline(const File& file, std::size_t line, std::string why, const File& target,
                CodeBase& code) {
        std::vector<std::string> args = {"--inline", code.PatternFor(target)};
        if (!Suggested(args)) {
            Add({Place(file, line), std::move(why), std::move(args), {}, {}});
        }
    }

    void Analyse(Trial trial) {
        if (!trial.loaded) {
            return;
        }
        const LoadResult& loaded = *trial.loaded;
        CodeBase code(loaded);
        // The value each macro is given, and where.
        std::vector<std::pair<std::string, std::string>> values;
        for (const auto& owned : loaded.files.GetAllFiles()) {
            const File& file = *owned;
            for (std::size_t index = 0; index < file.scan.includes.size(); ++index) {
                const std::optional<Move> move = MovedIncludes::Moves(file, index, code);
                if (!move) {
                    continue;
                }
                const std::size_t line = file.scan.includes[index].rawLine;
                const File& moved = *move->moved;
                const std::string movedPath = moved.path.ToString();
                switch (move->kind) {
                    case Move::Kind::OUT_OF_BRACES:
                        Inline(file, line, "includes " + movedPath + " inside braces", moved, code);
                        break;
                    case Move::Kind::ABOVE_CODE: {
                        const std::string_view name =
                            MovedIncludes::UsedDeclaration(code, file, line, moved);
                        if (!name.empty()) {
                            Inline(file, line,
                                   "includes " + movedPath + " after declaring " +
                                       std::string(name) + ", which " + movedPath + " uses",
                                   moved, code);
                        }
                        break;
                    }
                    case Move::Kind::ABOVE_MACRO:
                        Macros(file, line, moved, code, values);
                        break;
                    case Move::Kind::REPEATED:
                        Inline(file, line,
                               "reads " + movedPath +
                                   " a second time, which has no include guard",
                               moved, code);
                        break;
                    case Move::Kind::SOURCE_APART:
                        if (code.Before(file, moved)) {
                            SourceOrder(file, line, moved);
                        }
                        break;
                }
            }
        }
        PrivateDefinitions(loaded, code);
        Renamings(loaded, code);
        CSources(loaded);
    }

    void Macros(const File& file, std::size_t line, const File& moved, CodeBase& code,
                std::vector<std::pair<std::string, std::string>>& values) {
        for (const CodeBase::MacroChange& change : code.ChangesBefore(file, line)) {
            const File* reader = code.Reader(moved, change.name);
            if (reader == nullptr) {
                continue;
            }
            const std::string name(change.name);
            const std::string why = (change.undef ? "undefines " : "defines ") + name +
                                    " before including " + moved.path.ToString() + ", and " +
                                    reader->path.ToString() + " tests it";
            if (change.undef || change.complex) {
                Inline(file, line, why, moved, code);
                continue;
            }
            const auto given = std::find_if(values.begin(), values.end(),
                                            [&name](const auto& value) { return value.first == name; });
            const std::string value = MovedIncludes::DefineValue(change);
            if (given == values.end()) {
                values.emplace_back(name, value);
                Add({Place(file, change.line), why, {"-D", value}, {}, {}});
            } else if (given->second != value) {
                problems_.push_back({Place(file, change.line),
                                     "gives " + name + " another value than -D " + given->second,
                                     {}, {}, {}});
                given->second = value;
            }
        }
    }

    void SourceOrder(const File& file, std::size_t line, const File& moved) {
        const std::string earlier = moved.path.ToString();
        const std::string later = file.path.ToString();
        const bool named = std::find(current_.inputs.begin(), current_.inputs.end(), later) !=
                           current_.inputs.end();
        if (!named) {
            problems_.push_back({Place(file, line), "includes the source " + earlier, {}, {}, {}});
            return;
        }
        Add({Place(file, line), "includes the source " + earlier + ", which is merged after it",
             {"name " + earlier + " before " + later + " in --in"}, earlier, later});
    }

    // A header of definitions that only sources include: merged into the header, they are
    // defined again by every file that includes it.
    void PrivateDefinitions(const LoadResult& loaded, CodeBase& code) {
        for (const HeaderFile* header : loaded.files.GetAllHeaderFiles()) {
            bool included = false;
            bool onlySources = true;
            for (const auto& file : loaded.files.GetAllFiles()) {
                for (const IncludeRecord& include : file->scan.includes) {
                    if (include.file == header && include.Dropped()) {
                        included = true;
                        onlySources = onlySources && file->type == SOURCE;
                    }
                }
            }
            if (!included || !onlySources) {
                continue;
            }
            const std::vector<CodeFacts::Definition> definitions =
                code.Facts(*header).OutOfLineDefinitions();
            if (!definitions.empty()) {
                Inline(*header, definitions.front().line,
                       "defines " + std::string(definitions.front().name) +
                           ", and only sources include it",
                       *header, code);
            }
        }
    }

    bool Inlined(const std::string& pattern) const {
        return std::any_of(made_.begin(), made_.end(), [&pattern](const Suggestion& made) {
            return made.args.front() == "--inline" &&
                   std::find(made.args.begin() + 1, made.args.end(), pattern) != made.args.end();
        });
    }

    // A header's macro that renames a source's own declaration once the header is merged
    // above it: the header and every header that includes it are inlined, so that its text
    // stays with the sources that reach it. Inlined text still runs on into the sources
    // merged after its includer, so the source must come before the first of those.
    void Renamings(const LoadResult& loaded, CodeBase& code) {
        for (const CodeBase::Renaming& renaming : code.Renamings()) {
            const File& header = *renaming.header;
            const File& source = *renaming.renamed.front().source;
            const std::string name(renaming.change.name);
            std::vector<const File*> inlined = code.Includers(header);
            inlined.insert(inlined.begin(), &header);
            std::vector<std::string> args = {"--inline"};
            for (const File* file : inlined) {
                const std::string pattern = code.PatternFor(*file);
                if (!Inlined(pattern)) {
                    args.push_back(pattern);
                }
            }
            if (args.size() > 1) {
                Add({Place(header, renaming.change.line),
                     "defines " + name + ", a name that " + source.path.ToString() +
                         " declares without reaching " + header.path.ToString(),
                     std::move(args), {}, {}});
            }
            const auto& sources = loaded.files.GetAllSourceFiles();
            const auto first = std::find_if(sources.begin(), sources.end(),
                                            [&code, &header](const SourceFile* other) {
                                                return code.Reaches(*other, header);
                                            });
            for (const CodeBase::Renamed& renamed : renaming.renamed) {
                if (first != sources.end() && code.Before(**first, *renamed.source)) {
                    MergedBefore(*renamed.source, **first,
                                 "declares " + std::string(renamed.macro) + ", which " +
                                     header.path.ToString() +
                                     " defines as a macro in the text inlined into " +
                                     (*first)->path.ToString());
                }
            }
        }
    }

    // `earlier` must be merged before `later`: named before it in --in.
    void MergedBefore(const File& earlier, const File& later, const std::string& why) {
        const std::string earlierPath = earlier.path.ToString();
        const std::string laterPath = later.path.ToString();
        const auto named = [this](const std::string& path) {
            return std::find(current_.inputs.begin(), current_.inputs.end(), path) !=
                   current_.inputs.end();
        };
        if (!named(earlierPath) || !named(laterPath)) {
            problems_.push_back({earlierPath, why, {}, {}, {}});
            return;
        }
        Add({earlierPath, why, {"name " + earlierPath + " before " + laterPath + " in --in"},
             earlierPath, laterPath});
    }

    void CSources(const LoadResult& loaded) {
        const auto& sources = loaded.files.GetAllSourceFiles();
        const bool allC =
            !sources.empty() && std::all_of(sources.begin(), sources.end(), [](const SourceFile* s) {
                return s->path.GetExtension() == "c";
            });
        if (allC && !Given("--out-source-ext") && current_.outSourceExtension != "c") {
            Add({sources.front()->path.ToString(), "every source is a C source",
                 {"--out-source-ext", "c"}, {}, {}});
        }
    }

    std::string CommandLine() const {
        std::vector<std::string> args;
        for (const std::string& argument : given_) {
            if (argument != "--suggest") {
                args.push_back(argument);
            }
        }
        for (const Suggestion& suggestion : made_) {
            if (!suggestion.earlier.empty()) {
                args.erase(std::remove(args.begin(), args.end(), suggestion.earlier), args.end());
                args.insert(std::find(args.begin(), args.end(), suggestion.later),
                            suggestion.earlier);
                continue;
            }
            args.insert(args.end(), suggestion.args.begin(), suggestion.args.end());
        }
        std::string line = "twofold";
        for (const std::string& argument : args) {
            line += " " + Quoted(argument);
        }
        return line;
    }

    void Print() const {
        for (const Suggestion& suggestion : made_) {
            std::string option;
            for (const std::string& argument : suggestion.args) {
                option += (option.empty() ? "" : " ") + Quoted(argument);
            }
            Console::Result(suggestion.place + ": " + suggestion.why + ": " +
                            (suggestion.earlier.empty() ? option : suggestion.args.front()));
        }
        for (const Suggestion& problem : problems_) {
            Console::Result(problem.place + ": " + problem.why + ": no option handles this");
        }
        Console::Result(CommandLine());
    }

    Options current_;
    std::vector<std::string> given_;
    std::vector<Suggestion> made_;
    std::vector<Suggestion> problems_;
};

}  // namespace

std::optional<Fatal> Suggestions::Run(const Options& options,
                                      const std::vector<std::string>& given) {
    Console::SetQuiet(true);
    return Suggester(options, given).Run();
}

#include "Loader.h"

#include <sys/stat.h>

#include <algorithm>
#include <tuple>
#include <utility>

#include "CodeFacts.h"
#include "Console.h"
#include "HeaderCycle.h"
#include "KeptLayout.h"
#include "MovedIncludes.h"
#include "StringTools.h"

namespace {

// Room for this many includes is made before a file is scanned; more only when needed.
constexpr std::size_t kTypicalIncludes = 8;

FileExtensions RegisterExtensions(const Options& options) {
    FileExtensions extensions;
    for (const std::string& extension : options.sourceExtensions) {
        extensions.AddSourceExtension(extension);
    }
    for (const std::string& extension : options.headerExtensions) {
        extensions.AddHeaderExtension(extension);
    }
    for (const std::string& extension : options.inlineExtensions) {
        extensions.AddInlineExtension(extension);
    }
    return extensions;
}

ScanOptions ScanOptionsOf(const Options& options) {
    ScanOptions scan;
    scan.mode = options.exactIncludes ? IncludeMode::EXACT : IncludeMode::DEFAULT;
    // The JSON listing names every include line, angle ones not followed too.
    scan.laxAngleIncludes = (options.angleIncludes || (options.listOnly && options.listJson)) &&
                            !options.exactIncludes;
    // The graph marks the includes that --warn-moved would name.
    scan.contexts = options.warnConditional || options.warnMoved || options.suggest ||
                    options.graphFile.has_value();
    // Enough for the one warning line about includes that the merge moves out of braces or
    // above code.
    scan.leadingContexts = true;
    return scan;
}

// A folder named with --in is reported by the reason reading it gives, whatever its name.
bool IsFolder(const Waypath::Path& path) {
    const std::string text = path.ToString();
    struct stat info {};
    return text.find('\0') == std::string::npos && ::stat(text.c_str(), &info) == 0 &&
           S_ISDIR(info.st_mode);
}

Fatal UnknownExtension(const Waypath::Path& path) {
    return Fatal::Line("Fail! File extension unknown #1! Path: " + path.ToString())
        .AddLine(
            "Fail! Register its extension with --file-extensions-source or "
            "--file-extensions-header (a list given replaces the default one), or with "
            "--file-extensions-inline.");
}

}  // namespace

Loader::Loader(const Options& options, std::string workingDirectory)
    : extensions_(RegisterExtensions(options)),
      result_{FileDictionary(std::move(workingDirectory)), {}, {}, {}},
      search_(IncludeSearch::OfFolders(options.includeDirs, result_.files)),
      inlinePatterns_(options.inlinePatterns),
      keepPatterns_(options.keepPatterns),
      inlinePatternTexts_(options.inlinePatterns),
      keepPatternTexts_(options.keepPatterns),
      inlineMatched_(options.inlinePatterns.size(), false),
      keepMatched_(options.keepPatterns.size(), false),
      inlineOverruled_(options.inlinePatterns.size(), false),
      scanOptions_(ScanOptionsOf(options)),
      angleIncludes_(options.angleIncludes),
      linePoints_(options.lineDirectives) {}

LoadOutcome Loader::Load(const std::vector<std::string>& inputs, SourceStream* stream) {
    stream_ = stream != nullptr && stream->On() ? stream : nullptr;
    for (const std::string& input : inputs) {
        const bool slashRun =
            std::adjacent_find(input.begin(), input.end(), [](char left, char right) {
                return left == '/' && right == '/';
            }) != input.end();
        std::string collapsed;
        Waypath::Path path(slashRun ? (collapsed = StringTools::CollapseSlashes(input)) : input);
        std::string identity = result_.files.IdentityOf(path);
        if (const File* loaded = result_.files.FindIdentity(identity)) {
            NoteNamedInput(*loaded);
            continue;
        }
        if (std::optional<Fatal> fatal = LoadInput(std::move(path), std::move(identity))) {
            return std::move(*fatal);
        }
        // Loading is depth first, so every source loaded so far is loaded completely now.
        if (stream_ != nullptr) {
            stream_->Take(result_.files, result_.filesWithLinesThatMayMove);
        }
    }
    NoteUnmatchedPatterns();
    return std::move(result_);
}

void Loader::NoteNamedInput(const File& file) {
    // An include line reached the file first; that it could not be read still ends the run.
    for (ReadFailure& failure : result_.failures) {
        if (failure.record == &file) {
            failure.namedInput = true;
        }
    }
}

void Loader::NoteUnmatchedPatterns() {
    for (const auto& [option, texts, matched] :
         {std::tuple{"--inline", &inlinePatternTexts_, &inlineMatched_},
          std::tuple{"--keep", &keepPatternTexts_, &keepMatched_}}) {
        for (std::size_t at = 0; at < texts->size(); ++at) {
            if (!(*matched)[at]) {
                const bool kept = matched == &inlineMatched_ && inlineOverruled_[at];
                result_.unmatchedPatterns.push_back({option, (*texts)[at], kept});
            }
        }
    }
}

std::optional<Fatal> Loader::LoadInput(Waypath::Path path, std::string identity) {
    // An inline file's text belongs where it is included; on its own it has no place. (A file
    // that only an --inline pattern names is merged by its extension, as a --keep one is.)
    if (extensions_.IsInlineExtension(path.GetExtension())) {
        Console::Progress("Reading file: ", path);
        return Fatal::Line("Fail! An inline file cannot be an input! Path: " + path.ToString())
            .AddLine("Fail! Name the file that includes it instead.");
    }
    std::variant<Created, Fatal> read =
        Read(std::move(path), std::move(identity), std::nullopt, nullptr, 0);
    if (auto* fatal = std::get_if<Fatal>(&read)) {
        return std::move(*fatal);
    }
    const Created created = std::get<Created>(read);
    if (!created.readable) {
        Closed(*created.file);
        return std::nullopt;
    }
    return WalkIncludes(*created.file);
}

void Loader::Progress(std::string_view literal, const Waypath::Path& path,
                      const std::string& identity) const {
    if (Console::Quiet()) {
        return;
    }
    std::string scratch;
    Console::Progress(literal, result_.files.TextFormOf(path, identity, scratch));
}

std::variant<Loader::Created, Fatal> Loader::Read(Waypath::Path path, std::string identity,
                                                  std::optional<FILE_TYPE> asType,
                                                  const File* includer, std::size_t includeLine) {
    Progress("Reading file: ", path, identity);
    FILE_TYPE type = INLINE;
    if (asType) {
        type = *asType;
    } else {
        const ExtensionKind& kind = KindOf(path.GetExtension());
        if (kind.header) {
            type = HEADER;
        } else if (kind.source || (includer == nullptr && IsFolder(path))) {
            type = SOURCE;
        } else {
            unknown_ = UnknownFile{path, includer != nullptr ? includer->path.ToString() : "",
                                   includeLine};
            return UnknownExtension(path);
        }
    }
    const FileDictionary::Read read =
        result_.files.ReadFile(std::move(path), std::move(identity), type);
    if (read.result == FileReader::Result::OK) {
        return Created{read.file, true};
    }
    ReadFailure failure;
    failure.kind = includer == nullptr ? ReadFailure::Kind::INPUT : ReadFailure::Kind::INCLUDE;
    failure.path = read.file->path.ToString();
    failure.error = read.error;
    failure.cannotOpen = read.result == FileReader::Result::CANNOT_OPEN;
    failure.record = read.file;
    failure.includer = includer;
    failure.includeLine = includeLine;
    Console::FailLines(failure.Lines());
    result_.failures.push_back(std::move(failure));
    return Created{read.file, false};
}

const Loader::ExtensionKind& Loader::KindOf(std::string extension) {
    for (const ExtensionKind& kind : extensionKinds_) {
        if (kind.extension == extension) {
            return kind;
        }
    }
    const bool header = extensions_.IsHeaderExtension(extension);
    const bool source = extensions_.IsSourceExtension(extension);
    extensionKinds_.push_back({std::move(extension), header, source});
    return extensionKinds_.back();
}

bool Loader::Matches(const PathPatterns& patterns, std::vector<bool>& matched,
                     const Waypath::Path& path, const std::string& identity) const {
    if (patterns.Empty()) {
        return false;
    }
    // Patterns are matched against the path as shown and against its absolute form; every
    // pattern that matches any of them counts as used.
    bool any = false;
    for (const std::string& text :
         {path.ToString(), identity, result_.files.AbsoluteFormOf(path)}) {
        any = patterns.MarkMatches(text, matched) || any;
    }
    return any;
}

std::optional<Loader::Target> Loader::Resolve(const File& file, IncludeRecord& include) {
    std::optional<Waypath::Path> path;
    if (!include.angle && keepPatterns_.Empty()) {
        // Followed or inlined: nothing but the identity is needed before the walk reaches it.
        include.action = IncludeAction::FOLLOWED;
        return Target{};
    }
    if (!include.angle) {
        path = search_.Resolve(file.directory, include.name);
    } else if (angleIncludes_) {
        path = search_.FindInFolders(include.name);
    }
    if (!path) {
        include.action = IncludeAction::NOT_FOLLOWED;
        return std::nullopt;
    }
    std::string identity = result_.files.IdentityOf(*path);
    Target target{std::move(path), std::move(identity)};
    if (Matches(keepPatterns_, keepMatched_, *target.path, target.identity)) {
        // An --inline pattern that names the file too is not a typo: --keep won.
        Matches(inlinePatterns_, inlineOverruled_, *target.path, target.identity);
        include.action = IncludeAction::KEPT;
        return std::nullopt;
    }
    // Followed or inlined, both of which drop the line; which one is known once the walk
    // reaches it.
    include.action = IncludeAction::FOLLOWED;
    return target;
}

void Loader::Closed(File& file) {
    if (stream_ != nullptr) {
        stream_->Closed(file, result_.files);
    }
}

const std::string& Loader::Locate(const Walk& walk, const IncludeRecord& include, Target& target,
                                  bool& inlineExtension) {
    if (target.path) {
        inlineExtension = extensions_.IsInlineExtension(target.path->GetExtension());
        return target.identity;
    }
    if (!search_.ResolvedText(walk.folder, include.name, joined_)) {
        target.path = search_.Resolve(walk.file->directory, include.name);
        target.identity = result_.files.IdentityOf(*target.path);
        inlineExtension = extensions_.IsInlineExtension(target.path->GetExtension());
        return target.identity;
    }
    inlineExtension = !extensions_.extensionsInline.empty() &&
                      extensions_.IsInlineExtension(std::string(Waypath::ExtensionOfText(joined_)));
    if (result_.files.IsOwnIdentity(joined_, walk.folder.Absolute())) {
        return joined_;
    }
    identity_.assign(joined_);
    result_.files.MakeIdentity(identity_, walk.folder.Absolute());
    return identity_;
}

Waypath::Path& Loader::PathOf(const File& includer, const IncludeRecord& include,
                              Target& target) const {
    // Made from the joined text that Locate left: a text form parses back to its path,
    // except "." (the working directory) and the joins of a folder that is no valid path.
    if (!target.path) {
        target.path = joined_ != "." && includer.directory.Good()
                          ? Waypath::Path(joined_)
                          : search_.Resolve(includer.directory, include.name);
    }
    return *target.path;
}

void Loader::Parse(File& file, Walk& walk) {
    Progress("Parsing file ", file.path, file.identity);
    if (stream_ != nullptr) {
        stream_->Opened(file);
    }
    walk.file = &file;
    walk.next = 0;
    walk.targets.clear();
    walk.folder.Reset(file.directory);
    file.scan = LineScanner::Scan(file.text.View(), scanOptions_);
    walk.targets.reserve(std::max(kTypicalIncludes, file.scan.includes.size()));
    for (IncludeRecord& include : file.scan.includes) {
        walk.targets.push_back(Resolve(file, include));
    }
    KeptLayout::Settle(file.text.View(), file.scan, linePoints_);
    if (MovedIncludes::HoldsLineThatMayBreak(file)) {
        result_.filesWithLinesThatMayMove.push_back(&file);
    }
}

namespace {

// An inline file reached again while it is being expanded: the files from its expansion on
// form a cycle. Only a cycle of inline files is named as one; a header on it makes it a header
// cycle, named step by step like the ones the header order finds.
Fatal IncludeCycle(const std::vector<const File*>& open, const File& reached) {
    const auto first = std::find(open.begin(), open.end(), &reached);
    std::vector<Waypath::Path> walk;
    bool onlyInline = true;
    for (auto file = first; file != open.end(); ++file) {
        walk.push_back((*file)->path);
        onlyInline = onlyInline && (*file)->type == INLINE;
    }
    walk.push_back(reached.path);
    if (!onlyInline) {
        return HeaderCycle::Describe(walk);
    }
    Fatal fatal =
        Fatal::Line("Fail! Inline files include each other! Path: " + reached.path.ToString());
    for (std::size_t step = 0; step + 1 < walk.size(); ++step) {
        fatal.AddLine("Fail! Cycle: " + walk[step].ToString() + " includes " +
                      walk[step + 1].ToString());
    }
    return fatal;
}

}  // namespace

std::optional<Fatal> Loader::WalkIncludes(File& first) {
    // Loading is depth first: a newly found include is read and parsed before the next
    // include of its includer. The waiting walks live on an explicit stack rather than the
    // call stack, so that include chains of any depth load without exhausting it.
    std::size_t open = 0;
    const auto push = [this, &open](File& file) {
        if (open == walks_.size()) {
            walks_.emplace_back();
        }
        Parse(file, walks_[open++]);
    };
    push(first);
    while (open > 0) {
        Walk& walk = walks_[open - 1];
        if (walk.next == walk.targets.size()) {
            File& loaded = *walk.file;
            --open;
            Closed(loaded);
            continue;
        }
        const std::size_t index = walk.next++;
        if (!walk.targets[index]) {
            continue;
        }
        File& includer = *walk.file;
        IncludeRecord& include = includer.scan.includes[index];
        Target& target = *walk.targets[index];
        bool inlineExtension = false;
        const std::string& identity = Locate(walk, include, target, inlineExtension);
        File* included = result_.files.FindIdentity(identity);
        const bool named =
            !inlinePatterns_.Empty() &&
            Matches(inlinePatterns_, inlineMatched_, PathOf(includer, include, target), identity);
        const bool asInline = named || inlineExtension;

        if (asInline && (included == nullptr || included->type == INLINE)) {
            include.action = IncludeAction::INLINED;
            if (included != nullptr) {
                const auto walks = walks_.begin();
                const auto expanding = std::find_if(
                    walks, walks + open,
                    [included](const Walk& waiting) { return waiting.file == included; });
                // A header reached from a guarded inline file's text that includes the file
                // again has its own place in the merge, where the text is expanded once more
                // and its #ifndef guard keeps it out as the preprocessor's would ("#pragma
                // once" is dropped from the text, so it keeps nothing out). Without such a
                // guard, or through inline files alone, it is a cycle.
                const bool throughHeader =
                    expanding != walks + open &&
                    std::any_of(expanding + 1, walks + open,
                                [](const Walk& waiting) { return waiting.file->type != INLINE; }) &&
                    CodeFacts(included->text.View()).GuardDefineLine() != 0;
                if (expanding != walks + open && !throughHeader) {
                    std::vector<const File*> files;
                    for (auto waiting = walks; waiting != walks + open; ++waiting) {
                        files.push_back(waiting->file);
                    }
                    return IncludeCycle(files, *included);
                }
                include.file = included;
                continue;
            }
            std::variant<Created, Fatal> read = Read(std::move(PathOf(includer, include, target)),
                                                     identity, INLINE, &includer, include.rawLine);
            const Created created = std::get<Created>(read);
            include.file = created.file;
            if (created.readable) {
                push(*created.file);  // `walk` and `include` are stale now
            } else {
                Closed(*created.file);
            }
            continue;
        }

        include.action = IncludeAction::FOLLOWED;
        if (included != nullptr) {
            include.file = included;
            continue;
        }
        std::variant<Created, Fatal> read =
            Read(std::move(PathOf(includer, include, target)), identity, std::nullopt, &includer,
                 include.rawLine);
        if (auto* fatal = std::get_if<Fatal>(&read)) {
            return std::move(*fatal);
        }
        const Created created = std::get<Created>(read);
        // A file that could not be read has its record too (merged empty).
        include.file = created.file;
        if (created.readable) {
            push(*created.file);  // `walk` and `include` are stale now
        } else {
            Closed(*created.file);
        }
    }
    return std::nullopt;
}

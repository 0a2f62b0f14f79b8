#include "FileParser.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Console.h"
#include "File.h"
#include "FileDictionary.h"
#include "FileExtensions.h"
#include "IncludeSearch.h"

ScanOptions FileParser::scanOptions;
bool FileParser::angleIncludes = false;
PathPatterns FileParser::inlinePatterns;
PathPatterns FileParser::keepPatterns;

namespace {

// Room for this many includes is made before a file is scanned; more only when needed.
constexpr std::size_t kTypicalIncludes = 8;

// Where a followed include leads, and the identity of that file, worked out once.
struct Target {
    Waypath::Path path;
    std::string identity;
};

// The include walk of one file, suspended while the files it reaches are loaded.
struct Walk {
    File* file;
    // For each include of the scan, where it leads, or nothing when it is not followed.
    std::vector<std::optional<Target>> targets;
    std::size_t next = 0;
    // For an inline file: the file that expands it, which takes on its includes.
    File* expandedInto = nullptr;
};

bool Matches(const PathPatterns& patterns, const Target& target) {
    return !patterns.Empty() &&
           (patterns.Matches(target.path.ToString()) || patterns.Matches(target.identity));
}

// The inline file's includes count as includes of the file that expands it; an include back
// of that very file (an implementation header that includes its own header) is no
// dependency of it.
void TakeOnIncludes(File& into, const File& expanded) {
    std::copy_if(expanded.includes.begin(), expanded.includes.end(),
                 std::back_inserter(into.includes),
                 [&into](const File* include) { return include != &into; });
}

Fatal InlineCircle(const std::vector<Walk>& walks, const File& reached) {
    Fatal fatal =
        Fatal::Line("Fail! Inline files include each other! Path: " + reached.path.ToString());
    const auto first = std::find_if(walks.begin(), walks.end(),
                                    [&reached](const Walk& walk) { return walk.file == &reached; });
    for (auto walk = first; walk != walks.end(); ++walk) {
        const File& next = walk + 1 != walks.end() ? *(walk + 1)->file : reached;
        fatal.AddLine("Fail! Cycle: " + walk->file->path.ToString() + " includes " +
                      next.path.ToString());
    }
    return fatal;
}

}  // namespace

void FileParser::Configure(const Options& options) {
    scanOptions = ScanOptions();
    scanOptions.mode = options.exactIncludes ? IncludeMode::EXACT : IncludeMode::DEFAULT;
    scanOptions.laxAngleIncludes = options.angleIncludes && !options.exactIncludes;
    // The graph marks the includes that --warn-moved would name.
    scanOptions.contexts =
        options.warnConditional || options.warnMoved || options.graphFile.has_value();
    scanOptions.linePoints = options.lineDirectives;
    angleIncludes = options.angleIncludes;
    inlinePatterns = PathPatterns(options.inlinePatterns);
    keepPatterns = PathPatterns(options.keepPatterns);
}

std::optional<Fatal> FileParser::Parse(File* file) {
    // Scans a freshly loaded file, resolving each include as the scan meets it: whether its
    // line is dropped depends on where it leads.
    const auto begin = [](File* parsed) {
        Console::Progress("Parsing file ", parsed->path);
        Walk walk{parsed, {}, 0, nullptr};
        walk.targets.reserve(kTypicalIncludes);
        ScanOptions options = scanOptions;
        options.follow = [&walk](std::string_view name, bool angle) {
            std::optional<Waypath::Path> path;
            if (!angle) {
                path = IncludeSearch::Resolve(walk.file->directory, name);
            } else if (angleIncludes) {
                path = IncludeSearch::FindInFolders(name);
            }
            std::optional<Target> target;
            if (path) {
                std::string identity = FileDictionary::IdentityOf(*path);
                target = Target{std::move(*path), std::move(identity)};
                if (Matches(keepPatterns, *target)) {
                    target.reset();
                }
            }
            const bool follow = target.has_value();
            walk.targets.push_back(std::move(target));
            return follow;
        };
        parsed->scan = LineScanner::Scan(parsed->text.View(), options);
        parsed->includedFiles.assign(parsed->scan.includes.size(), nullptr);
        parsed->includes.reserve(parsed->scan.includes.size());
        return walk;
    };

    // Loading is depth first: a newly found include is read and parsed before the next
    // include of its includer. The waiting walks live on an explicit stack rather than the
    // call stack, so that include chains of any depth load without exhausting it.
    std::vector<Walk> walks;
    walks.push_back(begin(file));
    while (!walks.empty()) {
        Walk& walk = walks.back();
        if (walk.next == walk.targets.size()) {
            File* done = walk.file;
            File* expandedInto = walk.expandedInto;
            walks.pop_back();
            if (expandedInto != nullptr) {
                TakeOnIncludes(*expandedInto, *done);
            }
            continue;
        }
        const std::size_t index = walk.next++;
        if (!walk.targets[index]) {
            continue;
        }
        File* includer = walk.file;
        const Target& followed = *walk.targets[index];
        const Waypath::Path& target = followed.path;
        const std::string& identity = followed.identity;
        const std::size_t keptOffset = includer->scan.includes[index].keptOffset;
        File* included = FileDictionary::FindIdentity(identity);
        const bool asInline = FileExtensions::IsInlineExtension(target.GetExtension()) ||
                              Matches(inlinePatterns, followed);

        if (asInline && (included == nullptr || included->type == INLINE)) {
            if (included != nullptr) {
                const auto expanding =
                    std::find_if(walks.begin(), walks.end(),
                                 [included](const Walk& open) { return open.file == included; });
                if (expanding != walks.end()) {
                    return InlineCircle(walks, *included);
                }
                includer->includedFiles[index] = included;
                includer->expansions.push_back({keptOffset, included});
                TakeOnIncludes(*includer, *included);
                continue;
            }
            if (std::optional<Fatal> fatal =
                    FileDictionary::LoadRecord(target, identity, included, true)) {
                return fatal;
            }
            if (included != nullptr) {
                includer->includedFiles[index] = included;
                includer->expansions.push_back({keptOffset, included});
                Walk expansion = begin(included);
                expansion.expandedInto = includer;
                walks.push_back(std::move(expansion));  // `walk` and `target` are not used after
            }
            continue;
        }

        if (included != nullptr) {
            includer->includedFiles[index] = included;
            includer->includes.push_back(included);
            continue;
        }
        if (std::optional<Fatal> fatal =
                FileDictionary::LoadRecord(target, identity, included, false)) {
            return fatal;
        }
        // A file that could not be read has its record too (merged empty).
        includer->includes.push_back(FileDictionary::FindIdentity(identity));
        if (included != nullptr) {
            includer->includedFiles[index] = included;
            walks.push_back(begin(included));  // `walk` and `target` are not used after this
        }
    }
    return std::nullopt;
}

/*
 * Answers cross-file questions over a loaded code base by walking each file's include records:
 * what a file reaches, which headers include another, which include lines read an unguarded header
 * again, and which header macros would rename a source's declarations once merged. Per-file facts
 * come lazily from the CodeIndex through Facts. Position gives load order, and Repeats and
 * Includers are sorted by it. The repeat list is built on the first IsRepeat and kept.
 */
#include "CodeBase.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "File.h"

std::string CodeBase::FileNameOf(const File& file) {
    const std::string path = file.path.ToString();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One other loaded file with the same name is enough to fall back to the full path, so two files
// both named a.h each get their path.
std::string CodeBase::PatternFor(const File& file) const {
    const std::string name = FileNameOf(file);
    for (const auto& other : loaded_.files.GetAllFiles()) {
        if (other.get() != &file && FileNameOf(*other) == name) {
            return file.path.ToString();
        }
    }
    return name;
}

std::vector<CodeBase::MacroChange> CodeBase::ChangesBefore(const File& file, std::size_t line) {
    const CodeFacts& facts = Facts(file);
    std::vector<MacroChange> changes;
    for (const CodeDirective& directive : facts.Directives()) {
        // Directives come in file order, so the first one at or past `line` ends the walk.
        if (directive.line >= line) {
            break;
        }
        // Other directives and the include guard's own #define are left out.
        if ((directive.name != "define" && directive.name != "undef") ||
            directive.line == facts.GuardDefineLine()) {
            continue;
        }
        const std::vector<std::string_view> names = CodeFacts::IdentifiersIn(directive.rest);
        if (names.empty()) {
            continue;
        }
        MacroChange change;
        change.name = names.front();
        change.undef = directive.name == "undef";
        change.line = directive.line;
        // The name's end is found from its first occurrence in `rest`. A '(' right after the name
        // means parameters, and a line feed in the rest means continued lines: "#define F(x) x"
        // gives complex with the value "(x) x".
        const std::size_t nameEnd =
            directive.rest.find(change.name) + change.name.size();
        const std::string_view after = directive.rest.substr(nameEnd);
        change.complex = (!after.empty() && after.front() == '(') ||
                         after.find('\n') != std::string_view::npos;
        change.value = CodeFacts::CleanText(after);
        changes.push_back(std::move(change));
    }
    return changes;
}

const File* CodeBase::Reader(const File& header, std::string_view macro) {
    // Depth-first with a stack over includes for which Dropped() holds; `seen` visits each file
    // once so include cycles end, and the first file whose conditionals test the macro is
    // returned.
    std::vector<const File*> pending{&header};
    std::unordered_set<const File*> seen{&header};
    while (!pending.empty()) {
        const File* file = pending.back();
        pending.pop_back();
        if (Facts(*file).MacrosRead().count(macro) != 0) {
            return file;
        }
        // Latest first off the stack: push in reverse so include order is kept.
        for (auto include = file->scan.includes.rbegin(); include != file->scan.includes.rend();
             ++include) {
            if (include->file != nullptr && include->Dropped() &&
                seen.insert(include->file).second) {
                pending.push_back(include->file);
            }
        }
    }
    return nullptr;
}

std::vector<CodeBase::Repeat> CodeBase::Repeats() {
    std::vector<Repeat> repeats;
    std::unordered_set<std::string> reported;
    for (const SourceFile* source : loaded_.files.GetAllSourceFiles()) {
        // What the preprocessor would read for this source: a guarded header once, a header
        // without a guard at each include.
        std::unordered_set<const File*> read;
        struct Step {
            const File* file;
            std::size_t next;
        };
        // Each source is walked on its own with an explicit stack of (file, next include index)
        // steps, so a header counts as repeated only within one source's includes.
        std::vector<Step> open{{source, 0}};
        while (!open.empty()) {
            Step& step = open.back();
            if (step.next == step.file->scan.includes.size()) {
                open.pop_back();
                continue;
            }
            const std::size_t index = step.next++;
            const File* includer = step.file;
            const IncludeRecord& include = includer->scan.includes[index];
            const File* header = include.file;
            if (header == nullptr || include.action != IncludeAction::FOLLOWED ||
                header->type != HEADER) {
                continue;
            }
            // `again` means this source already read the header; `onStack` means it is open now (a
            // cycle), which is neither reported nor entered again.
            const bool again = read.count(header) != 0;
            const bool onStack = std::any_of(open.begin(), open.end(),
                                             [header](const Step& s) { return s.file == header; });
            if (again && !Facts(*header).Guarded() && !onStack) {
                // Keyed by includer path and include index, so a line met from several sources is
                // reported once.
                const std::string key = includer->path.ToString() + ':' + std::to_string(index);
                if (reported.insert(key).second) {
                    repeats.push_back({includer, index});
                }
            }
            if (again || onStack) {
                continue;
            }
            read.insert(header);
            open.push_back({header, 0});  // `step` is stale now
        }
    }
    std::sort(repeats.begin(), repeats.end(), [this](const Repeat& a, const Repeat& b) {
        return a.file != b.file ? Position(a.file) < Position(b.file) : a.index < b.index;
    });
    return repeats;
}

// Linear search of the loaded list; a file not found gets the list's size and so sorts last.
std::size_t CodeBase::Position(const File* file) const {
    const auto& files = loaded_.files.GetAllFiles();
    return static_cast<std::size_t>(
        std::find_if(files.begin(), files.end(),
                     [file](const auto& loaded) { return loaded.get() == file; }) -
        files.begin());
}

bool CodeBase::IsRepeat(const File& file, std::size_t index) {
    if (!repeats_) {
        repeats_ = Repeats();
    }
    return std::any_of(repeats_->begin(), repeats_->end(), [&file, index](const Repeat& repeat) {
        return repeat.file == &file && repeat.index == index;
    });
}

// Both must hold: the include's recorded brace depth, and open braces other than extern "C" blocks
// before its raw line in the file's tokens.
bool CodeBase::InPlainBraces(const File& file, const IncludeRecord& include) {
    return include.context.braceDepth > 0 && Facts(file).PlainBracesAt(include.rawLine) > 0;
}

std::vector<const File*> CodeBase::Reached(const File& from) {
    std::vector<const File*> reached{&from};
    std::unordered_set<const File*> seen{&from};
    // Breadth-first: `reached` is also the queue, growing as `next` walks it, so files appear in
    // the order first met.
    for (std::size_t next = 0; next < reached.size(); ++next) {
        for (const IncludeRecord& include : reached[next]->scan.includes) {
            if (include.file != nullptr && include.Dropped() && seen.insert(include.file).second) {
                reached.push_back(include.file);
            }
        }
    }
    return reached;
}

bool CodeBase::Reaches(const File& source, const File& file) const {
    const std::vector<const File*> reached = Reached(source);
    return std::find(reached.begin(), reached.end(), &file) != reached.end();
}

std::vector<const File*> CodeBase::Includers(const File& header) const {
    std::unordered_set<const File*> found{&header};
    std::vector<const File*> pending{&header};
    // Each file taken off the stack is looked for among every loaded header's followed includes;
    // new includers are pushed in turn, so includers of includers are found. `found` starts with
    // the header so a cycle back to it adds nothing, and it is erased at the end.
    while (!pending.empty()) {
        const File* included = pending.back();
        pending.pop_back();
        for (const HeaderFile* includer : loaded_.files.GetAllHeaderFiles()) {
            const bool includes =
                std::any_of(includer->scan.includes.begin(), includer->scan.includes.end(),
                            [included](const IncludeRecord& include) {
                                return include.file == included &&
                                       include.action == IncludeAction::FOLLOWED;
                            });
            if (includes && found.insert(includer).second) {
                pending.push_back(includer);
            }
        }
    }
    found.erase(&header);
    std::vector<const File*> includers(found.begin(), found.end());
    std::sort(includers.begin(), includers.end(), [this](const File* a, const File* b) {
        return Position(a) < Position(b);
    });
    return includers;
}

std::vector<CodeBase::Renaming> CodeBase::Renamings() {
    std::vector<Renaming> renamings;
    // What each source declares itself, and the macros it and what it reaches define or
    // undefine: a source that handles the name as a macro expects one.
    struct Declared {
        const File* source;
        std::unordered_set<std::string_view> names;
        std::unordered_set<std::string_view> macros;
    };
    std::vector<Declared> sources;
    for (const SourceFile* source : loaded_.files.GetAllSourceFiles()) {
        Declared declared{source, {}, {}};
        const CodeFacts& facts = Facts(*source);
        for (const std::string_view name : facts.DeclaredBefore(~std::size_t(0))) {
            declared.names.insert(name);
        }
        for (const CodeFacts::Definition& definition : facts.OutOfLineDefinitions()) {
            declared.names.insert(definition.name);
        }
        for (const File* file : Reached(*source)) {
            for (const MacroChange& change : ChangesBefore(*file, ~std::size_t(0))) {
                declared.macros.insert(change.name);
            }
        }
        sources.push_back(std::move(declared));
    }
    for (const HeaderFile* header : loaded_.files.GetAllHeaderFiles()) {
        // The macros the header leaves defined: its last change of each name is a #define.
        std::vector<MacroChange> left;
        // Keeps each name's last change only: an earlier entry is removed first, so a #define
        // followed by #undef leaves nothing, and "#define foo foo" renames nothing and is dropped.
        for (MacroChange& change : ChangesBefore(*header, ~std::size_t(0))) {
            left.erase(std::remove_if(left.begin(), left.end(),
                                      [&change](const MacroChange& earlier) {
                                          return earlier.name == change.name;
                                      }),
                       left.end());
            if (!change.undef && change.value != change.name) {
                left.push_back(std::move(change));
            }
        }
        std::optional<Renaming> found;
        // A source counts when it declares the name, never changes that macro itself, and does not
        // reach the header; break keeps one macro per source, and the Renaming's change is the one
        // found for the first renamed source.
        for (const Declared& source : sources) {
            for (const MacroChange& change : left) {
                if (source.names.count(change.name) == 0 ||
                    source.macros.count(change.name) != 0 || Reaches(*source.source, *header)) {
                    continue;
                }
                if (!found) {
                    found = Renaming{header, change, {}};
                }
                found->renamed.push_back({source.source, change.name});
                break;
            }
        }
        if (found) {
            renamings.push_back(std::move(*found));
        }
    }
    return renamings;
}

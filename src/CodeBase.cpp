#include "CodeBase.h"

#include <algorithm>
#include <unordered_set>

#include "File.h"

std::string CodeBase::FileNameOf(const File& file) {
    const std::string path = file.path.ToString();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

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
        if (directive.line >= line) {
            break;
        }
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
            const bool again = read.count(header) != 0;
            const bool onStack = std::any_of(open.begin(), open.end(),
                                             [header](const Step& s) { return s.file == header; });
            if (again && !Facts(*header).Guarded() && !onStack) {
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

bool CodeBase::InPlainBraces(const File& file, const IncludeRecord& include) {
    return include.context.braceDepth > 0 && Facts(file).PlainBracesAt(include.rawLine) > 0;
}

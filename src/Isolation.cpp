#include "Isolation.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "CodeBase.h"
#include "CodeFacts.h"
#include "FileDictionary.h"
#include "FileLocalNames.h"
#include "HeaderFile.h"
#include "LineText.h"
#include "SourceFile.h"

namespace {

// How many sources reach each private header, counted up to two, and the first of them.
struct Reach {
    std::size_t firstUser = 0;
    std::size_t users = 0;
};

// Each source in load order walks the private headers it reaches. A header that a second
// source reaches is shared, and so is everything it reaches: the walk marks those once and
// never goes below a header shared already, so every header is expanded at most twice.
std::vector<Reach> ReachOfPrivateHeaders(const std::vector<const HeaderFile*>& privatePart,
                                         const std::vector<SourceFile*>& sources) {
    std::unordered_map<const File*, std::size_t> positionOf;
    positionOf.reserve(privatePart.size());
    for (std::size_t position = 0; position < privatePart.size(); ++position) {
        positionOf.emplace(privatePart[position], position);
    }
    std::vector<Reach> reach(privatePart.size());
    // The source whose walk last visited each header, plus one.
    std::vector<std::size_t> visitedBy(privatePart.size(), 0);
    std::vector<std::size_t> waiting;
    for (std::size_t user = 0; user < sources.size(); ++user) {
        const auto visit = [&](const File* file) {
            if (file->type != HEADER) {
                return;
            }
            const auto found = positionOf.find(file);
            if (found == positionOf.end() || visitedBy[found->second] == user + 1) {
                return;
            }
            Reach& header = reach[found->second];
            if (header.users >= 2) {
                return;
            }
            visitedBy[found->second] = user + 1;
            if (header.users++ == 0) {
                header.firstUser = user;
            }
            waiting.push_back(found->second);
        };
        sources[user]->ForEachDependency(visit);
        while (!waiting.empty()) {
            const std::size_t position = waiting.back();
            waiting.pop_back();
            privatePart[position]->ForEachDependency(visit);
        }
    }
    return reach;
}

// The names of macros that any loaded header defines: a source's #undef of such a name could
// take the header's definition from the sources after it.
std::unordered_set<std::string_view> HeaderMacros(const FileDictionary& files) {
    std::unordered_set<std::string_view> names;
    for (const HeaderFile* header : files.GetAllHeaderFiles()) {
        FileLocalNames::AddMacrosDefinedIn(header->text.View(), names);
    }
    return names;
}

}  // namespace

std::vector<const HeaderFile*> IsolationPlan::HeaderOrder() const {
    std::vector<const HeaderFile*> order = unplaced;
    for (const SourcePart& part : sources) {
        order.insert(order.end(), part.headers.begin(), part.headers.end());
    }
    return order;
}

std::string IsolationPlan::Opening(const SourcePart& part) {
    std::string text;
    for (const Rename& rename : part.renames) {
        text.append("#define ").append(rename.name).append(" ").append(rename.as).append("\n");
    }
    return text;
}

std::string IsolationPlan::Closing(const SourcePart& part) {
    std::string text;
    for (const std::string_view macro : part.macros) {
        text.append("#undef ").append(macro).append("\n");
    }
    for (const Rename& rename : part.renames) {
        text.append("#undef ").append(rename.name).append("\n");
    }
    return text;
}

std::vector<std::string> Isolation::Suffixes(const std::vector<SourceFile*>& sources) {
    std::vector<std::string> suffixes;
    std::unordered_set<std::string> taken;
    for (const SourceFile* source : sources) {
        const std::string name = CodeBase::FileNameOf(*source);
        std::string stem = name.substr(0, std::min(name.rfind('.'), name.size()));
        if (stem.empty()) {
            stem = name;
        }
        for (char& ch : stem) {
            ch = LineText::IsIdentifierChar(ch) ? ch : '_';
        }
        std::string suffix = stem;
        for (std::size_t number = 2; !taken.insert(suffix).second; ++number) {
            suffix = stem + "_" + std::to_string(number);
        }
        suffixes.push_back(std::move(suffix));
    }
    return suffixes;
}

IsolationPlan Isolation::Plan(const std::vector<const HeaderFile*>& privatePart,
                              const FileDictionary& files) {
    const std::vector<SourceFile*>& sources = files.GetAllSourceFiles();
    IsolationPlan plan;
    plan.sources.resize(sources.size());
    std::unordered_map<const File*, std::size_t> partOf;
    for (std::size_t at = 0; at < sources.size(); ++at) {
        plan.sources[at].source = sources[at];
        partOf.emplace(sources[at], at);
    }

    const std::vector<Reach> reach = ReachOfPrivateHeaders(privatePart, sources);
    // Shared headers first, own ones after: a shared header never includes an own one (its
    // other user would reach that too), so the header order holds within each part.
    for (const bool own : {false, true}) {
        for (std::size_t position = 0; position < privatePart.size(); ++position) {
            const Reach& header = reach[position];
            if (header.users == 0) {
                if (!own) {
                    plan.unplaced.push_back(privatePart[position]);
                }
            } else if ((header.users == 1) == own) {
                IsolationPlan::SourcePart& part = plan.sources[header.firstUser];
                part.headers.push_back(privatePart[position]);
                part.ownHeaders += own ? 1 : 0;
            }
        }
    }

    const std::vector<const File*> records(sources.begin(), sources.end());
    const std::unordered_set<const File*> included = FileLocalNames::IncludedSources(records);
    std::vector<DeclaredNames> names;
    names.reserve(sources.size());
    for (IsolationPlan::SourcePart& part : plan.sources) {
        const CodeFacts facts(part.source->text.View());
        names.push_back(FileLocalNames::Of(facts));
        FileLocalNames::AddExpandedNames(*part.source, names.back());
        if (included.count(part.source) == 0) {
            part.macros = FileLocalNames::MacrosLeftDefined(facts);
        }
    }

    const std::vector<std::string> suffixes = Suffixes(sources);
    for (const FileLocalNames::Clash& clash : FileLocalNames::Clashes(records, names)) {
        for (const File* source : clash.fileLocalIn) {
            const std::size_t at = partOf.at(source);
            plan.sources[at].renames.push_back(
                {clash.name, std::string(clash.name) + "__" + suffixes[at]});
        }
    }

    // Read only when some source leaves a macro defined.
    std::optional<std::unordered_set<std::string_view>> headerMacros;
    for (IsolationPlan::SourcePart& part : plan.sources) {
        if (part.macros.empty()) {
            continue;
        }
        if (!headerMacros) {
            headerMacros = HeaderMacros(files);
        }
        const auto definedByHeader = [&headerMacros](std::string_view macro) {
            return headerMacros->count(macro) != 0;
        };
        part.macros.erase(
            std::remove_if(part.macros.begin(), part.macros.end(), definedByHeader),
            part.macros.end());
    }
    return plan;
}

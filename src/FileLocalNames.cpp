#include "FileLocalNames.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>

#include "CodeBase.h"
#include "File.h"
#include "LineText.h"
#include "PublicHeaders.h"
#include "SourceFile.h"

namespace {

bool Is(const CodeToken& token, std::string_view text) {
    return token.text == text;
}

bool IsIdentifier(const CodeToken& token) {
    return token.kind == CodeToken::Kind::IDENTIFIER;
}

bool IsClassKey(std::string_view text) {
    return text == "struct" || text == "class" || text == "union" || text == "enum";
}

// Identifiers that open a parenthesised group which names nothing.
bool OpensAttribute(std::string_view text) {
    return text == "__attribute__" || text == "__attribute" || text == "__declspec" ||
           text == "alignas" || text == "_Alignas" || text == "__asm__" || text == "asm" ||
           text == "__asm";
}

// Words before a parenthesis that make it no declarator.
bool IsOperatorWord(std::string_view text) {
    return text == "decltype" || text == "sizeof" || text == "alignof" || text == "typeof" ||
           text == "__typeof__" || text == "noexcept" || text == "throw" || text == "operator" ||
           text == "static_assert" || text == "_Static_assert";
}

// Adds each name once, keeping the first place; the names already in the list count.
class NameList {
public:
    explicit NameList(std::vector<std::string_view>& names)
        : names_(names), seen_(names.begin(), names.end()) {}
    void Add(std::string_view name) {
        if (!name.empty() && seen_.insert(name).second) {
            names_.push_back(name);
        }
    }

private:
    std::vector<std::string_view>& names_;
    std::unordered_set<std::string_view> seen_;
};

// Walks the file-level statements of a token stream: what each declares, and with what
// linkage. Namespaces and extern "C" blocks leave their contents at file level; the bodies of
// functions and classes and the braces of initialisers are stepped over.
class DeclarationScan {
public:
    DeclarationScan(const std::vector<CodeToken>& tokens, DeclaredNames& names)
        : tokens_(tokens), fileLocal_(names.fileLocal), external_(names.external),
          declared_(names.declared) {}

    // A loop with a stack of open scopes rather than a recursion: any depth of namespaces
    // takes no stack.
    void Run() {
        // One entry per open namespace or extern "C" block: whether it is (inside) an
        // unnamed namespace.
        std::vector<bool> unnamed;
        const auto inUnnamed = [&unnamed]() { return !unnamed.empty() && unnamed.back(); };
        std::size_t start = 0;
        std::size_t at = 0;
        while (at < tokens_.size()) {
            const CodeToken& token = tokens_[at];
            if (Is(token, "}")) {
                // At file level a brace that closes nothing is passed over.
                if (!unnamed.empty()) {
                    unnamed.pop_back();
                }
                start = ++at;
                continue;
            }
            if (Is(token, ";")) {
                Statement(start, at, inUnnamed());
                start = ++at;
                continue;
            }
            if (!Is(token, "{")) {
                ++at;
                continue;
            }
            const Opened opened = Classify(start, at);
            switch (opened) {
                case Opened::NAMESPACE:
                case Opened::UNNAMED_NAMESPACE:
                case Opened::EXTERN_C:
                    unnamed.push_back(inUnnamed() || opened == Opened::UNNAMED_NAMESPACE);
                    start = ++at;
                    break;
                case Opened::FUNCTION:
                    Statement(start, at, inUnnamed());
                    at = AfterBraces(at);
                    start = at;
                    break;
                case Opened::TYPE:
                    TypeBody(start, at, inUnnamed());
                    at = AfterBraces(at);
                    break;
                case Opened::INITIALIZER:
                    at = AfterBraces(at);
                    break;
            }
        }
    }

private:
    enum class Opened { NAMESPACE, UNNAMED_NAMESPACE, EXTERN_C, FUNCTION, TYPE, INITIALIZER };

    Opened Classify(std::size_t start, std::size_t brace) const {
        if (brace >= start + 2 && Is(tokens_[brace - 2], "extern") &&
            tokens_[brace - 1].kind == CodeToken::Kind::LITERAL) {
            return Opened::EXTERN_C;
        }
        for (std::size_t back = brace; back > start; --back) {
            const CodeToken& before = tokens_[back - 1];
            if (Is(before, "namespace")) {
                return back == brace ? Opened::UNNAMED_NAMESPACE : Opened::NAMESPACE;
            }
            if (!IsIdentifier(before) && !Is(before, "::")) {
                break;
            }
        }
        bool paren = false;
        bool classKey = false;
        std::size_t depth = 0;
        for (std::size_t at = start; at < brace; ++at) {
            const CodeToken& token = tokens_[at];
            if (Is(token, "(")) {
                paren = paren || depth == 0;
                ++depth;
            } else if (Is(token, ")") && depth > 0) {
                --depth;
            } else if (depth == 0 && Is(token, "=")) {
                return Opened::INITIALIZER;
            } else if (depth == 0 && IsClassKey(token.text)) {
                classKey = true;
            }
        }
        if (paren) {
            return Opened::FUNCTION;
        }
        return classKey ? Opened::TYPE : Opened::INITIALIZER;
    }

    // The index after the brace that closes the one at `open`.
    std::size_t AfterBraces(std::size_t open) const {
        std::size_t depth = 0;
        for (std::size_t at = open; at < tokens_.size(); ++at) {
            if (Is(tokens_[at], "{")) {
                ++depth;
            } else if (Is(tokens_[at], "}") && --depth == 0) {
                return at + 1;
            }
        }
        return tokens_.size();
    }

    // The name a class key gives before its body, and an enum's enumerators.
    void TypeBody(std::size_t start, std::size_t brace, bool unnamed) {
        std::size_t key = start;
        while (key < brace && !IsClassKey(tokens_[key].text)) {
            ++key;
        }
        std::string_view name;
        for (std::size_t at = key + 1; at < brace; ++at) {
            if (Is(tokens_[at], ":")) {
                break;
            }
            if (IsIdentifier(tokens_[at]) && !Is(tokens_[at], "class") &&
                !Is(tokens_[at], "struct") && !Is(tokens_[at], "final")) {
                name = tokens_[at].text;
            }
        }
        Declare(name, unnamed);
        if (key == brace || !Is(tokens_[key], "enum")) {
            return;
        }
        const std::size_t close = AfterBraces(brace) - 1;
        bool itemStart = true;
        std::size_t depth = 0;
        for (std::size_t at = brace + 1; at < close; ++at) {
            const CodeToken& token = tokens_[at];
            if (depth == 0 && itemStart && IsIdentifier(token)) {
                Declare(token.text, unnamed);
            }
            itemStart = depth == 0 && Is(token, ",");
            if (Is(token, "(") || Is(token, "{") || Is(token, "[")) {
                ++depth;
            } else if ((Is(token, ")") || Is(token, "}") || Is(token, "]")) && depth > 0) {
                --depth;
            }
        }
    }

    void Declare(std::string_view name, bool fileLocal) {
        declared_.Add(name);
        if (fileLocal) {
            fileLocal_.Add(name);
        }
    }

    // The statement from `start` up to `end` (its ";" or a function body's "{").
    void Statement(std::size_t start, std::size_t end, bool unnamed) {
        bool isStatic = false;
        bool notExternal = false;
        bool isTypedef = false;
        std::size_t depth = 0;
        std::size_t firstParen = end;
        std::size_t assign = end;
        for (std::size_t at = start; at < end; ++at) {
            const CodeToken& token = tokens_[at];
            if (depth == 0 && StartsAttribute(at, end)) {
                at = GroupEnd(at + 1, end);
                continue;
            }
            if (Is(token, "(") || Is(token, "[") || Is(token, "{")) {
                if (depth == 0 && Is(token, "(") && firstParen == end && assign == end) {
                    firstParen = at;
                }
                ++depth;
                continue;
            }
            if ((Is(token, ")") || Is(token, "]") || Is(token, "}")) && depth > 0) {
                --depth;
                continue;
            }
            if (depth != 0 || assign != end) {
                continue;
            }
            if (Is(token, "=")) {
                assign = at;
            } else if (Is(token, "static")) {
                isStatic = true;
            } else if (Is(token, "typedef")) {
                isTypedef = true;
            } else if (Is(token, "extern") || Is(token, "inline") || Is(token, "__inline") ||
                       Is(token, "__inline__") || Is(token, "template") ||
                       Is(token, "constexpr") || Is(token, "friend") || Is(token, "#")) {
                notExternal = true;
            }
        }
        if (start == end) {
            return;
        }
        if (Is(tokens_[start], "namespace")) {
            return;
        }
        if (Is(tokens_[start], "using")) {
            if (start + 2 < end && IsIdentifier(tokens_[start + 1]) &&
                Is(tokens_[start + 2], "=")) {
                Declare(tokens_[start + 1].text, unnamed);
            }
            return;
        }
        const bool fileLocal = (isStatic || unnamed) && !isTypedef;
        const bool external = !fileLocal && !isTypedef && !notExternal;
        const bool function = firstParen < assign && !PointerDeclarator(firstParen, end);
        if (function) {
            const std::string_view name = FunctionName(start, firstParen);
            Declare(name, fileLocal);
            // A prototype is no definition; a body is.
            if (external && end < tokens_.size() && Is(tokens_[end], "{")) {
                external_.Add(name);
            }
            return;
        }
        ForEachDeclarator(start, end, [&](std::string_view name) {
            Declare(name, fileLocal);
            if (external) {
                external_.Add(name);
            }
        });
    }

    // Whether an attribute with its parenthesised arguments starts at `at`; it declares
    // nothing, so the scans step over it whole.
    bool StartsAttribute(std::size_t at, std::size_t end) const {
        return IsIdentifier(tokens_[at]) && OpensAttribute(tokens_[at].text) && at + 1 < end &&
               Is(tokens_[at + 1], "(");
    }

    // The closing parenthesis of the group opened at `open`, or `end`.
    std::size_t GroupEnd(std::size_t open, std::size_t end) const {
        std::size_t depth = 0;
        for (std::size_t at = open; at < end; ++at) {
            if (Is(tokens_[at], "(")) {
                ++depth;
            } else if (Is(tokens_[at], ")") && --depth == 0) {
                return at;
            }
        }
        return end;
    }

    // "(*name)" and "(&name)": a pointer or reference declarator, not a parameter list.
    bool PointerDeclarator(std::size_t paren, std::size_t end) const {
        return paren + 1 < end && (Is(tokens_[paren + 1], "*") || Is(tokens_[paren + 1], "&") ||
                                   Is(tokens_[paren + 1], "^"));
    }

    // The name right before the parameter list, when a type stands before it and it is not
    // qualified (a member defined out of its class).
    std::string_view FunctionName(std::size_t start, std::size_t paren) const {
        if (paren < start + 2) {
            return {};
        }
        const CodeToken& name = tokens_[paren - 1];
        const CodeToken& before = tokens_[paren - 2];
        if (!IsIdentifier(name) || IsOperatorWord(name.text) || Is(before, "::") ||
            Is(before, "operator") || Is(before, "~")) {
            return {};
        }
        return name.text;
    }

    // Each declarator's name: the last identifier before its initialiser, array bounds or
    // bit-field width; after "(*" the identifier that follows. Commas inside brackets,
    // parentheses, braces and template arguments part no declarators.
    template <typename Visit>
    void ForEachDeclarator(std::size_t start, std::size_t end, Visit&& visit) const {
        std::size_t depth = 0;
        std::size_t angles = 0;
        bool nameDone = false;
        std::size_t identifiers = 0;
        std::string_view name;
        const auto finish = [&]() {
            // The first declarator needs a type before its name.
            if (!name.empty() && identifiers >= 2) {
                visit(name);
            }
            name = {};
            nameDone = false;
            identifiers = 1;
        };
        for (std::size_t at = start; at < end; ++at) {
            const CodeToken& token = tokens_[at];
            if (depth == 0 && StartsAttribute(at, end)) {
                at = GroupEnd(at + 1, end);
                continue;
            }
            if (Is(token, "(") && depth == 0 && !nameDone && PointerDeclarator(at, end)) {
                for (std::size_t inner = at + 1; inner < end && !Is(tokens_[inner], ")"); ++inner) {
                    if (IsIdentifier(tokens_[inner]) && !Is(tokens_[inner], "const")) {
                        name = tokens_[inner].text;
                        ++identifiers;
                    }
                }
                nameDone = true;
            }
            // A class body before the declarators: what came before names a type.
            if (Is(token, "{") && depth == 0 && !nameDone) {
                name = {};
                ++depth;
                continue;
            }
            if (Is(token, "(") || Is(token, "[") || Is(token, "{")) {
                nameDone = nameDone || depth == 0;
                ++depth;
                continue;
            }
            if ((Is(token, ")") || Is(token, "]") || Is(token, "}")) && depth > 0) {
                --depth;
                continue;
            }
            if (depth != 0) {
                continue;
            }
            if (!nameDone && IsClassKey(token.text)) {
                // "struct tag", "enum class tag": the tag is a type, no declarator.
                std::size_t next = at + 1;
                if (next < end && (Is(tokens_[next], "class") || Is(tokens_[next], "struct"))) {
                    ++next;
                }
                if (next < end && IsIdentifier(tokens_[next])) {
                    ++next;
                    while (next + 1 < end && Is(tokens_[next], "::") &&
                           IsIdentifier(tokens_[next + 1])) {
                        next += 2;
                    }
                }
                at = next - 1;
                ++identifiers;
                continue;
            }
            if (!nameDone && Is(token, "<")) {
                ++angles;
            } else if (!nameDone && Is(token, ">") && angles > 0) {
                --angles;
            } else if (angles == 0 && Is(token, ",")) {
                finish();
            } else if (Is(token, "=") || Is(token, ":")) {
                nameDone = true;
            } else if (!nameDone && angles == 0 && IsIdentifier(token)) {
                name = token.text;
                ++identifiers;
            }
        }
        finish();
    }

    const std::vector<CodeToken>& tokens_;
    NameList fileLocal_;
    NameList external_;
    NameList declared_;
};

}  // namespace

std::unordered_set<const File*> FileLocalNames::IncludedSources(
    const std::vector<const File*>& sources) {
    // Only a source or an inline file it expands can include a source: a header that does
    // leaves the headers without an order. One look at each include line of theirs will do.
    std::unordered_set<const File*> included;
    std::vector<const File*> waiting(sources.begin(), sources.end());
    std::unordered_set<const File*> expanded;
    while (!waiting.empty()) {
        const File* file = waiting.back();
        waiting.pop_back();
        for (const IncludeRecord& include : file->scan.includes) {
            if (include.file == nullptr || !include.Dropped() || include.file == file) {
                continue;
            }
            if (include.file->type == SOURCE) {
                included.insert(include.file);
            } else if (include.file->type == INLINE && expanded.insert(include.file).second) {
                waiting.push_back(include.file);
            }
        }
    }
    return included;
}

DeclaredNames FileLocalNames::Of(const CodeFacts& facts) {
    DeclaredNames names;
    DeclarationScan(facts.Tokens(), names).Run();
    return names;
}

void FileLocalNames::AddExpandedNames(const File& file, DeclaredNames& names) {
    const auto expands = [](const IncludeRecord& include) {
        return include.action == IncludeAction::INLINED && include.file != nullptr;
    };
    // Most files expand nothing: they cost no name sets.
    if (std::none_of(file.scan.includes.begin(), file.scan.includes.end(), expands)) {
        return;
    }
    std::vector<const File*> waiting{&file};
    std::unordered_set<const File*> expanded{&file};
    NameList fileLocal(names.fileLocal);
    NameList external(names.external);
    NameList declared(names.declared);
    while (!waiting.empty()) {
        const File* includer = waiting.back();
        waiting.pop_back();
        for (const IncludeRecord& include : includer->scan.includes) {
            if (!expands(include) || !expanded.insert(include.file).second) {
                continue;
            }
            waiting.push_back(include.file);
            // Lexed on its own: an inline file stands for a run of its includer's lines.
            const DeclaredNames inner = Of(CodeFacts(include.file->text.View()));
            for (const std::string_view name : inner.fileLocal) {
                fileLocal.Add(name);
            }
            for (const std::string_view name : inner.external) {
                external.Add(name);
            }
            for (const std::string_view name : inner.declared) {
                declared.Add(name);
            }
        }
    }
}

std::vector<FileLocalNames::Clash> FileLocalNames::Clashes(
    const std::vector<const File*>& sources, const std::vector<DeclaredNames>& names) {
    const std::unordered_set<const File*> included = IncludedSources(sources);
    // For each name: where it stands in the result, how many sources define it, and the last
    // of them. One source may list a name both ways (a function-like macro that makes
    // the names, `static int NS(table)[]` and `int NS(init)(void)`): it counts once.
    struct Definers {
        std::size_t clash = 0;
        std::size_t sources = 0;
        const File* last = nullptr;
    };
    std::unordered_map<std::string_view, Definers> byName;
    std::vector<Clash> all;
    const auto define = [&byName, &all](std::string_view name, const File* source,
                                        const File* renamed) {
        const auto [entry, isNew] = byName.try_emplace(name, Definers{all.size(), 0, nullptr});
        if (isNew) {
            all.push_back({name, {}});
        }
        if (renamed != nullptr) {
            all[entry->second.clash].fileLocalIn.push_back(renamed);
        }
        if (entry->second.last != source) {
            entry->second.last = source;
            ++entry->second.sources;
        }
    };
    for (std::size_t at = 0; at < sources.size(); ++at) {
        // An included source's names stay as its includer uses them; they still take the
        // name from the others.
        const File* const renamed = included.count(sources[at]) == 0 ? sources[at] : nullptr;
        for (const std::string_view name : names[at].fileLocal) {
            define(name, sources[at], renamed);
        }
        for (const std::string_view name : names[at].external) {
            define(name, sources[at], nullptr);
        }
    }
    std::vector<Clash> clashes;
    for (Clash& clash : all) {
        if (!clash.fileLocalIn.empty() && byName.at(clash.name).sources >= 2) {
            clashes.push_back(std::move(clash));
        }
    }
    return clashes;
}

std::vector<std::string_view> FileLocalNames::MacrosLeftDefined(const CodeFacts& facts) {
    std::vector<std::string_view> left;
    // The macros each open conditional group tests.
    std::vector<std::vector<std::string_view>> tested;
    for (const CodeDirective& directive : facts.Directives()) {
        const std::string_view kind = directive.name;
        if (kind == "if" || kind == "ifdef" || kind == "ifndef") {
            tested.push_back(CodeFacts::IdentifiersIn(directive.rest));
            continue;
        }
        if (kind == "elif" && !tested.empty()) {
            const std::vector<std::string_view> more = CodeFacts::IdentifiersIn(directive.rest);
            tested.back().insert(tested.back().end(), more.begin(), more.end());
            continue;
        }
        if (kind == "endif") {
            if (!tested.empty()) {
                tested.pop_back();
            }
            continue;
        }
        if ((kind != "define" && kind != "undef") || directive.line == facts.GuardDefineLine()) {
            continue;
        }
        const std::vector<std::string_view> names = CodeFacts::IdentifiersIn(directive.rest);
        if (names.empty()) {
            continue;
        }
        const std::string_view name = names.front();
        left.erase(std::remove(left.begin(), left.end(), name), left.end());
        const bool completes = std::any_of(tested.begin(), tested.end(), [name](const auto& group) {
            return std::find(group.begin(), group.end(), name) != group.end();
        });
        if (kind == "define" && !completes) {
            left.push_back(name);
        }
    }
    return left;
}

void FileLocalNames::AddMacrosDefinedIn(std::string_view text,
                                        std::unordered_set<std::string_view>& names) {
    // From one "#" to the next: most lines hold none, so they are passed over at memchr speed.
    for (std::size_t hash = text.find('#'); hash != std::string_view::npos;
         hash = text.find('#', hash + 1)) {
        std::size_t lineStart = hash;
        while (lineStart > 0 && (text[lineStart - 1] == ' ' || text[lineStart - 1] == '\t')) {
            --lineStart;
        }
        if (lineStart > 0 && text[lineStart - 1] != '\n') {
            continue;
        }
        const std::size_t feed = std::min(text.find('\n', hash), text.size());
        const std::string_view line = text.substr(0, feed);
        const std::size_t word = LineText::SkipBlanks(line, hash + 1);
        if (line.substr(word, 6) != "define") {
            continue;
        }
        const std::size_t name = LineText::SkipBlanks(line, word + 6);
        const std::size_t nameEnd = LineText::SkipIdentifier(line, name);
        if (nameEnd > name && name > word + 6) {
            names.insert(line.substr(name, nameEnd - name));
        }
    }
}

FileLocalNames::Advice FileLocalNames::Advise(const Options& options, CodeBase& code) {
    const FileDictionary& files = code.Loaded().files;
    const std::vector<SourceFile*>& loadedSources = files.GetAllSourceFiles();
    const std::vector<const File*> sources(loadedSources.begin(), loadedSources.end());
    Advice advice;
    std::vector<DeclaredNames> names;
    names.reserve(sources.size());
    for (const File* source : sources) {
        names.push_back(Of(code.Facts(*source)));
        AddExpandedNames(*source, names.back());
    }
    advice.clashes = Clashes(sources, names);

    const std::unordered_set<const File*> publicHeaders =
        PublicHeaders::Reach(PublicHeaders::InputRecords(options.inputs, files));
    // The macros each private header leaves defined (its last change of the name is a
    // #define), in load order of the headers.
    std::vector<std::pair<const HeaderFile*, std::vector<std::string_view>>> renaming;
    std::unordered_set<std::string_view> macroNames;
    for (const HeaderFile* header : files.GetAllHeaderFiles()) {
        if (publicHeaders.count(header) != 0) {
            continue;
        }
        std::vector<std::string_view> macros;
        for (const CodeBase::MacroChange& change : code.ChangesBefore(*header, ~std::size_t(0))) {
            macros.erase(std::remove(macros.begin(), macros.end(), change.name), macros.end());
            if (!change.undef && change.value != change.name) {
                macros.push_back(change.name);
            }
        }
        if (!macros.empty()) {
            macroNames.insert(macros.begin(), macros.end());
            renaming.emplace_back(header, std::move(macros));
        }
    }
    if (renaming.empty()) {
        return advice;
    }

    // For each file, the sources that see it (in load order); for each of those macro names,
    // the files that declare it and those that define it as a macro.
    std::unordered_map<const File*, std::vector<std::size_t>> seers;
    for (std::size_t at = 0; at < sources.size(); ++at) {
        for (const File* file : CodeBase::Reached(*sources[at])) {
            seers[file].push_back(at);
        }
    }
    std::unordered_map<std::string_view, std::vector<const File*>> declarers;
    std::unordered_map<std::string_view, std::vector<const File*>> definers;
    for (const auto& record : files.GetAllFiles()) {
        const File* file = record.get();
        for (const std::string_view name : Of(code.Facts(*file)).declared) {
            if (macroNames.count(name) != 0) {
                declarers[name].push_back(file);
            }
        }
        std::unordered_set<std::string_view> defined;
        AddMacrosDefinedIn(file->text.View(), defined);
        for (const std::string_view name : defined) {
            if (macroNames.count(name) != 0) {
                definers[name].push_back(file);
            }
        }
    }
    const auto sees = [&seers](std::size_t source, const File* file) {
        const auto found = seers.find(file);
        return found != seers.end() &&
               std::binary_search(found->second.begin(), found->second.end(), source);
    };
    // A source that sees a definition of the name as a macro expects one.
    const auto expectsMacro = [&](std::size_t source, std::string_view macro) {
        const std::vector<const File*>& files = definers[macro];
        return std::any_of(files.begin(), files.end(),
                           [&](const File* file) { return sees(source, file); });
    };

    // Load positions of the sources that each renaming header's users must follow.
    std::vector<std::vector<std::size_t>> mustFollow(sources.size());
    for (const auto& [renamingHeader, macros] : renaming) {
        // A plain copy: a lambda below takes it, which a structured binding cannot be.
        const File* const header = renamingHeader;
        const std::vector<std::size_t>& users = seers[header];
        // The sources that see a declaration of one of the names, in load order.
        std::vector<std::size_t> candidates;
        for (const std::string_view macro : macros) {
            for (const File* declarer : declarers[macro]) {
                const std::vector<std::size_t>& seeing = seers[declarer];
                candidates.insert(candidates.end(), seeing.begin(), seeing.end());
            }
        }
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (const std::size_t at : candidates) {
            if (std::binary_search(users.begin(), users.end(), at)) {
                continue;
            }
            for (const std::string_view macro : macros) {
                const std::vector<const File*>& declaring = declarers[macro];
                const auto declarer =
                    std::find_if(declaring.begin(), declaring.end(),
                                 [&](const File* file) { return file != header && sees(at, file); });
                if (declarer == declaring.end() || expectsMacro(at, macro)) {
                    continue;
                }
                advice.renames.push_back({header, macro, *declarer, sources[at]});
                for (const std::size_t user : users) {
                    mustFollow[user].push_back(at);
                }
                break;
            }
        }
    }
    if (advice.renames.empty()) {
        return advice;
    }

    // The first source in load order whose predecessors have all been placed, again and again.
    std::vector<std::size_t> waiting(sources.size(), 0);
    std::vector<std::vector<std::size_t>> followers(sources.size());
    for (std::size_t at = 0; at < sources.size(); ++at) {
        for (const std::size_t before : mustFollow[at]) {
            ++waiting[at];
            followers[before].push_back(at);
        }
    }
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
    for (std::size_t at = 0; at < sources.size(); ++at) {
        if (waiting[at] == 0) {
            ready.push(at);
        }
    }
    std::vector<std::size_t> order;
    while (!ready.empty()) {
        const std::size_t at = ready.top();
        ready.pop();
        order.push_back(at);
        for (const std::size_t follower : followers[at]) {
            if (--waiting[follower] == 0) {
                ready.push(follower);
            }
        }
    }
    if (order.size() < sources.size()) {
        advice.orderFound = false;
        return advice;
    }
    if (!std::is_sorted(order.begin(), order.end())) {
        for (const std::size_t at : order) {
            advice.order.push_back(loadedSources[at]);
        }
    }
    return advice;
}

#include "ArgloomInstance.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "OptionTable.h"

namespace {

// Folders, patterns and defines are texts: "007" stays "007", and a long run of digits is no
// number too large. They never reach the parser, which reads numbers.
constexpr std::string_view kValuesAsWritten[] = {
    "--file-extensions-inline", "--include-dir", "--inline", "--keep", "--define",
};

bool IsReadAsWritten(std::string_view key) {
    return std::find(std::begin(kValuesAsWritten), std::end(kValuesAsWritten), key) !=
           std::end(kValuesAsWritten);
}

// A single-value option given without its value parses as no value at all.
bool HasText(const Argl::Argloom& parser, const char* key) {
    return parser[key].GetDataType() == Argl::STRING;
}

// An optional single-value option: absent leaves the value as it is; present without a value
// (or with an empty one) is a failure found before anything is loaded.
std::optional<Fatal> ReadSingle(const Argl::Argloom& parser, const char* key,
                                std::optional<std::string>& value) {
    if (!parser.HasParam(key)) {
        return std::nullopt;
    }
    if (!HasText(parser, key)) {
        return OptionTable::NeedsValue(key);
    }
    value = parser[key].GetString();
    return std::nullopt;
}

// Where a group's values stand among the arguments: [first, end).
struct ValueRange {
    std::size_t first;
    std::size_t end;
};

ValueRange ValuesOf(const Argl::ArgumentGroup& group) {
    return {group.headIndex + 1, group.headIndex + 1 + group.values.size()};
}

bool IsList(std::string_view key) {
    const OptionRow* option = OptionTable::FindLong(key);
    return option != nullptr && option->kind == OptionKind::List;
}

// The arguments the parser reads, after the program name. A list's values reach it only when
// it reads them as numbers: it would give every other one back as written, and a list of many
// inputs would cost a parsed value each.
std::vector<const char*> ParserArguments(const std::vector<std::string>& arguments,
                                         const Argl::GroupedArguments& grouped) {
    std::vector<const char*> argv = {"twofold"};
    for (const Argl::ArgumentGroup& group : grouped.groups) {
        if (IsReadAsWritten(group.head)) {
            continue;
        }
        argv.push_back(arguments[group.headIndex].c_str());
        const bool list = IsList(group.head);
        const ValueRange range = ValuesOf(group);
        for (std::size_t value = range.first; value < range.end; ++value) {
            if (!list || !Argl::InfersAsText(arguments[value])) {
                argv.push_back(arguments[value].c_str());
            }
        }
    }
    return argv;
}

// A list's texts: its values as written, those the parser read as numbers as it writes them
// ("007" as "7"). The values are taken out of the arguments.
std::vector<std::string> ListTexts(const Argl::Value& parsed, std::vector<std::string>& arguments,
                                   ValueRange range) {
    std::vector<std::string> texts(std::make_move_iterator(arguments.begin() + range.first),
                                   std::make_move_iterator(arguments.begin() + range.end));
    const std::vector<Argl::Value*>& numbers = parsed.GetList();
    auto number = numbers.begin();
    for (auto text = texts.begin(); text != texts.end() && number != numbers.end(); ++text) {
        if (!Argl::InfersAsText(*text)) {
            *text = (*number++)->GetString();
        }
    }
    return texts;
}

// Where the values of a list option go; null for any other option.
std::vector<std::string>* ListTarget(std::string_view key, Options& options) {
    return key == "--in"                       ? &options.inputs
           : key == "--file-extensions-source" ? &options.sourceExtensions
           : key == "--file-extensions-header" ? &options.headerExtensions
           : key == "--file-extensions-inline" ? &options.inlineExtensions
           : key == "--include-dir"            ? &options.includeDirs
           : key == "--inline"                 ? &options.inlinePatterns
           : key == "--keep"                   ? &options.keepPatterns
           : key == "--define"                 ? &options.defines
                                               : nullptr;
}

// Fills the lists from the arguments, which give up their values. The parser keeps the first
// occurrence of a key; of a list read as written the last one counts.
void ReadLists(const Argl::Argloom& parser, std::vector<std::string>& arguments,
               const Argl::GroupedArguments& grouped, Options& options) {
    std::vector<std::string_view> parsedKeys;
    for (const Argl::ArgumentGroup& group : grouped.groups) {
        const std::string_view head = group.head;
        std::vector<std::string>* const target = ListTarget(head, options);
        if (target == nullptr) {
            continue;
        }
        const ValueRange range = ValuesOf(group);
        if (IsReadAsWritten(head)) {
            target->assign(std::make_move_iterator(arguments.begin() + range.first),
                           std::make_move_iterator(arguments.begin() + range.end));
        } else if (std::find(parsedKeys.begin(), parsedKeys.end(), head) == parsedKeys.end()) {
            parsedKeys.push_back(head);
            *target = ListTexts(parser[std::string(head)], arguments, range);
        }
    }
}

std::optional<Fatal> Parse(Argl::Argloom& parser, const std::vector<const char*>& argv) {
    parser.SetCrashOnFail(false);
    try {
        parser.Parse(static_cast<int>(argv.size()), argv.data());
    } catch (const Argl::ArgloomConstraintException& failure) {
        Fatal fatal = Fatal::Line(failure.FatalLine());
        fatal.status = failure.FatalStatus();
        return fatal;
    } catch (const std::runtime_error&) {
        // A number too large to convert.
        return Fatal::Line("Fail! Unable to parse parameter!");
    }
    return std::nullopt;
}

std::optional<Fatal> ReadOutputExtension(const Argl::Argloom& parser, const char* key,
                                         std::string& extension) {
    std::optional<std::string> given;
    if (std::optional<Fatal> fatal = ReadSingle(parser, key, given)) {
        return fatal;
    }
    if (!given) {
        return std::nullopt;
    }
    // "h" and ".h" mean the same; nothing at all names no extension.
    if (!given->empty() && given->front() == '.') {
        given->erase(0, 1);
    }
    if (given->empty()) {
        return OptionTable::NeedsValue(key);
    }
    extension = *given;
    return std::nullopt;
}

// What only makes sense once every option is read; found before anything is loaded.
std::optional<Fatal> CheckOutputs(const Options& options) {
    if (!options.outBase) {
        return std::nullopt;  // found after loading, as it always was
    }
    const std::string& base = *options.outBase;
    if (base.empty() || base.back() == '/') {
        return Fatal::Line("Fail! Option --out needs a file name: " + base);
    }
    const OutputNames names = options.Outputs();
    if (names.header == names.source) {
        return Fatal::Line(
            "Fail! Options --out-header-ext and --out-source-ext name the same file: " +
            names.source);
    }
    return std::nullopt;
}

// Compared as a view, so most arguments differ by their length alone.
constexpr std::string_view kColorKey = "--color";

constexpr std::pair<std::string_view, ColorChoice> kColorWords[] = {
    {"auto", ColorChoice::Auto},
    {"always", ColorChoice::Always},
    {"never", ColorChoice::Never},
};

std::optional<ColorChoice> ColorNamed(std::string_view word) {
    for (const auto& [name, choice] : kColorWords) {
        if (word == name) {
            return choice;
        }
    }
    return std::nullopt;
}

std::optional<Fatal> ReadColor(const Argl::Argloom& parser, ColorChoice& color) {
    std::optional<std::string> given;
    if (std::optional<Fatal> fatal = ReadSingle(parser, "--color", given)) {
        return fatal;
    }
    if (!given) {
        return std::nullopt;
    }
    const std::optional<ColorChoice> named = ColorNamed(*given);
    if (!named) {
        return Fatal::Line("Fail! Option --color takes auto, always or never: " + *given);
    }
    color = *named;
    return std::nullopt;
}

std::optional<Fatal> CheckDefines(const std::vector<std::string>& defines) {
    for (const std::string& define : defines) {
        if (define.empty() || define.front() == '=') {
            return Fatal::Line("Fail! Option --define needs a name: " + define);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Fatal> Cmdline::ReadOptions(std::vector<std::string> arguments, Options& options) {
    const Argl::GroupedArguments grouped = Argl::GroupArguments(arguments);
    Argl::Argloom parser;
    RegisterOptions(parser);
    if (std::optional<Fatal> fatal = Parse(parser, ParserArguments(arguments, grouped))) {
        return fatal;
    }

    // The values move out of the arguments; the views of the groups' heads stay valid.
    ReadLists(parser, arguments, grouped, options);
    if (parser.HasParam("--out")) {
        options.outBase.reset();
        if (HasText(parser, "--out")) {
            options.outBase = parser["--out"].GetString();
        }
    }

    // Found out now rather than after the merge, so a bad command line writes nothing.
    if (std::optional<Fatal> fatal = ReadSingle(parser, "--depfile", options.depFile)) {
        return fatal;
    }
    if (std::optional<Fatal> fatal = ReadSingle(parser, "--prepend", options.prependFile)) {
        return fatal;
    }
    if (std::optional<Fatal> fatal = ReadSingle(parser, "--graph", options.graphFile)) {
        return fatal;
    }
    if (std::optional<Fatal> fatal = ReadSingle(parser, "--compiler", options.compiler)) {
        return fatal;
    }
    std::optional<std::string> listFormat;
    if (std::optional<Fatal> fatal = ReadSingle(parser, "--list-format", listFormat)) {
        return fatal;
    }
    if (listFormat && *listFormat != "text" && *listFormat != "json") {
        return Fatal::Line("Fail! Option --list-format takes text or json: " + *listFormat);
    }
    options.listJson = listFormat == "json";
    if (std::optional<Fatal> fatal =
            ReadOutputExtension(parser, "--out-header-ext", options.outHeaderExtension)) {
        return fatal;
    }
    if (std::optional<Fatal> fatal =
            ReadOutputExtension(parser, "--out-source-ext", options.outSourceExtension)) {
        return fatal;
    }

    if (std::optional<Fatal> fatal = ReadColor(parser, options.color)) {
        return fatal;
    }

    options.writeIfChanged = parser.HasParam("--write-if-changed");
    options.lineDirectives = parser.HasParam("--line-directives");
    options.warnConditional = parser.HasParam("--warn-conditional");
    options.warnMoved = parser.HasParam("--warn-moved");
    options.listOnly = parser.HasParam("--list");
    options.quiet = parser.HasParam("--quiet");
    options.strict = parser.HasParam("--strict");
    options.exactIncludes = parser.HasParam("--exact-includes");
    options.angleIncludes = parser.HasParam("--angle-includes");
    options.isolate = parser.HasParam("--isolate");
    options.privateHeaders = parser.HasParam("--private-headers");
    options.suggest = parser.HasParam("--suggest");
    options.noCompile = parser.HasParam("--no-compile");
    for (const char* const key : {"--out-header", "--out-source"}) {
        if (parser.HasParam(key)) {
            options.givenWithoutEffect.emplace_back(key);
        }
    }

    if (std::optional<Fatal> fatal = CheckDefines(options.defines)) {
        return fatal;
    }
    return CheckOutputs(options);
}

ColorChoice Cmdline::ColorAsked(const std::vector<std::string>& arguments) {
    const auto color =
        std::find_if(arguments.begin(), arguments.end(),
                     [](const std::string& argument) { return argument == kColorKey; });
    if (color == arguments.end() || color + 1 == arguments.end()) {
        return ColorChoice::Auto;
    }
    return ColorNamed(color[1]).value_or(ColorChoice::Auto);
}

void Cmdline::RegisterOptions(Argl::Argloom& parser) {
    using Argl::ParamConstraint;

    // Short forms were expanded by the command-line check; the defaults live in Options.
    std::vector<ParamConstraint> constraints;
    for (const OptionRow& option : OptionTable::All()) {
        const std::string longName(option.longName);
        switch (option.kind) {
            case OptionKind::List:
                constraints.push_back(ParamConstraint::TypeSafety(longName, Argl::LIST, true));
                break;
            case OptionKind::Single:
                constraints.push_back(ParamConstraint::TypeSafety(longName, Argl::STRING, true));
                break;
            // A VOID constraint drops whatever values follow a flag, so only its presence
            // counts. --help and --version are answered before parsing (see Usage).
            case OptionKind::Flag:
                constraints.push_back(ParamConstraint::TypeSafety(longName, Argl::VOID, true));
                break;
        }
    }
    // A run without --in ends with the parser's own line and status.
    constraints.emplace_back("--in", true, Argl::LIST, std::vector<std::string>(), true);
    parser.RegisterConstraints(constraints);
}

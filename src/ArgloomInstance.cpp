#include "ArgloomInstance.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "OptionTable.h"

namespace {

// The statuses the parser has always ended the process with (15 and 14 to the shell).
constexpr int kTypeMismatchStatus = -1009;
constexpr int kMissingValueStatus = -1010;

std::vector<std::string> TextsOf(const Argl::Value& list) {
    std::vector<std::string> texts;
    texts.reserve(list.GetList().size());
    for (const Argl::Value* element : list.GetList()) {
        texts.push_back(element->GetString());
    }
    return texts;
}

// The values of an option in a checked argument list, where every option stands once under
// its long name: the arguments after it up to the next one that begins with "--".
std::vector<std::string> ValuesAsWritten(const std::vector<std::string>& arguments,
                                         std::string_view key) {
    std::vector<std::string> values;
    auto at = std::find(arguments.begin(), arguments.end(), key);
    if (at == arguments.end()) {
        return values;
    }
    for (++at; at != arguments.end() && at->compare(0, 2, "--") != 0; ++at) {
        values.push_back(*at);
    }
    return values;
}

// A single-value option given without its value parses as no value at all.
bool HasText(const Argl::Argloom& parser, const char* key) {
    return parser[key].GetDataType() == Argl::STRING;
}

// An optional single-value option: absent gives nothing; present without a value is a
// failure found before anything is loaded.
std::optional<Fatal> ReadSingle(const Argl::Argloom& parser, const char* key,
                                std::optional<std::string>& value) {
    if (!parser.HasParam(key)) {
        return std::nullopt;
    }
    if (!HasText(parser, key)) {
        return Fatal::Line(std::string("Fail! Option ") + key + " needs a value!");
    }
    value = parser[key].GetString();
    return std::nullopt;
}

std::optional<Fatal> Parse(Argl::Argloom& parser, const std::vector<std::string>& arguments) {
    std::vector<const char*> argv;
    argv.reserve(arguments.size() + 1);
    argv.push_back("twofold");
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    parser.SetCrashOnFail(false);
    try {
        parser.Parse(static_cast<int>(argv.size()), argv.data());
    } catch (const Argl::ArgloomConstraintTypeMissmatch& failure) {
        return Fatal::Raw("Fatal error: Command-line parameter value-type mismatch at \"" +
                              failure.What() + "\"!",
                          kTypeMismatchStatus);
    } catch (const Argl::ArgloomConstraintMissingValue& failure) {
        return Fatal::Raw(
            "Fatal error: Missing required command-line parameter \"" + failure.What() + "\"!",
            kMissingValueStatus);
    } catch (const std::runtime_error&) {
        // A number too large to convert.
        return Fatal::Line("Fail! Unable to parse parameter!");
    }
    return std::nullopt;
}

}  // namespace

std::optional<Fatal> Cmdline::ReadOptions(const std::vector<std::string>& arguments,
                                          Options& options) {
    Argl::Argloom parser;
    RegisterOptions(parser);
    if (std::optional<Fatal> fatal = Parse(parser, arguments)) {
        return fatal;
    }

    options.inputs = TextsOf(parser["--in"]);
    options.outBase.reset();
    if (HasText(parser, "--out")) {
        options.outBase = parser["--out"].GetString();
    }
    options.sourceExtensions = TextsOf(parser["--file-extensions-source"]);
    options.headerExtensions = TextsOf(parser["--file-extensions-header"]);
    // Folders, patterns and defines are texts: "007" stays "007".
    options.inlineExtensions = ValuesAsWritten(arguments, "--file-extensions-inline");
    options.includeDirs = ValuesAsWritten(arguments, "--include-dir");
    options.inlinePatterns = ValuesAsWritten(arguments, "--inline");
    options.keepPatterns = ValuesAsWritten(arguments, "--keep");
    options.defines = ValuesAsWritten(arguments, "--define");

    // Found out now rather than after the merge, so a bad command line writes nothing.
    if (std::optional<Fatal> fatal = ReadSingle(parser, "--depfile", options.depFile)) {
        return fatal;
    }
    if (std::optional<Fatal> fatal = ReadSingle(parser, "--prepend", options.prependFile)) {
        return fatal;
    }
    for (const auto& [key, extension] :
         {std::pair{"--out-header-ext", &options.outHeaderExtension},
          std::pair{"--out-source-ext", &options.outSourceExtension}}) {
        std::optional<std::string> given;
        if (std::optional<Fatal> fatal = ReadSingle(parser, key, given)) {
            return fatal;
        }
        if (given) {
            *extension = *given;
        }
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
    options.suggest = parser.HasParam("--suggest");
    return std::nullopt;
}

void Cmdline::RegisterOptions(Argl::Argloom& parser) {
    using Argl::ParamConstraint;

    std::vector<ParamConstraint> constraints;
    for (const OptionRow& option : OptionTable::All()) {
        const std::string longName(option.longName);
        if (!option.shortName.empty()) {
            parser.RegisterAbbreviation(std::string(option.shortName), longName);
        }
        switch (option.kind) {
            case OptionKind::List:
                constraints.emplace_back(longName, true, Argl::LIST, std::vector<std::string>(),
                                         false);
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
    // The options with a default or that must be given; these replace the plain rows above.
    constraints.insert(constraints.end(),
                       {
                           ParamConstraint("--in", true, Argl::LIST, {}, true),
                           ParamConstraint("--out", true, Argl::STRING, {"merged"}, true),
                           ParamConstraint("--file-extensions-source", true, Argl::LIST,
                                           {"cpp", "c", "c++", "cxx"}, true),
                           ParamConstraint("--file-extensions-header", true, Argl::LIST,
                                           {"hpp", "h", "h++", "hh", "hxx"}, true),
                       });
    parser.RegisterConstraints(constraints);
}

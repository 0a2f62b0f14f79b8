#include "ArgloomInstance.h"

#include <string>
#include <vector>

#include "OptionTable.h"

Argl::Argloom Cmdline::cmdline;

void Cmdline::InitArgloom(int argc, const char* const* argv) {
    RegisterOptions(cmdline);
    cmdline.Parse(argc, argv);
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

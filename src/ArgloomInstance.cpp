#include "ArgloomInstance.h"

Argl::Argloom Cmdline::cmdline;

void Cmdline::InitArgloom(int argc, const char* const* argv) {
    RegisterOptions(cmdline);
    cmdline.Parse(argc, argv);
}

void Cmdline::RegisterOptions(Argl::Argloom& parser) {
    using Argl::ParamConstraint;

    parser.RegisterAbbreviation("-i", "--in");
    parser.RegisterAbbreviation("-o", "--out");
    parser.RegisterAbbreviation("-oh", "--out-header");
    parser.RegisterAbbreviation("-os", "--out-source");
    parser.RegisterAbbreviation("-I", "--include-dir");
    parser.RegisterAbbreviation("-q", "--quiet");
    parser.RegisterAbbreviation("-h", "--help");

    parser.RegisterConstraints({
        ParamConstraint("--in", true, Argl::LIST, {}, true),
        ParamConstraint("--out", true, Argl::STRING, {"merged"}, true),
        ParamConstraint::TypeSafety("--out-header", Argl::STRING, true),
        ParamConstraint::TypeSafety("--out-source", Argl::STRING, true),
        ParamConstraint("--file-extensions-source", true, Argl::LIST, {"cpp", "c", "c++", "cxx"},
                        true),
        ParamConstraint("--file-extensions-header", true, Argl::LIST,
                        {"hpp", "h", "h++", "hh", "hxx"}, true),
        ParamConstraint("--include-dir", true, Argl::LIST, {}, false),
        ParamConstraint::TypeSafety("--depfile", Argl::STRING, true),
        // Flags: a VOID constraint drops whatever values follow them, so only their
        // presence counts.
        ParamConstraint::TypeSafety("--write-if-changed", Argl::VOID, true),
        ParamConstraint::TypeSafety("--line-directives", Argl::VOID, true),
        ParamConstraint::TypeSafety("--warn-conditional", Argl::VOID, true),
        ParamConstraint::TypeSafety("--list", Argl::VOID, true),
        ParamConstraint::TypeSafety("--quiet", Argl::VOID, true),
        // Answered before parsing (see Usage), so that they work without --in; registered
        // for the same typing as every other flag.
        ParamConstraint::TypeSafety("--help", Argl::VOID, true),
        ParamConstraint::TypeSafety("--version", Argl::VOID, true),
    });
}

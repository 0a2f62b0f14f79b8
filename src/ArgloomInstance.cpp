#include "ArgloomInstance.h"

Argl::Argloom Cmdline::cmdline;

void Cmdline::InitArgloom(int argc, const char* const* argv) {
    using Argl::ParamConstraint;

    cmdline.RegisterAbbreviation("-i", "--in");
    cmdline.RegisterAbbreviation("-o", "--out");
    cmdline.RegisterAbbreviation("-oh", "--out-header");
    cmdline.RegisterAbbreviation("-os", "--out-source");

    cmdline.RegisterConstraints({
        ParamConstraint("--in", true, Argl::LIST, {}, true),
        ParamConstraint("--out", true, Argl::STRING, {"merged"}, true),
        ParamConstraint::TypeSafety("--out-header", Argl::STRING, true),
        ParamConstraint::TypeSafety("--out-source", Argl::STRING, true),
        ParamConstraint("--file-extensions-source", true, Argl::LIST, {"cpp", "c", "c++", "cxx"},
                        true),
        ParamConstraint("--file-extensions-header", true, Argl::LIST,
                        {"hpp", "h", "h++", "hh", "hxx"}, true),
    });

    cmdline.Parse(argc, argv);
}

#pragma once

#include <string>
#include <vector>

#include "Argloom.h"

namespace ArglTest {

inline void ParseArgs(Argl::Argloom& parser, const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    parser.Parse(static_cast<int>(argv.size()), argv.data());
}

// The vector as a reader would type it, for failure traces.
inline std::string Quoted(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) {
        text += (text.empty() ? "" : " ") + ('"' + arg.substr(0, 40) + '"');
    }
    return "[" + text + "]";
}

}  // namespace ArglTest

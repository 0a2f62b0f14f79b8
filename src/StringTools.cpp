#include "StringTools.h"

#include "WaypathStringtools.h"

std::string StringTools::ToLower(const std::string& text) {
    return Waypath::Internal::Stringtools::ToLower(text);
}

std::string StringTools::CollapseSlashes(std::string_view text) {
    // Most texts hold no run at all; they are copied as they are.
    if (text.find("//") == std::string_view::npos) {
        return std::string(text);
    }
    std::string collapsed;
    collapsed.reserve(text.size());
    for (const char ch : text) {
        if (ch != '/' || collapsed.empty() || collapsed.back() != '/') {
            collapsed.push_back(ch);
        }
    }
    return collapsed;
}

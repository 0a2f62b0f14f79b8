#include "Listing.h"

#include <string>
#include <unordered_map>

#include "Console.h"
#include "FileDictionary.h"
#include "Merger.h"

namespace {

constexpr std::string_view kFirstLine = "#pragma once\n";
constexpr std::string_view kBannerOpen = "\n/*** ";
constexpr std::string_view kBannerClose = " ***/\n\n";

bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.compare(at, prefix.size(), prefix) == 0;
}

// Whether the header's whole block stands at that place of the text.
bool BlockAt(std::string_view text, std::size_t at, const std::string& pathText,
             const HeaderFile& header) {
    std::size_t next = at;
    for (const std::string_view part : {kBannerOpen, std::string_view(pathText), kBannerClose,
                                        std::string_view(header.content)}) {
        if (!StartsWith(text, next, part)) {
            return false;
        }
        next += part.size();
    }
    return true;
}

std::size_t BlockSize(const std::string& pathText, const HeaderFile& header) {
    return kBannerOpen.size() + pathText.size() + kBannerClose.size() + header.content.size();
}

}  // namespace

void Listing::Print() {
    const std::string headerText = Merger::CompileHeaderFile();
    const auto headers = HeaderOrder(headerText, *FileDictionary::GetAllHeaderFiles());
    if (!headers) {
        Console::FailAndExit("Fail! Unable to list the header order!");
    }

    Console::Result("Source files in load order:");
    for (const SourceFile* source : *FileDictionary::GetAllSourceFiles()) {
        Console::Result(source->path.ToString());
    }
    Console::Result("Header files in merge order:");
    for (const HeaderFile* header : *headers) {
        Console::Result(header->path.ToString());
    }
}

std::optional<std::vector<const HeaderFile*>> Listing::HeaderOrder(
    std::string_view headerText, const std::vector<HeaderFile*>& headers) {
    std::unordered_map<std::string, const HeaderFile*> remaining;
    for (const HeaderFile* header : headers) {
        remaining.emplace(header->path.ToString(), header);
    }
    if (!StartsWith(headerText, 0, kFirstLine)) {
        return std::nullopt;
    }

    std::vector<const HeaderFile*> order;
    std::size_t at = kFirstLine.size();
    while (at < headerText.size()) {
        // The banner names the header, unless a path holds the banner's own closing text;
        // then every remaining header is tried.
        auto found = remaining.end();
        const std::size_t pathStart = at + kBannerOpen.size();
        const std::size_t pathEnd = headerText.find(kBannerClose, pathStart);
        if (StartsWith(headerText, at, kBannerOpen) && pathEnd != std::string_view::npos) {
            found = remaining.find(std::string(headerText.substr(pathStart, pathEnd - pathStart)));
        }
        if (found == remaining.end() || !BlockAt(headerText, at, found->first, *found->second)) {
            found = remaining.begin();
            while (found != remaining.end() &&
                   !BlockAt(headerText, at, found->first, *found->second)) {
                ++found;
            }
            if (found == remaining.end()) {
                return std::nullopt;
            }
        }
        order.push_back(found->second);
        at += BlockSize(found->first, *found->second);
        remaining.erase(found);
    }
    if (!remaining.empty()) {
        return std::nullopt;
    }
    return order;
}

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class FileDictionary;
class HeaderFile;
class SourceFile;

// With --isolate: how the merged source keeps each source's own names to itself, as the
// separate translation units did. Each source's block is wrapped: before it, a #define per
// file-local name that another source defines too, renaming it to NAME__SUFFIX; after it, an
// #undef for each macro the source's own text left defined and for each renamed name. Each
// private header stands right before the first source that reaches it, so its macros reach no
// source merged before.
struct IsolationPlan {
    struct Rename {
        std::string_view name;
        std::string as;
    };
    struct SourcePart {
        const SourceFile* source = nullptr;
        // The private headers that this source is the first to reach, in header order: first
        // those later sources reach too, then those it alone reaches (the last `ownHeaders`),
        // which its renames cover, since their code is its own.
        std::vector<const HeaderFile*> headers;
        std::size_t ownHeaders = 0;
        std::vector<Rename> renames;
        std::vector<std::string_view> macros;
    };
    // Private headers that no source reaches stay right after the include of the merged header.
    std::vector<const HeaderFile*> unplaced;
    // Every source, in load order.
    std::vector<SourcePart> sources;

    // The private headers in the order the merged source holds them.
    std::vector<const HeaderFile*> HeaderOrder() const;
    // The "#define NAME NAME__SUFFIX" lines that open a source's part.
    static std::string Opening(const SourcePart& part);
    // The "#undef" lines that close it: its macros, then its renamed names.
    static std::string Closing(const SourcePart& part);
};

class Isolation {
public:
    // privatePart: the private headers in header order. Each source's code is lexed here, once,
    // and its facts let go at once: a large run holds no more than one source's tokens.
    static IsolationPlan Plan(const std::vector<const HeaderFile*>& privatePart,
                              const FileDictionary& files);
    // What each source's renamed names end with after "__": its file name without the last
    // extension, every byte that cannot stand in a name as "_"; a suffix that an earlier
    // source took already gets "_2", "_3" and so on.
    static std::vector<std::string> Suffixes(const std::vector<SourceFile*>& sources);
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FileText.h"
#include "LineScanner.h"
#include "Waypath.h"

// INLINE: a file whose text replaces each include line that names it; it is never merged as a
// block of its own.
enum FILE_TYPE : std::int32_t { UNDEFINED = 0, HEADER = 1, SOURCE = 2, INLINE = 3 };

// The record of one loaded file. FileDictionary owns every record; everything else holds
// plain pointers, so a record never moves once created.
class File {
public:
    // An inline file's text put in where an include line of it stood.
    struct Expansion {
        std::size_t keptOffset;
        const File* file;
    };

    // Built from the path it is loaded by; its directory is that path's parent.
    File(const Waypath::Path& loadPath, FILE_TYPE kind)
        : path(loadPath), directory(loadPath.Parent()), type(kind) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    // Records are deleted through File pointers whatever their kind.
    virtual ~File() = default;

    Waypath::Path path;
    // Where its quoted includes are looked for first.
    Waypath::Path directory;
    // The file's bytes as they are on disk; the scan says which runs of them are kept.
    FileText text;
    FILE_TYPE type = UNDEFINED;
    // What identifies the file (FileDictionary::IdentityOf its path), worked out once while
    // loading.
    std::string identity;
    // The records of the files it includes, in include order, the includes of the inline files
    // it expands among them: what the header order goes by.
    std::vector<const File*> includes;

    // What the scan found: every include line with its context, and where the runs of kept
    // lines start (for #line directives).
    ScanResult scan;
    // For each entry of scan.includes, the file it was followed to, or null.
    std::vector<const File*> includedFiles;
    // In kept-text order.
    std::vector<Expansion> expansions;

    // The kept text as one string (the merge writes it from the runs instead).
    std::string KeptText() const { return LineScanner::KeptText(text.View(), scan); }
};

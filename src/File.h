#pragma once

#include <cstdint>
#include <string>
#include <utility>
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
    // Built from the path it is loaded by; its directory is that path's parent.
    File(Waypath::Path loadPath, FILE_TYPE kind)
        : path(std::move(loadPath)), directory(path.Parent()), type(kind) {}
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
    // What the scan found, with the loader's decisions: every include line (what it names,
    // where it stands, what was done with it and the record it leads to) and the runs of kept
    // text.
    ScanResult scan;

    // The kept text as one string (the merge writes it from the runs instead).
    std::string KeptText() const { return LineScanner::KeptText(text.View(), scan); }

    // What the header order goes by, in include order, repeats included: the file each
    // followed include leads to, and what the inline files it expands lead to. An inline
    // file's include back of this very file (an implementation file that includes its own
    // header) is no dependency.
    template <typename Visit>
    void ForEachDependency(Visit&& visit) const {
        VisitDependencies(*this, visit);
    }

private:
    template <typename Visit>
    void VisitDependencies(const File& root, Visit& visit) const {
        for (const IncludeRecord& include : scan.includes) {
            if (include.file == nullptr) {
                continue;
            }
            if (include.action == IncludeAction::FOLLOWED &&
                (this == &root || include.file != &root)) {
                visit(include.file);
            } else if (include.action == IncludeAction::INLINED) {
                include.file->VisitDependencies(root, visit);
            }
        }
    }
};

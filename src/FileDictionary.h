#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "File.h"
#include "HeaderFile.h"
#include "IdentityIndex.h"
#include "InlineFile.h"
#include "SourceFile.h"
#include "TextBuffer.h"
#include "Waypath.h"

// Owns and lists the record of every file one run loaded, and finds a record by the path it
// names. A file is identified by its absolute lexical path (a relative path below the working
// directory), so "a.h", "./a.h" and the same file reached through a search folder are one
// record; the file system is never asked whether two paths name one file (links and letter
// case make different files). It reads files but never parses them.
class FileDictionary {
public:
    // Relative paths are taken to lie below this folder (empty: identities are the paths'
    // text forms as they are).
    explicit FileDictionary(std::string workingDirectory = std::string());
    FileDictionary(FileDictionary&&) = default;
    FileDictionary& operator=(FileDictionary&&) = default;

    // The text that identifies the file a path names: its absolute lexical form, written
    // relative to the working directory when it lies below it (so "a.h", "./a.h" and
    // "CWD/a.h" give "a.h").
    std::string IdentityOf(const Waypath::Path& path) const;
    // Turns the text form of a path, absolute or not, into that identity in place: the
    // loader finds the record an include leads to from the joined text alone.
    void MakeIdentity(std::string& text, bool absolute) const;
    // Whether MakeIdentity leaves the text form as it is: a relative path below the working
    // directory, the common case.
    bool IsOwnIdentity(std::string_view text, bool absolute) const;
    // The same for a path, without its text form.
    bool IsOwnIdentity(const Waypath::Path& path) const;
    // The path's text form: its identity when that is it (most files), else made in `scratch`.
    const std::string& TextFormOf(const Waypath::Path& path, const std::string& identity,
                                  std::string& scratch) const;
    // The same path in absolute lexical form.
    std::string AbsoluteFormOf(const Waypath::Path& path) const;

    // Creates the record of a file that is not loaded yet and reads its text. When reading
    // fails the record stays, empty, and `error` tells why.
    struct Read {
        File* file = nullptr;
        FileReader::Result result = FileReader::Result::OK;
        int error = 0;
    };
    // `identity` is IdentityOf(path), worked out by the caller, which looked the file up by it.
    Read ReadFile(Waypath::Path path, std::string identity, FILE_TYPE type);
    // Lets go of a source's or a header's text once its block is written out, with what the
    // scan says about the text's bytes (the kept runs, the names the include lines give); the
    // next source or header is read into its buffer. (Inline texts are kept for the blocks
    // they are expanded into, so they never take it.)
    void ReleaseText(File& file);
    // Reads a released text once more, for an analysis after loading that needs it (the
    // warning on moved include lines). The scan is not made again: the block is written.
    void ReadTextAgain(File& file);

    bool IsFileAlreadyLoaded(const Waypath::Path& path) const;
    // The record with this identity, or null.
    File* FindIdentity(std::string_view identity) const { return filesByPath_.Find(identity); }

    // In load order.
    const std::vector<std::unique_ptr<File>>& GetAllFiles() const { return files_; }
    const std::vector<HeaderFile*>& GetAllHeaderFiles() const { return headerFiles_; }
    const std::vector<SourceFile*>& GetAllSourceFiles() const { return sourceFiles_; }

    // Deletes every record at once (the destructor does the same).
    void Free();

private:
    std::string workingDirectory_;
    std::vector<std::unique_ptr<File>> files_;
    std::vector<HeaderFile*> headerFiles_;
    std::vector<SourceFile*> sourceFiles_;
    // Index of the records by identity, so that looking a path up does not scan every record.
    IdentityIndex filesByPath_;
    // The buffer of the last released text, empty when there is none. (Keeping more of them,
    // one for each file of an input, was measured no faster: the allocator hands the freed
    // ones out again as well.)
    TextBuffer spareText_;
};

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Fatal.h"
#include "File.h"
#include "HeaderFile.h"
#include "IdentityIndex.h"
#include "InlineFile.h"
#include "SourceFile.h"
#include "Waypath.h"

// Creates, owns and lists the record of every loaded file. A file is identified by its
// absolute lexical path (a relative path below the working directory), so "a.h", "./a.h" and
// the same file reached through a search folder are one record; the file system is never
// asked whether two paths name one file (links and letter case make different files).
class FileDictionary {
public:
    // Forgets every record and takes the working directory that relative paths are below.
    static void BeginRun();
    // The text that identifies the file a path names: its absolute lexical form, written
    // relative to the working directory when it lies below it (so "a.h", "./a.h" and
    // "CWD/a.h" give "a.h").
    static std::string IdentityOf(const Waypath::Path& path);

    // Loads one file that is not loaded yet: classifies it by extension, creates its record,
    // reads its text and parses it, which loads what it includes, depth first.
    // An extension in neither set comes back as the failure that ends the run.
    static std::optional<Fatal> ReadFile(const Waypath::Path& path);
    static bool IsFileAlreadyLoaded(const Waypath::Path& path);

    // The first half of ReadFile: creates the record and reads its text, but does not parse
    // it. `loaded` is null when the file could not be opened or read (its empty record stays).
    // An inline file is not classified by its extension.
    static std::optional<Fatal> LoadRecord(const Waypath::Path& path, File*& loaded,
                                           bool asInline = false);
    // The same for a path whose identity the caller has worked out already.
    static std::optional<Fatal> LoadRecord(const Waypath::Path& path, std::string identity,
                                           File*& loaded, bool asInline);
    // The record of the file this path names, or null.
    static File* FindFile(const Waypath::Path& path);
    static File* FindIdentity(const std::string& identity);
    // How many files of this run could not be opened or read.
    static std::size_t UnreadableFiles();
    // Their records, in load order, each with the errno of the failure.
    static const std::vector<std::pair<const File*, int>>& UnreadableRecords();

    static const std::vector<std::unique_ptr<File>>* GetAllFiles();
    static const std::vector<HeaderFile*>* GetAllHeaderFiles();
    static const std::vector<SourceFile*>* GetAllSourceFiles();

    // Deletes every record; called once at the end of the run.
    static void Free();

    static std::vector<std::unique_ptr<File>> files;
    static std::vector<HeaderFile*> headerFiles;
    static std::vector<SourceFile*> sourceFiles;
    // Index of `files` by identity, so that looking a path up does not scan every record.
    static IdentityIndex filesByPath;

private:
    static std::string workingDirectory;
    static std::size_t unreadableFiles;
    static std::vector<std::pair<const File*, int>> unreadableRecords;
};

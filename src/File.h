#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Waypath.h"

enum FILE_TYPE : std::int32_t { UNDEFINED = 0, HEADER = 1, SOURCE = 2 };

// The record of one loaded file. FileDictionary owns every record; everything else holds
// plain pointers, so a record never moves once created.
class File {
public:
    // Built from the path it is loaded by; its directory is that path's parent.
    File(const Waypath::Path& loadPath, FILE_TYPE kind)
        : path(loadPath), directory(loadPath.Parent()), type(kind) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    // Records are deleted through File pointers whatever their kind.
    virtual ~File() = default;

    Waypath::Path path;
    Waypath::Path directory;
    std::string rawContent;
    std::string content;
    std::vector<Waypath::Path> includes;
    FILE_TYPE type = UNDEFINED;
};

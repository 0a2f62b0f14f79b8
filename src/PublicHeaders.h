#pragma once

#include <string>
#include <unordered_set>
#include <vector>

class File;
class FileDictionary;

// With --private-headers, which headers make the merged header: those named with --in and
// every header they reach. The rest, reached only through sources, go into the merged source,
// so a library's internal macros and helpers stay out of the header its users include.
class PublicHeaders {
public:
    // The headers among the roots and every header their include entries reach, through
    // headers only (an inline file's includes count as its includer's).
    static std::unordered_set<const File*> Reach(const std::vector<const File*>& roots);
    // The records of the run's --in files, in the order given.
    static std::vector<const File*> InputRecords(const std::vector<std::string>& inputs,
                                                 const FileDictionary& files);
};

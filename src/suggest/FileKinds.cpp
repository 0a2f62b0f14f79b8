#include "suggest/FileKinds.h"

#include <sys/stat.h>

bool FileKinds::Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

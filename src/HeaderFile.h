#pragma once

#include "File.h"

class HeaderFile : public File {
public:
    explicit HeaderFile(const Waypath::Path& loadPath) : File(loadPath, HEADER) {}
};

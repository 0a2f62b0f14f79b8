#pragma once

#include "File.h"

class InlineFile : public File {
public:
    explicit InlineFile(const Waypath::Path& loadPath) : File(loadPath, INLINE) {}
};

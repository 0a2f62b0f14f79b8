#pragma once

#include "File.h"

class SourceFile : public File {
public:
    explicit SourceFile(const Waypath::Path& loadPath) : File(loadPath, SOURCE) {}
};

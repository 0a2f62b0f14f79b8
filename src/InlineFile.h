/*
 * A File record of the inline kind, built from its load path.
 */
#pragma once

#include <utility>

#include "File.h"

class InlineFile : public File {
public:
    explicit InlineFile(Waypath::Path loadPath) : File(std::move(loadPath), INLINE) {}
};

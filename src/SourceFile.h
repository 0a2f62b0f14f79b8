/*
 * The record type of a loaded file of the SOURCE kind.
 */
#pragma once

#include <utility>

#include "File.h"

class SourceFile : public File {
public:
    explicit SourceFile(Waypath::Path loadPath) : File(std::move(loadPath), SOURCE) {}
};

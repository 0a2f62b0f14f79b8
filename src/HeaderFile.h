/*
 * A file record whose kind is set to header when it is made.
 */
#pragma once

#include <utility>

#include "File.h"

class HeaderFile : public File {
public:
    explicit HeaderFile(Waypath::Path loadPath) : File(std::move(loadPath), HEADER) {}
};

#pragma once

#include <optional>
#include <string>

#include "Fatal.h"
#include "LoadReport.h"

// With --list --list-format json: the listing as one JSON document on standard output, for
// tools. Paths and names are escaped as JsonText writes them.
class JsonListing {
public:
    // Headers without an order end the run with their failure, as the plain listing does.
    static std::optional<Fatal> Print(const LoadReport& report);
    static std::string Document(const LoadReport& report);
};

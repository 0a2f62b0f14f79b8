#pragma once

#include <string_view>

#include "LineScanner.h"

// Settles a scan once the loader has decided every include line: the lines that stay go back
// into the kept runs, every include gets its offset in the kept text, and the line points of
// #line directives are worked out when asked for.
class KeptLayout {
public:
    static void Settle(std::string_view text, ScanResult& scan, bool linePoints);
};

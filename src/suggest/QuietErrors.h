#pragma once

#include <iostream>
#include <sstream>
#include <string>

// Standard error set aside while a trial runs: its failure lines are the trial's, not the
// user's.
class QuietErrors {
public:
    QuietErrors() : saved_(std::cerr.rdbuf(sink_.rdbuf())) {}
    ~QuietErrors() { std::cerr.rdbuf(saved_); }
    // What was written to standard error meanwhile.
    std::string Text() const { return sink_.str(); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    std::ostringstream sink_;
    std::streambuf* saved_;
};

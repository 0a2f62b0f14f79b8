#pragma once

#include <cstddef>
#include <string_view>

#include "LineText.h"

// A file's include guard (#ifndef X, #define X, ..., #endif with nothing but comments
// after it), followed directive by directive.
class IncludeGuard {
public:
    bool Inside() const { return state_ == State::INSIDE; }
    // The guard was whole: opened, defined, closed and followed by nothing but comments.
    bool Holds() const { return state_ == State::CLOSED; }
    bool IsGuardDefine() const { return justDefined_; }

    // A directive the preprocessor sees; `depth` counts the open conditionals before it.
    void Directive(std::string_view name, std::string_view line, std::size_t nameEnd,
                   std::size_t depth) {
        justDefined_ = false;
        switch (state_) {
            case State::BEFORE: {
                if (name != "ifndef") {
                    state_ = State::NONE;
                    return;
                }
                macro_ = MacroAfter(line, nameEnd);
                state_ = macro_.empty() ? State::NONE : State::OPENED;
                return;
            }
            case State::OPENED:
                state_ = name == "define" && MacroAfter(line, nameEnd) == macro_ ? State::INSIDE
                                                                                 : State::NONE;
                justDefined_ = state_ == State::INSIDE;
                return;
            case State::INSIDE:
                // depth 1 is the guard's own #ifndef.
                if (depth == 1 && name == "endif") {
                    state_ = State::CLOSED;
                } else if (depth == 1 && (name == "else" || name == "elif")) {
                    state_ = State::NONE;
                }
                return;
            case State::CLOSED:
                state_ = State::NONE;
                return;
            case State::NONE:
                return;
        }
    }

    bool WatchesCode() const { return state_ != State::INSIDE && state_ != State::NONE; }

    // Code outside the guard means the guard is no guard.
    void Code() {
        if (state_ != State::INSIDE) {
            state_ = State::NONE;
        }
    }

private:
    enum class State { BEFORE, OPENED, INSIDE, CLOSED, NONE };

    static std::string_view MacroAfter(std::string_view line, std::size_t at) {
        const std::size_t start = LineText::SkipBlanks(line, at);
        return line.substr(start, LineText::SkipIdentifier(line, start) - start);
    }

    State state_ = State::BEFORE;
    std::string_view macro_;  // in the scanned text, which stays as it is
    bool justDefined_ = false;
};

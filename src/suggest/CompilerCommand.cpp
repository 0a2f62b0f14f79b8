/*
 * Builds and runs the compiler command that checks a merged answer. The command is chosen from
 * --compiler, then from $CC or $CXX, then from a default name, and its text is split into words
 * the way a shell would split simple quoting. Its -D macros are read back from those words. Run
 * forks and executes the words directly and collects standard output and error through one pipe.
 */
#include "suggest/CompilerCommand.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

// Scans one character at a time, with `quote` holding the open quote character and `inWord`
// marking that a word has begun. `inWord` lets an empty quoted word ('' or "") still count as a
// word. For example, gcc -DX="a b" gives the words gcc and -DX=a b. Inside quotes a backslash is
// kept as it is, and a backslash as the last character is kept literally.
std::vector<std::string> CompilerCommand::Split(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = '\0';
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char ch = text[at];
        if (quote != '\0') {
            if (ch == quote) {
                quote = '\0';
            } else {
                word += ch;
            }
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
            inWord = true;
        } else if (ch == '\\' && at + 1 < text.size()) {
            word += text[++at];
            inWord = true;
        } else if (ch == ' ' || ch == '\t' || ch == '\n') {
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
        } else {
            word += ch;
            inWord = true;
        }
    }
    // A quote left open makes the whole text invalid, not just its last word.
    if (quote != '\0') {
        return {};
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

// Only the extension "c" selects $CC. An environment variable set to the empty string is treated
// as unset.
std::vector<std::string> CompilerCommand::Chosen(const Options& options) {
    if (options.compiler) {
        return Split(*options.compiler);
    }
    const bool cPair = options.outSourceExtension == "c";
    const char* fromEnvironment = std::getenv(cPair ? "CC" : "CXX");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return Split(fromEnvironment);
    }
    return {cPair ? "cc" : "c++"};
}

// Starts at 1 so that the program name is never read as a define. The text after '=' is dropped:
// -DNAME=1 and -D NAME both give NAME. A trailing lone -D and -D=1 leave an empty name and are
// skipped.
std::vector<std::string> CompilerCommand::Defines(const std::vector<std::string>& command) {
    std::vector<std::string> names;
    for (std::size_t at = 1; at < command.size(); ++at) {
        std::string define;
        if (command[at] == "-D" && at + 1 < command.size()) {
            define = command[++at];
        } else if (command[at].size() > 2 && command[at].compare(0, 2, "-D") == 0) {
            define = command[at].substr(2);
        }
        define = define.substr(0, define.find('='));
        if (!define.empty()) {
            names.push_back(define);
        }
    }
    return names;
}

// A name with a slash is checked as a path and never searched on PATH. An empty PATH entry means
// the current folder: "/usr/bin:" tries /usr/bin, then ./program, and then stops, because `start`
// passes the end of the text.
bool CompilerCommand::Found(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return ::access(program.c_str(), X_OK) == 0;
    }
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        const std::string folder = end == start ? "." : folders.substr(start, end - start);
        if (::access((folder + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// The Outcome stays failed with empty output when there are no arguments or when pipe or fork
// fails.
CompilerCommand::Outcome CompilerCommand::Run(const std::vector<std::string>& arguments) {
    Outcome outcome;
    int pipeEnds[2];
    if (arguments.empty() || ::pipe(pipeEnds) != 0) {
        return outcome;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const std::string cannotRun = arguments.front() + ": error: cannot run the compiler\n";
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execvp(argv[0], argv.data());
        // Only async-signal-safe calls here: the text was made before the fork.
        const ssize_t written = ::write(STDERR_FILENO, cannotRun.data(), cannotRun.size());
        ::_exit(written < 0 ? 126 : 127);
    }
    ::close(pipeEnds[1]);
    // The parent closes its write end before reading, so read sees end of file once the child and
    // its descendants have closed theirs.
    if (child < 0) {
        ::close(pipeEnds[0]);
        return outcome;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0) {
            outcome.output.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Exit status 0 is success. A signal or the 127/126 exit after a failed execvp counts as
    // failure, and the child's message is already in the output.
    outcome.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

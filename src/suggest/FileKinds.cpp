/*
 * Answers questions about files for the suggestions: whether a path is a file, whether an include
 * name is a standard or POSIX header, and whether a line stands in a conditional block. OptionalAt
 * reads and scans the file on disk in exact mode. InConditionalBlock works from directives already
 * collected in CodeFacts. Both leave out the include guard, and InConditionalBlock can also leave
 * out an "#ifndef MACRO" block.
 */
#include "suggest/FileKinds.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "CodeFacts.h"
#include "LineScanner.h"

bool FileKinds::Exists(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a file counts as one and a folder never does.
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool FileKinds::IsStandardHeader(std::string_view name) {
    // Each name between blanks.
    constexpr std::string_view kHeaders =
        // C
        " assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h"
        " locale.h math.h setjmp.h signal.h stdalign.h stdarg.h stdatomic.h stdbool.h stddef.h"
        " stdint.h stdio.h stdlib.h stdnoreturn.h string.h tgmath.h threads.h time.h uchar.h"
        " wchar.h wctype.h"
        // POSIX
        " aio.h arpa/inet.h dirent.h dlfcn.h fcntl.h fnmatch.h glob.h grp.h iconv.h langinfo.h"
        " libgen.h netdb.h netinet/in.h netinet/tcp.h poll.h pthread.h pwd.h regex.h sched.h"
        " semaphore.h spawn.h strings.h sys/ioctl.h sys/mman.h sys/resource.h sys/select.h"
        " sys/socket.h sys/stat.h sys/time.h sys/times.h sys/types.h sys/uio.h sys/un.h"
        " sys/utsname.h sys/wait.h syslog.h termios.h unistd.h utime.h wordexp.h"
        // C++
        " algorithm any array atomic bitset cassert cctype cerrno cfloat charconv chrono"
        " cinttypes climits clocale cmath complex condition_variable csetjmp csignal cstdarg"
        " cstddef cstdint cstdio cstdlib cstring ctime cwchar cwctype deque exception filesystem"
        " forward_list fstream functional initializer_list iomanip ios iosfwd iostream istream"
        " iterator limits list locale map memory mutex new numeric optional ostream queue random"
        " ratio regex set sstream stack stdexcept streambuf string string_view system_error"
        " thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility"
        " valarray variant vector ";
    // A name with a blank could match across two list entries, such as "stdio.h stdlib.h", so it
    // is refused. "vector" is looked up as " vector " and found, while "sys/types" is not.
    if (name.empty() || name.find(' ') != std::string_view::npos) {
        return false;
    }
    std::string blanked = " ";
    blanked.append(name).push_back(' ');
    return kHeaders.find(blanked) != std::string_view::npos;
}

bool FileKinds::OptionalAt(const std::string& path, std::size_t line) {
    // A file that cannot be read gives empty text and no includes, so the answer is false.
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ScanOptions exact;
    exact.mode = IncludeMode::EXACT;
    const ScanResult scan = LineScanner::Scan(text, exact);
    return std::any_of(scan.includes.begin(), scan.includes.end(),
                       [line](const IncludeRecord& include) {
                           const IncludeContext& context = include.context;
                           // A line whose only enclosing conditional is the include guard, at
                           // depth 1 inside the guard, is not optional. A further #if inside the
                           // guard makes it optional.
                           return include.rawLine == line && context.inConditional &&
                                  !(context.inIncludeGuard && context.conditionalDepth == 1);
                       });
}

bool FileKinds::InConditionalBlock(const CodeFacts& facts, std::size_t line,
                                   std::string_view macro) {
    // Per open block: whether it chooses (not the guard, not "#ifndef MACRO").
    std::vector<bool> open;
    // When the file has a guard define, the first #if, #ifdef or #ifndef is taken to be its guard.
    bool guard = facts.GuardDefineLine() != 0;
    for (const CodeDirective& directive : facts.Directives()) {
        // Directives are assumed to be in line order. Only those before `line` decide which blocks
        // are open there.
        if (directive.line >= line) {
            break;
        }
        const std::string_view name = directive.name;
        if (name == "if" || name == "ifdef" || name == "ifndef") {
            const std::vector<std::string_view> words = CodeFacts::IdentifiersIn(directive.rest);
            // A block does not choose when it is the guard, when it is #ifndef MACRO, or when it
            // is "#if !defined(MACRO)", where the identifiers are exactly defined and MACRO and a
            // '!' appears.
            const bool onlyOnce =
                guard ||
                (!macro.empty() &&
                 ((name == "ifndef" && words.size() == 1 && words.front() == macro) ||
                  (name == "if" && words.size() == 2 && words.front() == "defined" &&
                   words.back() == macro && directive.rest.find('!') != std::string_view::npos)));
            guard = false;
            open.push_back(!onlyOnce);
        } else if ((name == "else" || name == "elif") && !open.empty()) {
            // An #else or #elif makes even a guard or #ifndef MACRO block choose, since that
            // branch is not the default one.
            open.back() = true;
        } else if (name == "endif" && !open.empty()) {
            open.pop_back();
        }
    }
    // One choosing block anywhere in the nesting is enough to return true.
    return std::find(open.begin(), open.end(), true) != open.end();
}

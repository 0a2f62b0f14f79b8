#include "suggest/FileKinds.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "LineScanner.h"

bool FileKinds::Exists(const std::string& path) {
    struct stat info {};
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
    if (name.empty() || name.find(' ') != std::string_view::npos) {
        return false;
    }
    std::string blanked = " ";
    blanked.append(name).push_back(' ');
    return kHeaders.find(blanked) != std::string_view::npos;
}

bool FileKinds::OptionalAt(const std::string& path, std::size_t line) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ScanOptions exact;
    exact.mode = IncludeMode::EXACT;
    const ScanResult scan = LineScanner::Scan(text, exact);
    return std::any_of(scan.includes.begin(), scan.includes.end(),
                       [line](const IncludeRecord& include) {
                           const IncludeContext& context = include.context;
                           return include.rawLine == line && context.inConditional &&
                                  !(context.inIncludeGuard && context.conditionalDepth == 1);
                       });
}

/*
 * Keeps up to four temporaries' names in fixed static buffers with a flag per slot, so the
 * fatal-signal handler can unlink them without allocating. Create takes a free slot and installs
 * the handlers for the first temporary. RenameOnto and Remove free the slot and restore the
 * earlier handlers when the last one goes. Each change to the names, flags and count runs with the
 * handled signals blocked.
 */
#include "TempFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::array<int, 5> kFatalSignals = {SIGHUP, SIGINT, SIGPIPE, SIGTERM, SIGXFSZ};
// The pair's two temporaries exist together, the dependency file's after them; room to spare.
constexpr int kSlots = 4;

char names[kSlots][PATH_MAX];
volatile std::sig_atomic_t used[kSlots];
int usedCount = 0;
// The actions in force before InstallHandlers; RestoreHandlers puts them back once no slot is
// used.
std::array<struct sigaction, kFatalSignals.size()> previous;

void RemoveAllAndDie(int signal) {
    for (int slot = 0; slot < kSlots; ++slot) {
        if (used[slot] != 0) {
            ::unlink(names[slot]);
        }
    }
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(signal, &defaultAction, nullptr);
    // Blocked while this handler runs, so it arrives, with its default action, on return.
    ::raise(signal);
}

void InstallHandlers() {
    struct sigaction action {};
    action.sa_handler = RemoveAllAndDie;
    sigemptyset(&action.sa_mask);
    // The handler runs with all five signals blocked, so a second signal cannot cut into the
    // unlinking loop.
    for (const int signal : kFatalSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    for (std::size_t index = 0; index < kFatalSignals.size(); ++index) {
        ::sigaction(kFatalSignals[index], nullptr, &previous[index]);
        // A signal the process ignores keeps SIG_IGN; restoring later writes that same action
        // back.
        if (previous[index].sa_handler != SIG_IGN) {
            ::sigaction(kFatalSignals[index], &action, nullptr);
        }
    }
}

void RestoreHandlers() {
    for (std::size_t index = 0; index < kFatalSignals.size(); ++index) {
        ::sigaction(kFatalSignals[index], &previous[index], nullptr);
    }
}

// Holds the handled signals back while a name and its file change together, so a handler
// never sees a file without its name or a name without its file.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kFatalSignals) {
            sigaddset(&held, signal);
        }
        ::sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

void Forget(TempFiles::Slot slot) {
    used[slot] = 0;
    if (--usedCount == 0) {
        RestoreHandlers();
    }
}

}  // namespace

int TempFiles::Create(std::string& pathTemplate, Slot& slot) {
    if (pathTemplate.size() >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const SignalsHeld held;
    // A zero flag marks a free slot. With all four slots used, find returns the end, the slot
    // equals kSlots, and errno becomes EMFILE.
    const auto freeSlot = std::find(std::begin(used), std::end(used), 0);
    slot = static_cast<Slot>(freeSlot - std::begin(used));
    if (slot == kSlots) {
        errno = EMFILE;
        return -1;
    }
    const int fd = ::mkostemp(pathTemplate.data(), O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    // mkostemp filled in the template in place. The copy takes its terminating NUL too, which fits
    // because the size was checked to be below PATH_MAX.
    std::memcpy(names[slot], pathTemplate.c_str(), pathTemplate.size() + 1);
    if (usedCount++ == 0) {
        InstallHandlers();
    }
    // The flag is set only after the name is stored, so the handler never unlinks a slot's stale
    // name.
    used[slot] = 1;
    return fd;
}

int TempFiles::RenameOnto(Slot slot, const std::string& target) {
    const SignalsHeld held;
    if (::rename(names[slot], target.c_str()) != 0) {
        // On failure the slot stays used, so a later Remove or a signal still unlinks the
        // temporary.
        return errno;
    }
    Forget(slot);
    return 0;
}

void TempFiles::Remove(Slot slot) {
    const SignalsHeld held;
    ::unlink(names[slot]);
    Forget(slot);
}

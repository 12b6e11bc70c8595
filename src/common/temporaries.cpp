#include "common/files.h"
#include "common/files_parts.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The temporaries of the replacements in progress, for the handlers that
// remove them when the process ends early. Plain buffers: a signal handler
// may only read them.
constexpr int k_most_pending = 4; // replacements open at one time (orbisky's four outputs)
char pending_temporary[k_most_pending][PATH_MAX + 32];

bool any_pending()
{
    for (const char* name : pending_temporary) {
        if (name[0] != '\0') {
            return true;
        }
    }
    return false;
}

void remove_pending_temporaries()
{
    for (char* name : pending_temporary) {
        if (name[0] != '\0') {
            unlink(name);
            name[0] = '\0';
        }
    }
}

// A signal that ends the process: remove the temporaries, then end the
// process as the signal would have.
void end_on_signal(int signal_number)
{
    for (const char* name : pending_temporary) {
        if (name[0] != '\0') {
            unlink(name);
        }
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// Every signal whose default action ends the process (SIGKILL and SIGSTOP
// cannot be caught). A signal the process was started with ignored, as
// nohup does for SIGHUP, stays ignored.
void catch_ending_signals()
{
    const int ending[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
                          SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,   SIGTERM, SIGXCPU, SIGXFSZ,
                          SIGVTALRM, SIGPROF, SIGIO, SIGSYS,
#ifdef SIGPWR
                          SIGPWR,
#endif
#ifdef SIGSTKFLT
                          SIGSTKFLT,
#endif
    };
    struct sigaction action {};
    action.sa_handler = end_on_signal;
    sigemptyset(&action.sa_mask);
    auto catch_signal = [&action](int s) {
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
            sigaction(s, &action, nullptr);
        }
    };
    for (int s : ending) {
        catch_signal(s);
    }
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) {
        catch_signal(s);
    }
}

// While the temporary is written, a closed pipe on standard output (a
// message at a pause) and a file-size limit make a write fail instead of
// ending the process, so that the failure is reported and the old file kept.
struct sigaction pipe_before {};
struct sigaction size_before {};

void ignore_write_signals()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &pipe_before);
    sigaction(SIGXFSZ, &ignore, &size_before);
}

void restore_write_signals()
{
    sigaction(SIGPIPE, &pipe_before, nullptr);
    sigaction(SIGXFSZ, &size_before, nullptr);
}

// The handlers, once, before the first temporary is made.
void install_guards()
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        std::atexit(remove_pending_temporaries);
        catch_ending_signals();
    }
}

} // namespace

// Make a temporary from the pattern and register it in a free slot, with
// every signal held meanwhile: one that came between the file's making and
// its registration would leave it behind. -1 with errno when it cannot be
// made, or EMFILE when every slot is taken.
int make_guarded_temporary(std::string* pattern, int* slot)
{
    install_guards();
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    *slot = -1;
    for (int i = 0; i < k_most_pending && *slot < 0; ++i) {
        *slot = pending_temporary[i][0] == '\0' ? i : -1;
    }
    int fd = -1;
    if (*slot < 0) {
        errno = EMFILE;
    } else if ((fd = mkstemp(pattern->data())) >= 0) {
        if (!any_pending()) {
            ignore_write_signals();
        }
        std::snprintf(pending_temporary[*slot], sizeof pending_temporary[*slot], "%s", pattern->c_str());
    }
    const int saved = errno;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = saved;
    return fd;
}

void release_pending_temporary(int slot)
{
    if (slot >= 0 && pending_temporary[slot][0] != '\0') {
        pending_temporary[slot][0] = '\0';
        if (!any_pending()) {
            restore_write_signals();
        }
    }
}

bool holds_pending_temporary(int slot, const std::string& path)
{
    return slot >= 0 && slot < k_most_pending && path == pending_temporary[slot];
}

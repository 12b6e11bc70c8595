// The signals that ask a refresh to end, and the flag its handlers set.
#include <csignal>

#include "refresh/refresh.h"
#include "refresh/refresh_parts.h"

namespace {

// The signal that asks the run to end (0 while none came): the one value
// the handlers share with the run.
volatile std::sig_atomic_t refresh_stop_signal = 0;

void on_signal(int signal_number)
{
    if (refresh_stop_signal == 0) {
        refresh_stop_signal = signal_number;
    }
}

} // namespace

void take_stop_signals()
{
    refresh_stop_signal = 0;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF}) {
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
            sigaction(s, &action, nullptr);
        }
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

const volatile std::sig_atomic_t* stop_signal()
{
    return &refresh_stop_signal;
}

void check_stop()
{
    if (refresh_stop_signal != 0) {
        throw Stopped{refresh_stop_signal};
    }
}

/*
 * Spawns a program for an event with its output on a pipe, and follows it without blocking. start
 * fills the event's Run slot; step drains the pipe, sends the signals that are due and reaps the
 * program, which frees the slot for the next start. add_fds and next_deadline tell the caller when
 * step has work. The destructor just closes pipes, so programs still running are ended and reaped
 * by end_all and kill_all before it.
 */
#include "track/pass_programs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/input_text.h"

extern char** environ;

namespace {

const char* const k_event_word[2] = {"AOS", "LOS"};

std::string program_word(int e)
{
    return std::string("the ") + k_event_word[e] + " program";
}

} // namespace

PassPrograms::PassPrograms(std::string at_aos, std::string at_los) : path_{std::move(at_aos), std::move(at_los)} {}

PassPrograms::~PassPrograms()
{
    for (Run& r : run_) {
        if (r.out >= 0) {
            ::close(r.out);
        }
    }
}

void PassPrograms::start(Event e, const std::vector<std::string>& environment, double mono, std::vector<std::string>* log)
{
    if (path_[e].empty()) {
        return;
    }
    Run& r = run_[e];
    // The slot keeps its pid until step reaps the program, so one that has exited but is not yet
    // reaped counts as running.
    if (r.pid > 0) {
        log->push_back(program_word(e) + " from before still runs: not started again");
        return;
    }
    int ends[2];
    // O_NONBLOCK here would cover the write end too, and the program's own writes could fail with
    // EAGAIN; the read end gets it after the spawn.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        log->push_back(program_word(e) + " cannot be started: " + std::strerror(errno));
        return;
    }
    // Its own process group, the signals as a new process has them (the
    // tracker holds TERM, INT and HUP and ignores PIPE), no input, its
    // output to the log.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 makes a new group whose id is the program's pid, so kill(-pid) reaches its children
    // too.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec unless it is reset by name.
    for (const int s : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD}) {
        sigaddset(&defaults, s);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> entries;
    for (char** v = environ; *v != nullptr; ++v) {
        entries.emplace_back(*v);
    }
    entries.insert(entries.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    // envp points into the strings of entries, so entries must be complete before this loop and
    // outlive the spawn.
    for (std::string& entry : entries) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string path = path_[e];
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    const int status = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, envp.data());
    // The write end is closed here as well: while the tracker held it, read would never see end of
    // file.
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (status != 0) {
        ::close(ends[0]);
        log->push_back(program_word(e) + " cannot be started: " + std::strerror(status));
        return;
    }
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    r = Run{};
    r.pid = pid;
    r.out = ends[0];
    // An AOS program has no time limit until end sets one. A LOS program started at 1000 gets TERM
    // from the first step at or after 1060, and KILL 5 s after that step.
    if (e == los) {
        r.term_at = mono + k_los_program_seconds;
    }
}

void PassPrograms::end(Event e, double mono)
{
    Run& r = run_[e];
    // A deadline already earlier is kept; the signal itself is sent by step.
    if (r.pid > 0 && r.term_at > mono) {
        r.term_at = mono;
    }
}

void PassPrograms::line(Event e, const std::string& text, std::vector<std::string>* log)
{
    Run& r = run_[e];
    // A run of 25 lines logs 20 and leaves held at 5, which step reports once the program is
    // reaped.
    if (r.lines < k_program_lines) {
        log->push_back(program_word(e) + ": " + masked_text(text.substr(0, k_program_line_bytes)));
        ++r.lines;
    } else {
        ++r.held;
    }
}

void PassPrograms::read_output(Event e, std::vector<std::string>* log)
{
    Run& r = run_[e];
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::read(r.out, buffer, sizeof buffer);
        if (n <= 0) {
            // EAGAIN or EINTR keeps the pipe open and the unfinished line in partial for the next
            // call; end of file or another error logs that line as it stands and closes the pipe.
            if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                if (!r.partial.empty()) {
                    line(e, r.partial, log);
                    r.partial.clear();
                }
                ::close(r.out);
                r.out = -1;
            }
            return;
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n') {
                line(e, r.partial, log);
                r.partial.clear();
            } else if (r.partial.size() < k_program_line_bytes) {
                // Bytes past the limit are dropped up to the newline: a 300-byte line keeps its
                // first 256.
                r.partial += buffer[i];
            }
        }
    }
}

void PassPrograms::step(double mono, std::vector<std::string>* log)
{
    for (int e = 0; e < 2; ++e) {
        Run& r = run_[e];
        if (r.out >= 0) {
            read_output(static_cast<Event>(e), log);
        }
        if (r.pid <= 0) {
            continue;
        }
        // 1e300 stands for no deadline, and setting it back after a signal keeps the next step
        // from sending it again.
        if (mono >= r.kill_at) {
            kill(-r.pid, SIGKILL);
            r.kill_at = 1e300;
        } else if (mono >= r.term_at) {
            kill(-r.pid, SIGTERM);
            r.term_at = 1e300;
            r.kill_at = mono + k_kill_after_seconds;
        }
        int status = 0;
        if (waitpid(r.pid, &status, WNOHANG) != r.pid) {
            continue;
        }
        // Output written between the read above and the exit is still in the pipe.
        if (r.out >= 0) {
            read_output(static_cast<Event>(e), log);
        }
        if (r.held > 0) {
            log->push_back(program_word(e) + ": " + std::to_string(r.held) + " more lines not logged");
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            log->push_back(program_word(e) + " ended with status " + std::to_string(WEXITSTATUS(status)));
        } else if (WIFSIGNALED(status)) {
            log->push_back(program_word(e) + " was ended by signal " + std::to_string(WTERMSIG(status)));
        }
        if (r.out >= 0) {
            ::close(r.out);
        }
        // Run has no destructor to close its pipe, so that is done before the slot is cleared.
        r = Run{};
    }
}

void PassPrograms::add_fds(std::vector<pollfd>* fds) const
{
    for (const Run& r : run_) {
        if (r.out >= 0) {
            fds->push_back({r.out, POLLIN, 0});
        }
    }
}

double PassPrograms::next_deadline() const
{
    double next = 1e300;
    for (const Run& r : run_) {
        if (r.pid > 0) {
            next = std::min({next, r.term_at, r.kill_at}); // its end comes as SIGCHLD
        }
    }
    return next;
}

void PassPrograms::end_all()
{
    for (Run& r : run_) {
        if (r.pid > 0) {
            kill(-r.pid, SIGTERM);
        }
    }
}

void PassPrograms::kill_all()
{
    for (Run& r : run_) {
        // A program that has already ended is reaped by this test; for another, KILL cannot be
        // caught, so the blocking waitpid can follow. The pids stay in run_, so no call that
        // signals them may come after.
        if (r.pid > 0 && waitpid(r.pid, nullptr, WNOHANG) != r.pid) {
            kill(-r.pid, SIGKILL);
            waitpid(r.pid, nullptr, 0);
        }
    }
}

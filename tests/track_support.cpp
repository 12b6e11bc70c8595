/*
 * Runs the tracker and the daemons it talks to as real processes, and gives tests the means to
 * question and measure them. A test builds a station directory, starts a Daemon, which returns
 * from its constructor once its port answers or the wait runs out, and passes the port to
 * run_tracker in the arguments. The tracker runs under a shell whose marked output lines are
 * parsed back into a TrackRun. The Daemon object owns its child process, which ends with it.
 */
#include "track_support.h"

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// The loopback's address at a port (0: any).
sockaddr_in loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    return a;
}

} // namespace

// Binding to port 0 lets the kernel choose, and getsockname reads the choice back. The socket is
// closed before returning so that a daemon can bind the number; nothing reserves it in between.
int free_port()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    close(fd);
    return ntohs(a.sin_port);
}

namespace {

// One connection, one command. The reply has no known length, so it counts as complete after 300
// ms of silence or when the peer closes. A refused connection, a short send and silence all give
// an empty string, which ask_daemon takes as the sign to try again.
std::string ask_once(int port, const std::string& command)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    std::string reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        const std::string line = command + "\n";
        // Without MSG_NOSIGNAL, a peer that has already closed would raise SIGPIPE and end the
        // whole test process.
        if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size())) {
            pollfd p{fd, POLLIN, 0};
            char buffer[256];
            // The first byte may be slow in coming on a busy machine.
            while (poll(&p, 1, reply.empty() ? 3000 : 300) > 0) {
                const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                reply.append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    close(fd);
    return reply;
}

} // namespace

// Hamlib's daemons may close a connection that follows another closely
// without an answer: asked again.
std::string ask_daemon(int port, const std::string& command)
{
    std::string reply;
    for (int i = 0; i < 5 && reply.empty(); ++i) {
        if (i > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        reply = ask_once(port, command);
    }
    return reply;
}

namespace {

// The probe is a real connection, closed without a word, so a daemon sees it as a client that came
// and went.
bool accepts(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = loopback(port);
    const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

// Wait up to 5 s for a daemon just started to listen on port.
void wait_until_listening(int port)
{
    // Running out of tries is not reported: a daemon that never started shows up only when the
    // test uses its port.
    for (int i = 0; i < 100 && !accepts(port); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace

bool port_is_free(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = loopback(port);
    const bool free = bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return free;
}

Daemon::Daemon(const char* program, const char* listen, int fixed_port)
{
    if (fixed_port != 0) {
        port = fixed_port;
    }
    pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stderr);
        const std::string p = std::to_string(port);
        execlp(program, program, "-m", "1", "-T", listen, "-t", p.c_str(), static_cast<char*>(nullptr));
        // Reached only if execlp failed. The child is a copy of the test process, so _exit is used
        // to skip its exit handlers and the flushing of its copied output buffers.
        _exit(127);
    }
    wait_until_listening(port);
}

Daemon::Daemon(const std::string& standin_mode, const std::string& log)
{
    pid = fork();
    if (pid == 0) {
        const std::string script = std::string(ORBIMOND_SOURCE_DIR) + "/tests/daemon_standin.py";
        const std::string p = std::to_string(port);
        execlp("python3", "python3", script.c_str(), standin_mode.c_str(), p.c_str(), log.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    wait_until_listening(port);
}

// SIGKILL can't be caught, so the wait that follows doesn't depend on the daemon's cooperation;
// waitpid reaps the child so that no zombie stays behind.
Daemon::~Daemon()
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string track_station()
{
    const std::string dir = make_scratch_dir();
    write_text_file(dir + "/qthbbs", "HOME\n48.1 -11.6 520 2018 UTC0 schedule.txt\n");
    write_text_file(dir + "/frequencies", "ISS down=437.8\nSO-50 down=436.795 up=145.85 offset=-1.2\n");
    // EXPECT and not ASSERT, since ASSERT returns without a value and doesn't compile in a
    // function that returns a string.
    EXPECT_EQ(run_shell_in(dir, "\"$TLE2KEPC\" -o kepc.dat '" + data_path("amateur-2018.tle") +
                                    "' ISS SO-50 AO-73 2>/dev/null")
                  .status,
              0);
    return dir;
}

std::string clock_from_file(const std::string& path)
{
    // With the cache off, libfaketime reads the file anew at each call, so a test can shift the
    // clock while the program runs. The monotonic clock stays real.
    return fake_clock("FAKETIME_TIMESTAMP_FILE='" + path + "' FAKETIME_NO_CACHE=1 DONT_FAKE_MONOTONIC=1", "");
}

// The tracker runs in the background while meanwhile runs in the foreground, where it may call
// ticks to sample the processor time used (user plus system). Peak memory is read before TERM,
// because the /proc entry goes with the process. The log is kept beside dir, so a listing of dir
// doesn't show it, and is printed last, behind a marker, so that its lines are never parsed as
// results.
TrackRun run_tracker(const std::string& dir, const std::string& prefix, const std::string& arguments,
                     const std::string& meanwhile)
{
    const std::string script =
        prefix + "'" ORBITRACK_EXE "' " + arguments + " 2>../track-log-$$ & pid=$!; "
        "ticks() { echo \"ticks $(awk '{print $14 + $15}' /proc/$pid/stat)\"; }; " +
        meanwhile + "; echo \"resident $(awk '/VmHWM/ {print $2}' /proc/$pid/status)\"; "
        "t0=$(date +%s%N); kill -TERM $pid; wait $pid; s=$?; t1=$(date +%s%N); "
        "echo \"status $s\"; echo \"ended $(( (t1 - t0) / 1000000 ))\"; echo '--log--'; cat ../track-log-$$; "
        "rm -f ../track-log-$$";
    const ProcessResult run = run_shell_in(dir, script);
    TrackRun r;
    const std::size_t log_at = run.output.find("--log--\n");
    // 8 is the length of the marker with its newline. Without a marker the whole output serves as
    // the log, and is still parsed below.
    r.log = log_at == std::string::npos ? run.output : run.output.substr(log_at + 8);
    std::istringstream lines(run.output.substr(0, log_at));
    for (std::string line; std::getline(lines, line);) {
        long value = 0;
        if (std::sscanf(line.c_str(), "ticks %ld", &value) == 1) {
            r.ticks.push_back(value);
        } else if (std::sscanf(line.c_str(), "resident %ld", &value) == 1) {
            r.resident_kb = value;
        } else if (std::sscanf(line.c_str(), "status %ld", &value) == 1) {
            r.status = static_cast<int>(value);
        } else if (std::sscanf(line.c_str(), "ended %ld", &value) == 1) {
            r.ended_ms = value;
        } else {
            // A line needs its number to count as a result: "status 0" sets the status, while
            // "status read" fails the %ld and stays in the output.
            r.output += line + "\n";
        }
    }
    return r;
}

// Overlapping matches count, as the search resumes one character on: "aa" is found twice in "aaa".
int occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

std::string plan_at(const std::string& dir, const std::string& moment, const std::string& arguments)
{
    return run_shell_in(dir, clock_at(moment) + "'" ORBITRACK_EXE "' --plan " + arguments + " 2>&1").output;
}

// Compares directions and not numbers, so azimuths 10 and 370 agree, and azimuth 0 at elevation
// 100 is 0 degrees from azimuth 180 at elevation 80.
double angle_between(double az1, double el1, double az2, double el2)
{
    const auto unit = [](double az, double el, double v[3]) {
        const double a = az * M_PI / 180.0;
        const double e = el * M_PI / 180.0; // past 90 the vector turns over the zenith by itself
        v[0] = std::cos(e) * std::sin(a);
        v[1] = std::cos(e) * std::cos(a);
        v[2] = std::sin(e);
    };
    double u[3];
    double v[3];
    unit(az1, el1, u);
    unit(az2, el2, v);
    // Rounding can take the product of two equal vectors just past 1, where acos gives NaN; hence
    // the clamp.
    return std::acos(std::clamp(u[0] * v[0] + u[1] * v[1] + u[2] * v[2], -1.0, 1.0)) * 180.0 / M_PI;
}

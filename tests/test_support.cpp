/*
 * Runs the built programs through the shell and gathers what they print and leave on disk. Each
 * run function builds one command line and hands it to run_command, which collects output and exit
 * status. Directory names go between single quotes there, so they must hold none themselves.
 * Service instead forks a server and talks to it through files in its scratch directory. The clock
 * functions run nothing: they return text to put before a command.
 */
#include "test_support.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "run/run.h"
#include "station/station.h"
#include "timescale/timescale.h"

StationState place_station(double lat, double lon, double height_m, double year)
{
    StationState station{};
    station.station_lat = lat;
    station.station_lon = lon;
    station.station_height = height_m;
    station.base_year = year;
    station.base_year_written = 1900.0 + year;
    station.station_tz = "UTC0";
    return setup_station(station);
}

std::string make_scratch_dir()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/orbimond-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so pattern is the finished path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch directory");
    }
    return pattern;
}

void write_text_file(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string read_text_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool file_exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

void set_standard_input(const std::string& text)
{
    // Made on the first call and reused: a later call overwrites the same file, and reopening
    // starts at its beginning, so unread input from before is dropped.
    static const std::string path = make_scratch_dir() + "/stdin.txt";
    write_text_file(path, text);
    if (std::freopen(path.c_str(), "r", stdin) == nullptr) {
        throw std::runtime_error("cannot reopen standard input");
    }
}

std::string rest_of_standard_input()
{
    std::string rest;
    // An int, so that EOF stays distinct from a byte of value 255.
    int c;
    while ((c = std::getchar()) != EOF) {
        rest += static_cast<char>(c);
    }
    return rest;
}

namespace {

ProcessResult run_command(const std::string& command)
{
    ProcessResult result;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char chunk[4096];
    std::size_t got;
    // Read to end of file before pclose, so a child with much output never blocks on a full pipe.
    // A background process that keeps standard output open delays the end.
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        result.output.append(chunk, got);
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

ProcessResult run_program_in(const std::string& dir, const std::string& arguments)
{
    return run_command("cd '" + dir + "' && '" + std::string(ORBIMOND_EXE) + "' " + arguments + " </dev/null");
}

ProcessResult run_converter_in(const std::string& dir, const std::string& arguments, const std::string& input)
{
    // Kept outside dir, so the error file does not show up in a listing of dir.
    const std::string errors = make_scratch_dir() + "/errors";
    ProcessResult result = run_command("cd '" + dir + "' && '" + std::string(TLE2KEPC_EXE) + "' " + arguments + " <'" +
                                       input + "' 2>'" + errors + "'");
    result.errors = read_text_file(errors);
    return result;
}

ProcessResult run_shell_in(const std::string& dir, const std::string& command)
{
    // The braces make 2>&1 cover the whole of command, not just its last part.
    const std::string script = "ORBIMOND='" + std::string(ORBIMOND_EXE) + "'; TLE2KEPC='" + std::string(TLE2KEPC_EXE) +
                               "'; cd '" + dir + "' && { " + command + "; } 2>&1";
    std::string quoted;
    for (char c : script) {
        // Closes the quoted string, adds an escaped quote and opens it again: cd 'a' becomes cd
        // '\''a'\'' inside the outer quotes.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return run_command("sh -c '" + quoted + "'");
}

std::string directory_listing(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                names.push_back(entry->d_name);
            }
        }
        closedir(d);
    }
    // readdir promises no order; sorted names let two listings be compared as text.
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string& name : names) {
        const std::string path = dir + "/" + name;
        struct stat st {};
        // lstat, not stat, so a link is listed as a link rather than as its target.
        lstat(path.c_str(), &st);
        listing += name;
        if (S_ISLNK(st.st_mode)) {
            char target[4096] = {};
            const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
            listing += " -> " + std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0);
        } else if (S_ISREG(st.st_mode)) {
            listing += " = " + read_text_file(path);
        } else {
            listing += S_ISDIR(st.st_mode) ? " (directory)" : " (special)";
        }
        listing += "\n";
    }
    return listing;
}

std::string data_path(const std::string& name)
{
    return std::string(ORBIMOND_DATA_DIR) + "/" + name;
}

Service::Service(const std::string& sets)
{
    pid = fork();
    if (pid == 0) {
        execl("/usr/bin/python3", "python3", ORBIMOND_SOURCE_DIR "/tests/refresh_server.py", dir.c_str(), sets.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit leaves the stdio buffers copied from the parent
        // unflushed.
        _exit(127);
    }
    // The port file signals that the server is up; the wait ends after 200 x 25 ms, about 5 s.
    for (int i = 0; i < 200 && !file_exists(dir + "/port"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    base = "http://127.0.0.1:" + read_text_file(dir + "/port");
}

Service::~Service()
{
    kill(pid, SIGKILL);
    // Reaps the killed child so that it does not stay a zombie.
    waitpid(pid, nullptr, 0);
}

std::string Service::requests() const
{
    return file_exists(dir + "/requests") ? read_text_file(dir + "/requests") : "";
}

std::string fake_clock(const std::string& settings, const std::string& shims)
{
    // The shell expands this when the command runs. ASAN_OPTIONS already set to a=1 becomes
    // a=1:verify_asan_link_order=0; unset, it adds no leading colon.
    return "LD_PRELOAD=\"" + shims + " $(ls /usr/lib/*/faketime/libfaketime.so.1 | head -n 1)\" " + settings +
           " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" ";
}

std::string held_clock(const std::string& moment, const std::string& shims)
{
    return fake_clock("FAKETIME='" + moment + "'", shims);
}

std::string clock_at(const std::string& moment, const std::string& shims)
{
    // The @ makes libfaketime run on from moment; without it, as in held_clock, time stands still.
    return fake_clock("FAKETIME='@" + moment + "'", shims);
}

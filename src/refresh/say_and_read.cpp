// What the refresh's steps say and read of the station directory.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <string>

#include "common/constants.h"
#include "common/files.h"
#include "common/input_text.h"
#include "common/program_messages.h"
#include "refresh/refresh_parts.h"

void say(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", k_program, masked_text(message).c_str());
}

[[noreturn]] void configuration_error(const std::string& message)
{
    throw Refusal{k_status_configuration, message};
}

// The station directory as a whole path (the current one, after -C).
std::string current_directory()
{
    // Where getcwd fails, as for a path longer than the buffer, "." still names the same
    // directory.
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string(".");
}

bool exists(const std::string& path)
{
    // lstat does not follow a link, so a link whose target is gone still exists here. Any failure
    // of lstat reads as not existing, also one for lack of permission on the way.
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// "2026-12-31 03:17 UTC".
std::string utc_text(std::time_t t)
{
    std::tm fields{};
    gmtime_r(&t, &fields);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &fields);
    return text;
}

std::string file_text(const std::string& path)
{
    std::string text;
    std::string problem;
    FileIdentity identity;
    // The outcome, the reason and the identity stay here; a caller sees only the text.
    read_regular_file(path, k_element_set_file_limit, &text, &problem, &identity);
    return text;
}

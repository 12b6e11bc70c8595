/*
 * Carries refusals as exceptions and prints a program's messages on standard error. usage_error
 * and refuse throw a Refusal, whose status answer_refusal returns; message text passes through
 * masked_text just before it is printed.
 */
#include "common/program_messages.h"

#include <getopt.h>

#include <cstdio>

#include "common/input_text.h"

void usage_error(const std::string& message)
{
    throw Refusal{2, message};
}

void refuse(const std::string& message)
{
    throw Refusal{1, message};
}

std::string option_as_written(int argc, char** argv)
{
    // A short option leaves its character in optopt. For a long one optind has already moved past
    // the argument, so it is argv[optind - 1].
    if (optopt > 0 && optopt < 256) {
        return std::string("-") + static_cast<char>(optopt);
    }
    return optind > 0 && optind <= argc ? argv[optind - 1] : "";
}

void program_warning(const char* program, const std::string& message)
{
    std::fprintf(stderr, "%s: warning: %s\n", program, masked_text(message).c_str());
}

void program_warnings(const char* program, const std::vector<std::string>& messages)
{
    for (const std::string& message : messages) {
        program_warning(program, message);
    }
}

int answer_refusal(const char* program, const Refusal& refusal)
{
    std::fprintf(stderr, "%s: %s%s%s%s\n", program, masked_text(refusal.message).c_str(),
                 refusal.status == 2 ? "; see " : "", refusal.status == 2 ? program : "",
                 refusal.status == 2 ? " --help" : "");
    return refusal.status;
}

#include "common/program_messages.h"

#include <cstdio>
#include <cstdlib>

#include "common/input_text.h"

void program_warning(const char* program, const std::string& message)
{
    std::fprintf(stderr, "%s: warning: %s\n", program, masked_text(message).c_str());
}

void program_failure(const char* program, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", program, masked_text(message).c_str());
    std::exit(1);
}

void usage_failure(const char* program, const std::string& message)
{
    std::fprintf(stderr, "%s: %s; see %s --help\n", program, masked_text(message).c_str(), program);
    std::exit(2);
}

/*
 * Words for messages that refuse a file, by its kind or its size.
 */
#include "common/files.h"
#include "common/files_parts.h"

#include <sys/stat.h>

#include <string>

const char* kind_of(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO or pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    // A regular file would also end here, so test S_ISREG before calling.
    return "not a plain file";
}

std::string not_regular(mode_t mode)
{
    return std::string("not a regular file (") + kind_of(mode) + ")";
}

std::string size_text(std::size_t bytes)
{
    // Only exact multiples are shortened, so nothing is rounded: 1572864 stays "1572864 bytes",
    // while 0 gives "0 MiB".
    return bytes % (1024 * 1024) == 0 ? std::to_string(bytes / (1024 * 1024)) + " MiB"
                                      : std::to_string(bytes) + " bytes";
}

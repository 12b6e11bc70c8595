/*
 * Reads the two optional files, treating a missing one as normal and an unreadable one as a
 * problem that ends the reading.
 */
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "common/constants.h"
#include "common/station_files.h"
#include "station_dir/station_dir.h"

namespace {

// A name with no file behind it; one that cannot be looked at is tried
// and said.
bool absent(const char* name)
{
    struct stat st {};
    // lstat does not follow links, so a link to a missing target counts as present and its failed
    // read is reported. An error other than ENOENT, such as a denied search, also goes on to the
    // read.
    return lstat(name, &st) != 0 && errno == ENOENT;
}

} // namespace

OptionalFiles read_optional_files(std::string* problem)
{
    OptionalFiles files;
    problem->clear();
    if (!absent(frequencies_file_name)) {
        *problem = read_directory_file(frequencies_file_name, k_optional_file_limit, &files.frequencies,
                                       &files.frequencies_identity);
        if (!problem->empty()) {
            return files;
        }
        // Set after the read succeeds, so an empty file still counts as had.
        files.has_frequencies = true;
    }
    if (!absent(horizon_file_name)) {
        std::string text;
        FileIdentity identity;
        *problem = read_directory_file(horizon_file_name, k_optional_file_limit, &text, &identity);
        if (!problem->empty()) {
            return files;
        }
        files.horizon_problems = read_horizon(text, &files.mask);
    }
    return files;
}

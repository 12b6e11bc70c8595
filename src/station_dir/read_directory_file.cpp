/*
 * Reads one file and turns every outcome but a complete read into a message with the quoted name.
 */
#include <string>

#include "common/files.h"
#include "station_dir/station_dir.h"

std::string read_directory_file(const char* name, std::size_t limit, std::string* text, FileIdentity* identity)
{
    std::string problem;
    if (read_regular_file(name, limit, text, &problem, identity) != FileRead::read) {
        return "cannot read \"" + std::string(name) + "\": " + problem;
    }
    return "";
}

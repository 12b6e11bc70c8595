/*
 * Words reader problems as messages for the user, keeping their order; one overload takes a plain
 * list, the other joins a directory's two lists.
 */
#include <string>
#include <vector>

#include "station_dir/station_dir.h"

std::vector<std::string> lines_left_out(const std::vector<std::string>& problems)
{
    std::vector<std::string> said;
    for (const std::string& problem : problems) {
        said.push_back(problem + "; the line is left out");
    }
    return said;
}

std::vector<std::string> lines_left_out(const StationDirectory& directory)
{
    // This call picks the list overload, so the suffix is added once per problem.
    std::vector<std::string> said = lines_left_out(directory.frequency_problems);
    for (const std::string& line : lines_left_out(directory.horizon_problems)) {
        said.push_back(line);
    }
    return said;
}

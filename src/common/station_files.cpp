/*
 * Guards the station's own files: one check tells whether an output path lands on any of them, the
 * other whether a refresh's journal still lies beside the outputs. Both look at the file system at
 * the moment of the call and change nothing. The refusal rests on the directory search and throws
 * on its first find, so it has to run before the first write.
 */
#include "common/station_files.h"

#include <sys/stat.h>

#include <algorithm>

#include "common/files.h"
#include "common/program_messages.h"

std::string station_file_under(const std::string& path, const std::string& schedule)
{
    std::vector<std::string> names = {station_file_name,     element_file_name,     frequencies_file_name,
                                      horizon_file_name,
                                      satellites_file_name,  url_file_name,         sky_options_file_name,
                                      kept_download_name,    refused_download_name, refresh_lock_name,
                                      refresh_state_name,    refresh_hold_name,     refresh_journal_name};
    if (!schedule.empty()) {
        names.push_back(schedule);
    }
    const FileIdentity target = identity_of(path);
    for (const std::string& name : names) {
        // Comparing paths as well as identities lets a name match even where no file exists yet.
        if (same_path(path, name) || same_file(target, identity_of(name))) {
            // A schedule that bears a fixed name, say "horizon", matches at the fixed entry but is
            // still reported as the schedule.
            return name == schedule ? "the schedule " + schedule : name;
        }
    }
    return "";
}

std::vector<std::string> directories_with_a_journal(const std::vector<std::string>& paths)
{
    std::vector<std::string> directories = {"."};
    for (const std::string& path : paths) {
        // "-" stands for standard output, which has no directory to search.
        if (path != "-") {
            directories.push_back(directory_of(path));
        }
    }
    std::vector<std::string> found;
    for (const std::string& dir : directories) {
        struct stat st {};
        const std::string journal = dir + "/" + refresh_journal_name;
        // lstat looks at the entry itself, so a journal that is a dangling link still counts.
        if (lstat(journal.c_str(), &st) == 0 &&
            std::none_of(found.begin(), found.end(), [&](const std::string& d) { return same_path(d, dir); })) {
            found.push_back(dir);
        }
    }
    return found;
}

void refuse_during_a_refresh(const std::vector<std::string>& paths)
{
    const std::vector<std::string> found = directories_with_a_journal(paths);
    if (!found.empty()) {
        throw Refusal{1, "a refresh has not yet put all its files in place in \"" + found.front() + "\" (its journal " +
                             refresh_journal_name + " is there); run orbimond-refresh there to finish it, then "
                             "run again; nothing written"};
    }
}

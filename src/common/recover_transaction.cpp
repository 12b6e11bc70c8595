/*
 * Finishes or clears away what an interrupted run left in a directory. A journal that can be read
 * is handed to roll_forward first; then the temporaries named in the staging list are unlinked.
 * The result is "completed" after a journal, "removed" if only temporaries went, and empty when
 * nothing was done or a step failed.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "common/constants.h"
#include "common/files.h"
#include "common/station_files.h"
#include "common/transaction.h"
#include "common/transaction_parts.h"

namespace {

// The records of a file of NUL-ended names, or none when it cannot be read.
std::vector<std::string> names_in(const std::string& text)
{
    std::vector<std::string> names;
    std::size_t at = 0;
    // Only names closed by a NUL count, so a last record cut short is left out.
    for (std::size_t end; (end = text.find('\0', at)) != std::string::npos; at = end + 1) {
        names.push_back(text.substr(at, end - at));
    }
    return names;
}

bool exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// A small file of the directory's, read whole; false when there is none.
bool read_record(const std::string& path, std::string* text)
{
    std::string problem;
    FileIdentity identity;
    return read_regular_file(path, k_journal_limit, text, &problem, &identity) == FileRead::read;
}

} // namespace

std::string recover_transaction(const std::string& directory, std::string* problem)
{
    std::string done;
    std::string text;
    const std::string journal = directory + "/" + refresh_journal_name;
    if (read_record(journal, &text)) {
        const std::string header = journal_header;
        std::vector<StagedFile> files;
        if (text.rfind(header, 0) == 0) {
            const std::vector<std::string> names = names_in(text.substr(header.size()));
            // Names come in pairs, swapped here into StagedFile's order; a last name without its
            // partner is ignored.
            for (std::size_t i = 0; i + 1 < names.size(); i += 2) {
                files.push_back({names[i + 1], names[i]});
            }
        }
        // A failure returns before the cleanup below, which could unlink temporaries the journal
        // still names.
        if (!roll_forward(directory, files, problem)) {
            return "";
        }
        done = "completed";
    } else if (exists(journal)) {
        *problem = "cannot read the journal \"" + journal + "\": " + system_reason();
        return "";
    }
    // A run that ended before its journal: its temporaries go.
    const std::string list = directory + "/" + staging_list_name;
    if (read_record(list, &text)) {
        for (const std::string& name : names_in(text)) {
            // The prefix test keeps names without it from being unlinked, and done stays
            // "completed" if a journal was handled.
            if (name.find(temporary_prefix) != std::string::npos && unlink(name.c_str()) == 0 && done.empty()) {
                done = "removed";
            }
        }
        unlink((directory + "/" + journal_temporary_name).c_str());
        // The list goes last, so that a cleanup stopped earlier can be repeated from it.
        unlink(list.c_str());
        sync_directory(directory);
    }
    return done;
}

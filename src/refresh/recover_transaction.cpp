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
#include "refresh/transaction.h"
#include "refresh/transaction_parts.h"

namespace {

// The NUL-ended names of a list's text; a last name without its NUL is
// left out.
std::vector<std::string> names_in(const std::string& text)
{
    std::vector<std::string> names;
    std::size_t at = 0;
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

// A small file of the directory's, read whole: read, none, or why it
// cannot be (a FIFO, a directory, too large: named as such).
enum class Record { read, none, unreadable };

Record read_record(const std::string& path, std::string* text, std::string* problem)
{
    if (!exists(path)) {
        return Record::none;
    }
    FileIdentity identity;
    return read_regular_file(path, k_journal_limit, text, problem, &identity) == FileRead::read ? Record::read
                                                                                                 : Record::unreadable;
}

// Whether path names a file of directory itself: a bare name after it,
// and its directory the station's (through any link).
bool of_directory(const std::string& path, const std::string& directory)
{
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return !name.empty() && name != "." && name != ".." && same_path(directory_of(path), directory);
}

// Whether path is one of the transaction's own temporaries in directory.
bool temporary_of(const std::string& path, const std::string& directory)
{
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefix = temporary_prefix;
    if (name == journal_temporary_name) {
        return of_directory(path, directory);
    }
    if (name.size() != prefix.size() + 10 || name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return of_directory(path, directory);
}

std::string refused(const std::string& path, const std::string& why)
{
    return "\"" + path + "\" " + why + "; nothing was renamed or removed: look at it, and remove it when the files "
           "it names are as they should be";
}

} // namespace

Recovery recover_transaction(const std::string& directory, std::string* problem)
{
    Recovery done = Recovery::nothing;
    std::string text;
    std::string why;
    const std::string journal = directory + "/" + refresh_journal_name;
    const std::string list = directory + "/" + staging_list_name;
    // Nothing is done unless both read and name only the station's own
    // files: a journal or a list forged or broken is said and left.
    std::string list_text;
    const Record listed = read_record(list, &list_text, &why);
    if (listed == Record::unreadable) {
        *problem = refused(list, "cannot be read as the refresh's staging list (" + why + ")");
        return Recovery::nothing;
    }
    const std::vector<std::string> staged = names_in(list_text);
    for (const std::string& name : staged) {
        if (!temporary_of(name, directory)) {
            *problem = refused(list, "names \"" + name + "\", which is not a temporary of the refresh in " + directory);
            return Recovery::nothing;
        }
    }
    const Record journaled = read_record(journal, &text, &why);
    if (journaled == Record::unreadable) {
        *problem = refused(journal, "cannot be read as the refresh's journal (" + why + ")");
        return Recovery::nothing;
    }
    if (journaled == Record::read) {
        const std::string header = journal_header;
        if (text.rfind(header, 0) != 0) {
            *problem = refused(journal, "is not a journal of this version (its first line is not \"" +
                                            header.substr(0, header.size() - 1) + "\")");
            return Recovery::nothing;
        }
        const std::vector<std::string> names = names_in(text.substr(header.size()));
        if (names.size() % 2 != 0 || text.back() != '\0') {
            *problem = refused(journal, "is cut short");
            return Recovery::nothing;
        }
        std::vector<StagedFile> files;
        for (std::size_t i = 0; i + 1 < names.size(); i += 2) {
            const bool fits = (names[i].empty() || temporary_of(names[i], directory)) && of_directory(names[i + 1], directory);
            if (!fits) {
                *problem = refused(journal, "names \"" + (names[i].empty() ? names[i + 1] : names[i]) + "\" or \"" +
                                                names[i + 1] + "\", not the refresh's own files of " + directory);
                return Recovery::nothing;
            }
            files.push_back({names[i + 1], names[i]});
        }
        if (!roll_forward(directory, files, problem)) {
            return Recovery::nothing;
        }
        done = Recovery::completed;
    }
    // A run that ended before its journal: its temporaries go.
    if (listed == Record::read) {
        for (const std::string& name : staged) {
            if (unlink(name.c_str()) == 0 && done == Recovery::nothing && name.find(journal_temporary_name) == std::string::npos) {
                done = Recovery::removed;
            }
        }
        unlink((directory + "/" + journal_temporary_name).c_str());
        unlink(list.c_str());
        sync_directory(directory);
    }
    return done;
}

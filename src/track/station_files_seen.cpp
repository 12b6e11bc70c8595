/*
 * Records what stat tells of the four station files, and whether a refresh journal is there.
 */
#include <sys/stat.h>

#include "common/station_files.h"
#include "track/track_watch.h"

StationFilesSeen station_files_seen()
{
    static const char* const k_files[4] = {station_file_name, element_file_name, frequencies_file_name,
                                           horizon_file_name};
    StationFilesSeen seen;
    for (std::size_t i = 0; i < seen.files.size(); ++i) {
        struct stat st {};
        // A file that stat can't read keeps the default entry.
        if (stat(k_files[i], &st) == 0) {
            seen.files[i] = {true, st.st_dev, st.st_ino, st.st_size,
                             static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec};
        }
    }
    struct stat st {};
    // With lstat a symbolic link counts as a journal even when its target is gone.
    seen.journal = lstat(refresh_journal_name, &st) == 0;
    return seen;
}

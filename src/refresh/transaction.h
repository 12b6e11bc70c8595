// Several files replaced as one: each written whole and made durable
// beside its target, then all renamed into place under a journal, so that
// a signal, a kill or a power cut leaves either every old file or every
// new one, once the next run has finished what the journal lists.
#pragma once

#include <string>
#include <vector>

// A file written whole beside its target, waiting to be put in place.
struct StagedFile {
    std::string target;    // the file it replaces (a link followed to the file it names)
    std::string temporary; // beside the target, in the same directory; empty: the target is removed
};

// The files of one transaction, and the directory of its journal and its
// list of temporaries (the station directory).
struct Staging {
    std::string directory;
    std::vector<StagedFile> files;
};

// Write text whole to a temporary beside the file path names and make it
// durable.
//
// Given:  path  the file to replace; a link is followed to the file it
//               names, which must be a regular file or not exist yet
//         text  its new contents
// Returned: the file added to *staging; false with *problem (the system's
//           reason) when it cannot be written, nothing then left of it
//
// Notes:
// 1. The temporary's name (".orbimond-refresh-" and random characters) is
//    written to the staging list in the journal's directory, and that
//    made durable, before the temporary is made: whatever ends the run,
//    the next one can remove it (recover_transaction).
// 2. The new file gets the old file's permissions, or those a newly made
//    file gets.
bool stage_file(Staging* staging, const std::string& path, const std::string& text, std::string* problem);

// Put every staged file in place as one.
//
// Returned: true when all are in place; false with *problem when the
//           journal cannot be written (the temporaries are then removed
//           and every target is as it was)
//
// Notes:
// 1. The journal lists the renames; it is written to a temporary, made
//    durable and renamed into place. From that rename to the journal's
//    removal every signal is held, so that no signal ends the run with
//    some files renamed and some not; a kill or a power cut there is
//    completed by the next run.
// 2. after_journal, when given, is called once the journal is in place,
//    before any rename: the place where a power cut is hardest to survive.
bool commit_staging(Staging* staging, std::string* problem, void (*after_journal)() = nullptr);

// Remove the staged temporaries and the staging list; every target stays
// as it was.
void abandon_staging(Staging* staging);

// What a recovery found to do.
enum class Recovery {
    nothing,   // no journal, no temporaries of an ended run
    completed, // a journal was found and its renames done (roll forward)
    removed,   // the temporaries of a run that ended before its journal were removed
};

// What an earlier run of the directory left unfinished, finished.
//
// Returned: what was done; *problem when the journal or the staging list
//           is refused or a rename of the journal cannot be done (the
//           journal is then kept, and nothing is the answer)
Recovery recover_transaction(const std::string& directory, std::string* problem);

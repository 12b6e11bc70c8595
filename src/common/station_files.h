// The files of a station directory, by the names the programs give them,
// and the check that keeps every output off them.
#pragma once

#include <string>
#include <vector>

// The station file, the element file and the optional radios.
inline constexpr const char* station_file_name = "qthbbs";
inline constexpr const char* element_file_name = "kepc.dat";
inline constexpr const char* frequencies_file_name = "frequencies";
inline constexpr const char* horizon_file_name = "horizon";

// The refresh's configuration: the choices, the URL, the page's options.
inline constexpr const char* satellites_file_name = "satellites";
inline constexpr const char* url_file_name = "refresh.url";
inline constexpr const char* sky_options_file_name = "orbisky.options";

// What the refresh keeps: the download that became kepc.dat, one it
// refused, its lock, its state, the note that holds back a download, and
// the journal of its renames.
inline constexpr const char* kept_download_name = "downloaded-elements";
inline constexpr const char* refused_download_name = "downloaded-elements.refused";
inline constexpr const char* refresh_lock_name = ".orbimond-refresh.lock";
inline constexpr const char* refresh_state_name = ".orbimond-refresh.state";
inline constexpr const char* refresh_hold_name = "refresh.hold";
inline constexpr const char* refresh_journal_name = ".orbimond-refresh.journal";

// The station's file that path names (by any path or link), or empty.
//
// Given:  path      an output's path, relative to the station directory
//         schedule  the schedule file qthbbs names, or empty
// Returned: the name of the station's file: qthbbs, kepc.dat, frequencies,
//           satellites, refresh.url, orbisky.options, the kept and the
//           refused download, the refresh's own files, or the schedule
std::string station_file_under(const std::string& path, const std::string& schedule);

// The directories where a refresh has left its journal: the station
// directory (the current one) and those of the paths; empty when none.
std::vector<std::string> directories_with_a_journal(const std::vector<std::string>& paths);

// Refuse to write (Refusal, status 1) while a refresh's journal lies in the
// current directory or in one of the paths' directories: the refresh has
// not yet put all its files in place, and a write now would race it.
void refuse_during_a_refresh(const std::vector<std::string>& paths);

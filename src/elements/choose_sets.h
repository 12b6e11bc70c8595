// Choosing element sets the way operators name satellites: by catalogue
// number, by whole name, or by either part of a name "NAME (NICKNAME)".
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A catalogue number as element lines and operators write it: five digits
// (blank-padded), or a letter and four digits (Alpha-5: A0001 is 100001;
// I and O are not used).
bool parse_catalogue_number(std::string_view field, long* value);

// True when wanted names the satellite of this name and catalogue number:
// its catalogue number (five digits or Alpha-5), its whole name, the part
// before " (" or the part inside the brackets, in any case.
bool choice_fits(const std::string& wanted, const std::string& name, long catalogue);

// True when wanted equals the whole name or either part once blanks,
// hyphens, underscores and full stops are left out of both, in any case:
// NOAA15 is NOAA 15, SO50 is SO-50. For a choice that fits no name as
// choice_fits reads it.
bool choice_fits_loosely(const std::string& wanted, const std::string& name);

// The name an entry is written under when the element file's 15 characters
// cannot hold the whole name: for "NAME (NICKNAME)" the nickname when it
// fits; else the name itself (cut when it is written).
std::string short_name(const std::string& name, std::size_t room);

// The names (up to three) nearest to wanted, by the fewest letters to
// change, each with its catalogue number: "OSCAR 7 (AO-7) 7530".
std::vector<std::string> closest_names(const std::string& wanted, const std::vector<std::string>& names,
                                       const std::vector<long>& catalogues);

// Choosing element sets the way operators name satellites: by catalogue
// number, by whole name, or by either part of a name "NAME (NICKNAME)".
#pragma once

#include <string>
#include <vector>

// True when wanted names the satellite of this name and catalogue number:
// its catalogue number (five digits or Alpha-5), its whole name, the part
// before " (" or the part inside the brackets, in any case.
bool choice_fits(const std::string& wanted, const std::string& name, long catalogue);

// The names (up to three) nearest to wanted, by the fewest letters to
// change, each with its catalogue number: "OSCAR 7 (AO-7) 7530".
std::vector<std::string> closest_names(const std::string& wanted, const std::vector<std::string>& names,
                                       const std::vector<long>& catalogues);

// What tle2kepc's command line and its conversion share.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "convert/element_sets.h"
#include "convert/tle2kepc.h"

// The warnings of one conversion, in the order given.
using Warnings = std::vector<std::string>;

// The age of a set at now, days from its epoch.
double age_in_days(const ElementSet& set, std::time_t now);

// Sets that fail their checks: an error when chosen, else skipped with a
// warning; prose lines are counted in one warning. A file without a set
// is refused.
void answer_bad_lines(const ElementSetFile& file, const ConversionRequest& options, const std::string& file_name,
                      Warnings* warnings);

// A curated set of orbit kinds from the bundled sets, each with a station
// that sees it (or, for the last two, never does): for the searches' and
// the gap proof's physical checks.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "convert/element_sets.h"
#include "schedule_support.h"
#include "test_support.h"

struct OrbitKind {
    const char* label;
    const char* set_name; // in the bundled sets
    double lat;
    double lon;           // west positive
    bool rises;
};

// How a failing test names its kind.
inline void PrintTo(const OrbitKind& kind, std::ostream* out)
{
    *out << kind.label << " (" << kind.set_name << " from " << kind.lat << ", " << kind.lon << ")";
}

inline const OrbitKind k_kinds[] = {
    {"low", "ISS (ZARYA)", 52.0, -5.0, true},
    {"fo29", "JAS-2 (FO-29)", 52.0, -5.0, true},
    {"molniya", "MOLNIYA 3-8", 52.0, -5.0, true},
    {"polar_at_89_north", "EYESAT-1 (AO-27)", 89.0, 0.0, true},
    {"geostationary_out_of_view", "METEOSAT-10 (MSG-3)", 0.0, 170.0, false},
    {"low_never_over_89_south", "ISS (ZARYA)", -89.0, 0.0, false},
};

// The kind's set in row 0 on base year 2018, and its station.
inline Scene load_kind(const OrbitKind& kind)
{
    std::vector<ElementSet> chosen;
    for (const ElementSet& set : element_sets_from("amateur-2018.tle")) {
        if (set.name == kind.set_name) {
            chosen.push_back(set);
        }
    }
    EXPECT_EQ(chosen.size(), 1U) << kind.set_name;
    return {place_station(kind.lat, kind.lon, 0.0, 118), load_rows(chosen, 118)};
}

inline std::string kind_label(const ::testing::TestParamInfo<OrbitKind>& info)
{
    return info.param.label;
}

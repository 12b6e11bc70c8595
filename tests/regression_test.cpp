// Inputs that fuzzing found to hang or break the program, run as the fuzz
// target runs them: bytes of station latitude and longitude, of the base
// year (1957 + b), the clock's year (base year + b - 100) and its day of the
// year (00:00 UT on day b + 1), then an element file.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "elements/satellites.h"
#include "schedule_support.h"
#include "test_support.h"

namespace {

std::vector<std::string> found_inputs()
{
    std::vector<std::string> names;
    const std::string dir = data_path("fuzz-found");
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            if (entry->d_name[0] != '.') {
                names.push_back(entry->d_name);
            }
        }
        closedir(d);
    }
    return names;
}

} // namespace

TEST(FoundByFuzzing, SchedulesEndWithSoundLines)
{
    const std::vector<std::string> names = found_inputs();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string input = read_text_file(data_path("fuzz-found/" + name));
        ASSERT_GT(input.size(), 5u);
        std::string problem;
        SatelliteTables satellites = read_element_text(input.substr(5), &problem);
        ASSERT_EQ(problem, "");
        auto byte = [&](std::size_t i) { return static_cast<unsigned char>(input[i]); };
        const double lat = byte(0) * (180.0 / 255.0) - 90.0;
        const double lon = byte(1) * (360.0 / 255.0) - 180.0;
        const int base = 1957 + byte(2);
        const std::time_t clock = utc_instant(base + byte(3) - 100, 1, byte(4) + 1, 0, 0, 0);
        set_standard_input("");
        testing::internal::CaptureStdout();
        const auto listed = parse_schedule(schedule_for(satellites, lat, lon, base - 1900, clock), base - 1900);
        testing::internal::GetCapturedStdout();
        for (const ListedSatellite& sat : listed) {
            for (std::size_t i = 0; i < sat.passes.size(); ++i) {
                EXPECT_LE(sat.passes[i].aos, sat.passes[i].los) << sat.passes[i].line;
                if (i > 0) {
                    EXPECT_GT(sat.passes[i].aos, sat.passes[i - 1].aos) << sat.passes[i].line;
                }
            }
        }
    }
}

/*
 * Builds one satellite's schedule twice from the same entry, first with the stepping gap check and
 * then with find_skipped_pass, and requires identical text.
 */
#include <gtest/gtest.h>
#include <string>
#include "elements/satellites.h"
#include "schedule_support.h"
#include "search/pass_search.h"
#include "test_support.h"

TEST(GapFixture, Timed)
{
    const std::string entry = "TIMED\n2001-055B\n20.92321046 74.0708 241.8401 0.0001978 236.9857 123.1134 14.87984473\n"
                              "8.6e-07 0 1.3435e-05 0 87381\n26998 999 2018\n";
    auto schedule = [&](bool (*check)(const SatElements&, double, double, bool, bool, double*)) {
        skipped_pass_check = check;
        reset_program();
        std::string problem;
        read_element_text(entry, &problem);
        EXPECT_EQ(problem, "");
        const std::string text = schedule_for(-55.0, 60.0, 118, utc_instant(2018, 1, 23, 9, 51, 49));
        // The check is a shared global pointer, so it goes back to find_skipped_pass before later
        // tests use it.
        skipped_pass_check = find_skipped_pass;
        return text;
    };
    const std::string stepped = schedule(find_skipped_pass_by_steps);
    const std::string proved = schedule(find_skipped_pass);
    // Equality alone would also hold if both schedules lacked this pass, so the stepped one must
    // contain it.
    EXPECT_NE(stepped.find("23JAN18 221112     221229     221345 23JAN18        0 EL     100    87426"), std::string::npos) << stepped;
    EXPECT_EQ(proved, stepped);
}

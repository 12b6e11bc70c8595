// The finder of changes: every change of a state between looks found to
// its threshold, on the side after the change; a stretch shorter than the
// step between two looks goes unseen, as its notes say.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "passes/find_changes.h"

TEST(FindChanges, EachChangeToItsThreshold)
{
    // Up over [0.3, 0.7) and from 0.95 on; a blip over [0.52, 0.525) too
    // short for looks 0.1 apart.
    const auto up = [](double t) { return (t >= 0.3 && t < 0.7 && !(t >= 0.52 && t < 0.525)) || t >= 0.95; };
    bool first = true;
    const auto changes = find_changes(0.0, 1.0, 0.1, 1e-6, up, up, &first);
    EXPECT_FALSE(first);
    ASSERT_EQ(changes.size(), 3u);
    const double at[] = {0.3, 0.7, 0.95};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i].state, i != 1);
        EXPECT_GE(changes[i].t, at[i]); // the end after the change
        EXPECT_LT(changes[i].t - at[i], 1e-6);
        EXPECT_EQ(up(changes[i].t), changes[i].state);
    }
}

TEST(FindChanges, LooksCountedToTheSpansEnd)
{
    // A state that is the look's own number: every look is a change, the
    // last one at the span's end however the step divides it.
    std::vector<double> looked;
    const auto look = [&](double t) {
        looked.push_back(t);
        return static_cast<int>(std::lround(t * 1000.0));
    };
    int first = -1;
    const auto changes = find_changes(2.0, 2.25, 0.1, 1.0, look, look, &first);
    EXPECT_EQ(first, 2000);
    ASSERT_EQ(looked.size(), 4u);
    EXPECT_EQ(looked[1], 2.0 + 1 * 0.1);
    EXPECT_EQ(looked[2], 2.0 + 2 * 0.1);
    EXPECT_EQ(looked[3], 2.25);
    EXPECT_EQ(changes.size(), 3u);
}

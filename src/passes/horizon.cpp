/*
 * Turns the text of a horizon file into points sorted by azimuth, and interpolates between
 * neighbouring points around the circle. The reader brings azimuths into [0, 360), refuses a
 * second point at the same azimuth and sorts at the end. The lookup relies on all three: it scans
 * upwards for the first point not below the azimuth and divides by the distance between
 * neighbours.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "common/input_text.h"
#include "passes/passes.h"

namespace {

constexpr double k_lowest_mask = -5.0; // degrees: a horizon below the plane, as from a hill
constexpr double k_highest_mask = 90.0;

} // namespace

std::vector<std::string> read_horizon(std::string_view text, HorizonMask* mask)
{
    std::vector<std::string> problems;
    mask->points.clear();
    for (const auto& [number, line] : commented_lines(text)) {
        InputText in{line};
        const std::string_view az_text = next_token(&in);
        if (az_text.empty()) {
            continue;
        }
        const std::string_view el_text = next_token(&in);
        const std::string where = std::string(horizon_file_name) + ": line " + std::to_string(number) + ": ";
        double az = 0.0;
        double el = 0.0;
        // The range tests below are written as a negated "within", so that a NaN would be refused
        // too.
        if (el_text.empty() || !only_white_space_left(in)) {
            problems.push_back(where + "it is not a pair of azimuth and elevation");
        } else if (!parse_decimal(az_text, &az) || !(az >= 0.0 && az <= 360.0)) {
            problems.push_back(where + "azimuth " + quoted_token(az_text) + " is not a number from 0 to 360");
        } else if (!parse_decimal(el_text, &el) || !(el >= k_lowest_mask && el <= k_highest_mask)) {
            // Compared after the wrap, so 360 is refused when an earlier line gave 0.
            problems.push_back(where + "elevation " + quoted_token(el_text) + " is not a number from -5 to 90");
        } else if (std::any_of(mask->points.begin(), mask->points.end(),
                               [&](const auto& p) { return p.first == std::fmod(az, 360.0); })) {
            problems.push_back(where + "azimuth " + quoted_token(az_text) + " is given on an earlier line");
        } else {
            mask->points.emplace_back(std::fmod(az, 360.0), el);
        }
    }
    std::sort(mask->points.begin(), mask->points.end());
    return problems;
}

double mask_elevation(const HorizonMask& mask, double azimuth)
{
    const auto& p = mask.points;
    if (p.empty()) {
        return 0.0;
    }
    if (p.size() == 1) {
        return p.front().second;
    }
    // fmod keeps the sign, hence the added turn: -10 becomes 350. The second fmod brings 360 back
    // to 0.
    const double a = std::fmod(std::fmod(azimuth, 360.0) + 360.0, 360.0);
    // The pair at or after a, and the one before it, around the circle.
    std::size_t after = 0;
    while (after < p.size() && p[after].first < a) {
        ++after;
    }
    // Past the last point the index wraps to the first one; at after = 0 the one before is the
    // last.
    const auto& next = p[after % p.size()];
    const auto& before = p[(after + p.size() - 1) % p.size()];
    double from = before.first;
    double to = next.first;
    double at = a;
    // With (350, 2) and (10, 4), azimuth 5 lies between 350 and 370 at 365, which gives 2 + 2 * 15
    // / 20 = 3.5.
    if (to <= from) { // the stretch across north
        to += 360.0;
        if (at < from) {
            at += 360.0;
        }
    }
    if (to == from) {
        return before.second;
    }
    return before.second + (next.second - before.second) * (at - from) / (to - from);
}

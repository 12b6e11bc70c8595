/*
 * Turns the refresh's memory of a station into text and back, one "key value" line for each item.
 * A run reads the old text once it holds the directory's lock, changes the state as it goes, and
 * writes it again in the transaction that replaces the other files. The same state must give the
 * same text, because finish compares the two texts to tell whether the state needs writing.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/input_text.h"
#include "refresh/refresh.h"

namespace {

// The age marks are kept for 14 satellites; the shapes of a run with many
// warnings are bounded too.
constexpr std::size_t k_most_shapes = 1000;

std::string epoch_text(double epoch)
{
    char text[40];
    // Seventeen significant digits bring a double back exactly, so an epoch read from the file
    // still equals the one written.
    std::snprintf(text, sizeof text, "%.17g", epoch);
    return text;
}

} // namespace

std::string state_text(const RefreshState& state)
{
    std::string out = "# orbimond-refresh's memory of this station; it may be removed\n";
    if (!state.url.empty()) {
        out += "url " + state.url + "\n";
        out += "downloaded " + std::to_string(static_cast<long long>(state.downloaded)) + "\n";
    }
    // The order is kept: nothing_new compares the whole list, and a changed order makes it convert
    // the kept download again.
    for (const std::string& choice : state.choices) {
        out += "choice " + choice + "\n";
    }
    if (!state.held_url.empty()) {
        out += "held-url " + state.held_url + "\n";
        out += "held-until " + std::to_string(static_cast<long long>(state.held_until)) + "\n";
        out += "held-reason " + state.held_reason + "\n";
    }
    for (const AgeMark& mark : state.ages) {
        out += "age " + mark.catalogue + " " + epoch_text(mark.epoch) + " " + std::to_string(mark.days_said) + "\n";
    }
    for (std::size_t i = 0; i < state.said.size() && i < k_most_shapes; ++i) {
        out += "said " + state.said[i] + "\n";
    }
    return out;
}

RefreshState read_state(std::string_view text)
{
    RefreshState state;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        // A last line without a newline still counts: in "url a\nchoice b" the position goes from
        // 0 to 6, then to 14, the end.
        at = end == std::string_view::npos ? text.size() : end + 1;
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(0, blank);
        // Only the first blank splits, so a held reason keeps its own blanks. The heading's key is
        // "#", which matches no branch.
        const std::string value = line.substr(blank + 1);
        double number = 0.0;
        if (key == "url") {
            state.url = value;
        } else if (key == "downloaded" && parse_decimal(value, &number)) {
            state.downloaded = static_cast<std::time_t>(number);
        } else if (key == "choice") {
            state.choices.push_back(value);
        } else if (key == "held-url") {
            state.held_url = value;
        } else if (key == "held-until" && parse_decimal(value, &number)) {
            state.held_until = static_cast<std::time_t>(number);
        } else if (key == "held-reason") {
            state.held_reason = value;
        } else if (key == "age") {
            const std::size_t second = value.find(' ');
            const std::size_t third = second == std::string::npos ? second : value.find(' ', second + 1);
            AgeMark mark;
            double days = 0.0;
            // For "25544 24123.5 10" the blanks are at 5 and 13, so the epoch is the 7 characters
            // from 6. A mark with a part missing or unreadable is dropped whole.
            if (third != std::string::npos && parse_decimal(value.substr(second + 1, third - second - 1), &mark.epoch) &&
                parse_decimal(value.substr(third + 1), &days)) {
                mark.catalogue = value.substr(0, second);
                mark.days_said = static_cast<int>(days);
                state.ages.push_back(mark);
            }
        } else if (key == "said" && state.said.size() < k_most_shapes) {
            state.said.push_back(value);
        }
    }
    return state;
}

/*
 * Thins a run's warnings to a list short enough to read. Each warning is reduced to its shape, in
 * which numbers no longer matter, and the shape to its kind, in which quoted and bracketed parts
 * no longer matter either. Shapes decide what was said before; kinds decide what is counted
 * together. The shapes handed back can serve as the said list of a later call.
 */
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/input_text.h"
#include "common/program_messages.h"

namespace {

constexpr std::size_t k_most_of_a_kind = 20;
constexpr std::size_t k_most_lines = 200;
constexpr std::size_t k_longest_line = 300; // characters
constexpr std::size_t k_most_shapes = 1000;

// The shape without its quoted and bracketed parts: what a warning is about.
std::string kind_of(const std::string& shape)
{
    // The delimiters stay and their contents go: 'no "X" in f (a (b))' gives 'no "" in f ()'.
    // Depth counts nested brackets only; a quote or bracket that never closes drops the rest of
    // the text.
    std::string kind;
    char closing = '\0';
    int depth = 0;
    for (char c : shape) {
        if (depth > 0) {
            if (c == closing && --depth == 0) {
                kind += c;
            } else if (closing == ')' && c == '(') {
                ++depth;
            }
            continue;
        }
        if (c == '"' || c == '(') {
            closing = c == '"' ? '"' : ')';
            depth = 1;
        }
        kind += c;
    }
    return kind;
}

std::string cut_line(const std::string& line)
{
    return line.size() <= k_longest_line ? line : line.substr(0, k_longest_line) + "...";
}

} // namespace

std::string warning_shape(const std::string& warning)
{
    std::string shape;
    const std::string masked = masked_text(warning);
    for (std::size_t i = 0; i < masked.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(masked[i]))) {
            while (i + 1 < masked.size() && (std::isdigit(static_cast<unsigned char>(masked[i + 1])) ||
                                             (masked[i + 1] == '.' && i + 2 < masked.size() &&
                                              std::isdigit(static_cast<unsigned char>(masked[i + 2]))))) {
                ++i;
            }
            shape += '#';
        } else {
            shape += masked[i];
        }
    }
    return shape;
}

std::vector<std::string> warnings_to_say(const std::vector<std::string>& warnings, const std::vector<std::string>& said,
                                         std::vector<std::string>* shapes)
{
    const std::unordered_set<std::string> said_before(said.begin(), said.end());
    std::unordered_set<std::string> shapes_seen;
    std::vector<std::string> lines;
    std::map<std::string, std::size_t> of_kind; // kind to how many of it came
    std::map<std::string, std::size_t> after;   // kind to the place after its last line said
    std::size_t left_out = 0;
    if (shapes != nullptr) {
        shapes->clear();
    }
    for (const std::string& warning : warnings) {
        const std::string shape = warning_shape(warning);
        // Recorded before the said_before test, so shapes also holds those kept silent this time.
        // The size test comes first: once the list is full, nothing more is inserted.
        if (shapes != nullptr && shapes->size() < k_most_shapes && shapes_seen.insert(shape).second) {
            shapes->push_back(shape);
        }
        if (said_before.count(shape) != 0) {
            continue;
        }
        const std::string kind = kind_of(shape);
        // Counting goes on past the limit, since the total is needed below: 25 of a kind give 20
        // lines and "and 5 more like it".
        const std::size_t n = ++of_kind[kind];
        if (n > k_most_of_a_kind) {
            continue;
        }
        if (lines.size() >= k_most_lines) {
            // Only warnings among the first 20 of their kind get here; later ones are counted in
            // the kind's own line.
            ++left_out;
            continue;
        }
        lines.push_back(cut_line(masked_text(warning)));
        after[kind] = lines.size();
    }
    // Each "and N more" right after the last line of its kind, the last
    // places first so that the earlier ones stay where they are.
    std::vector<std::pair<std::size_t, std::string>> more;
    for (const auto& [kind, count] : of_kind) {
        if (count > k_most_of_a_kind) {
            more.emplace_back(after[kind], "and " + std::to_string(count - k_most_of_a_kind) + " more like it (" +
                                               cut_line(kind) + ")");
        }
    }
    std::stable_sort(more.begin(), more.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [place, line] : more) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place), line);
    }
    // This line and the "more like it" lines come on top of k_most_lines.
    if (left_out > 0) {
        lines.push_back("and " + std::to_string(left_out) + " more warnings");
    }
    return lines;
}


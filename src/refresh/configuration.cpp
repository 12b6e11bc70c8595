/*
 * Splits configuration text in two ways, both without its byte order mark. configuration_lines
 * keeps whole trimmed lines and takes # as a comment only at their start; option_words cuts at
 * blanks and lets # begin a comment anywhere.
 */
#include <string>

#include "common/input_text.h"
#include "refresh/refresh.h"

std::vector<std::string> configuration_lines(std::string_view text)
{
    std::vector<std::string> lines;
    text = without_byte_order_mark(text);
    std::size_t at = 0;
    while (at < text.size()) {
        // Either character ends a line, so CR LF yields an extra empty line, which the test below
        // drops.
        const std::size_t end = text.find_first_of("\r\n", at);
        const std::string_view line =
            without_blanks_around(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (!line.empty() && line[0] != '#') {
            lines.emplace_back(line);
        }
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

std::vector<std::string> option_words(std::string_view text)
{
    std::vector<std::string> words;
    text = without_byte_order_mark(text);
    bool comment = false;
    std::string word;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            comment = false;
        }
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
        // A # inside a word ends it too: "ab#cd" gives "ab".
        if (c == '#' && !comment) {
            comment = true;
        }
        if (blank || comment) {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
            continue;
        }
        word += c;
    }
    // The last word may end with the text, with no blank to push it.
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

/*
 * Builds ASCII-only HTML from text of any bytes: next_character decodes one character at a time,
 * and it goes out as itself, an entity, a numeric reference or '?'.
 */
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/input_text.h"

std::string html_text(std::string_view text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::uint32_t c = next_character(text, &at);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            if (is_masked_character(c)) {
                out += '?';
            } else if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                // U+10FFFF gives "&#x10FFFF;", ten bytes and the NUL, so 16 hold the longest
                // reference.
                char ref[16];
                std::snprintf(ref, sizeof ref, "&#x%X;", static_cast<unsigned>(c));
                out += ref;
            }
        }
    }
    return out;
}

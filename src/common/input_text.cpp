/*
 * Breaks file text into label lines, tokens and lines without comments, turns tokens into numbers,
 * and masks characters for display. The cursor functions share an InputText, whose pos moves only
 * forward; tokens are views into the caller's text and last no longer than it. The number parsers
 * check the token's form first and write *value only on success. next_character does the UTF-8
 * decoding, and masked_text applies is_masked_character to its result for labels and quoted
 * tokens.
 */
#include "common/input_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool is_continuation(unsigned char c)
{
    return c >= 0x80 && c <= 0xBF;
}

bool is_white(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the run of digits at token[at].
std::size_t digit_run(std::string_view token, std::size_t at)
{
    std::size_t n = 0;
    while (at + n < token.size() && is_digit(token[at + n])) {
        ++n;
    }
    return n;
}

} // namespace

std::string_view without_byte_order_mark(std::string_view text)
{
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    return text.substr(0, mark.size()) == mark ? text.substr(mark.size()) : text;
}

bool only_white_space_left(const InputText& in)
{
    for (std::size_t i = in.pos; i < in.text.size(); ++i) {
        if (!is_white(in.text[i])) {
            return false;
        }
    }
    return true;
}

void skip_white_space(InputText* in)
{
    while (in->pos < in->text.size() && is_white(in->text[in->pos])) {
        ++in->pos;
    }
}

// field must have room for max_length + 1 bytes, since the NUL comes on top of the limit. At the
// end of the text the label is empty.
void read_label_line(InputText* in, char* field, std::size_t max_length)
{
    // The line ends at LF, CR LF or a lone CR.
    std::size_t end = in->text.find_first_of("\r\n", in->pos);
    // end closes the label and next is where reading resumes: for "ab\r\ncd" read from 0 they are
    // 2 and 4.
    std::size_t next = end;
    if (end == std::string_view::npos) {
        end = in->text.size();
        next = end;
    } else if (in->text[end] == '\r' && end + 1 < in->text.size() && in->text[end + 1] == '\n') {
        next = end + 2;
    } else {
        next = end + 1;
    }
    // A NUL or an escape sequence becomes '?', and a cut never splits a
    // character.
    const std::string line = masked_text(in->text.substr(in->pos, end - in->pos));
    std::size_t length = line.size();
    if (length > max_length) {
        length = max_length;
        // line[length] is the first byte dropped; while it is a continuation byte, the cut lies
        // inside a character and moves back. With a limit of 4, "abc" followed by C3 A9 is cut to
        // "abc".
        while (length > 0 && is_continuation(static_cast<unsigned char>(line[length]))) {
            --length;
        }
    }
    std::memcpy(field, line.data(), length);
    field[length] = '\0';
    in->pos = next;
}

std::string_view next_token(InputText* in)
{
    skip_white_space(in);
    std::size_t start = in->pos;
    while (in->pos < in->text.size() && !is_white(in->text[in->pos])) {
        ++in->pos;
    }
    return in->text.substr(start, in->pos - start);
}

bool parse_decimal(std::string_view token, double* value)
{
    std::size_t at = 0;
    if (at < token.size() && (token[at] == '+' || token[at] == '-')) {
        ++at;
    }
    std::size_t whole = digit_run(token, at);
    at += whole;
    std::size_t fraction = 0;
    if (at < token.size() && token[at] == '.') {
        ++at;
        fraction = digit_run(token, at);
        at += fraction;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "+" do not.
    if (whole + fraction == 0) {
        return false;
    }
    if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
        ++at;
        if (at < token.size() && (token[at] == '+' || token[at] == '-')) {
            ++at;
        }
        std::size_t exponent = digit_run(token, at);
        if (exponent == 0) {
            return false;
        }
        at += exponent;
    }
    // strtod alone would stop at the first character it cannot use and would also take "inf",
    // "nan" and hexadecimal; this check keeps those and "1.5x" out.
    if (at != token.size()) {
        return false;
    }
    std::string copy(token);
    errno = 0;
    double v = std::strtod(copy.c_str(), nullptr);
    // 1e999 has the right form but overflows to infinity and is refused.
    if (!std::isfinite(v)) {
        return false;
    }
    *value = v;
    return true;
}

bool parse_whole(std::string_view token, std::int32_t* value)
{
    std::size_t at = 0;
    bool negative = false;
    if (at < token.size() && (token[at] == '+' || token[at] == '-')) {
        negative = token[at] == '-';
        ++at;
    }
    if (at == token.size() || digit_run(token, at) != token.size() - at) {
        return false;
    }
    long long v = 0;
    for (; at < token.size(); ++at) {
        v = v * 10 + (token[at] - '0');
        // The bound is one above the largest positive value so that -2147483648 gets through;
        // +2147483648 is turned away once the sign is known. Testing after each digit keeps v far
        // from overflow, however long the token.
        if (v > 2147483648LL) {
            return false;
        }
    }
    if (negative) {
        v = -v;
    }
    if (v > 2147483647LL) {
        return false;
    }
    *value = static_cast<std::int32_t>(v);
    return true;
}

bool parse_carried(std::string_view token, std::uint16_t* value)
{
    // No sign is taken, so "+5" fails; leading zeros are accepted.
    if (token.empty() || digit_run(token, 0) != token.size()) {
        return false;
    }
    long v = 0;
    for (char c : token) {
        v = v * 10 + (c - '0');
        if (v > 65535) {
            return false;
        }
    }
    *value = static_cast<std::uint16_t>(v);
    return true;
}

// *at must be below text.size(), since the lead byte is read without a check.
std::uint32_t next_character(std::string_view text, std::size_t* at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(*at);
    if (lead < 0x80) {
        ++*at;
        return lead;
    }
    // The lead byte's sequence length and the range of its second byte
    // (RFC 3629, table 3-7 of the Unicode standard): the narrow ranges keep
    // out overlong forms (E0, F0), surrogates (ED) and values above
    // U+10FFFF (F4).
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    // The length test comes first so that a sequence cut off by the end of the text is not read
    // past it.
    bool whole = length > 0 && *at + length <= text.size() && byte(*at + 1) >= low && byte(*at + 1) <= high;
    for (std::size_t i = 2; whole && i < length; ++i) {
        whole = is_continuation(byte(*at + i));
    }
    if (!whole) {
        // Moving one byte, not the length the lead promised, lets decoding resume at the next
        // possible character: E2 82 41 gives two bad bytes and then 'A'.
        ++*at;
        return k_not_a_character;
    }
    // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82
    // AC builds up as 2, 0x82, 0x20AC.
    std::uint32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        c = (c << 6) | (byte(*at + i) & 0x3F);
    }
    *at += length;
    return c;
}

bool is_masked_character(std::uint32_t c)
{
    return c == k_not_a_character || c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFEFF ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string masked_text(std::string_view text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        const std::uint32_t c = next_character(text, &at);
        out += is_masked_character(c) ? std::string("?") : std::string(text.substr(from, at - from));
    }
    return out;
}

bool looks_like_utf16(std::string_view text)
{
    // A mark FF FE or FE FF, or ASCII with a NUL byte beside each letter.
    return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ||
           (text.size() >= 2 && (text[0] == '\0' || text[1] == '\0'));
}

std::string quoted_token(std::string_view token)
{
    std::string out = "\"" + masked_text(token.substr(0, 40));
    if (token.size() > 40) {
        out += "...";
    }
    return out + '"';
}

std::string upper_case(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        // toupper is undefined for a negative char other than EOF, hence the cast to unsigned
        // char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string_view without_blanks_around(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::vector<CommentedLine> commented_lines(std::string_view text)
{
    std::vector<CommentedLine> lines;
    text = without_byte_order_mark(text);
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(at, end - at);
        // This steps past the LF, so "a\n" gives one line and "a\n\n" two. With CR LF ends, the CR
        // stays in the line unless a # comes before it.
        at = end + 1;
        lines.push_back({++number, line.substr(0, line.find('#'))});
    }
    return lines;
}

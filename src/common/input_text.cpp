#include "common/input_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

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

void read_label_line(InputText* in, char* field, std::size_t max_length)
{
    // The line ends at LF, CR LF or a lone CR.
    std::size_t end = in->text.find_first_of("\r\n", in->pos);
    std::size_t next = end;
    if (end == std::string_view::npos) {
        end = in->text.size();
        next = end;
    } else if (in->text[end] == '\r' && end + 1 < in->text.size() && in->text[end + 1] == '\n') {
        next = end + 2;
    } else {
        next = end + 1;
    }
    std::size_t length = end - in->pos;
    if (length > max_length) {
        length = max_length;
    }
    std::memcpy(field, in->text.data() + in->pos, length);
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
    if (at != token.size()) {
        return false;
    }
    std::string copy(token);
    errno = 0;
    double v = std::strtod(copy.c_str(), nullptr);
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

namespace {

bool is_continuation(unsigned char c)
{
    return c >= 0x80 && c <= 0xBF;
}

// The length of the UTF-8 sequence that starts at text[at], or 0 when none
// does.
std::size_t sequence_length(std::string_view text, std::size_t at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!is_continuation(static_cast<unsigned char>(text[at + i]))) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::string masked_text(std::string_view text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const std::size_t length = sequence_length(text, at);
        if (length > 1) {
            // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
            const bool c1 = c == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
            out += c1 ? std::string("?") : std::string(text.substr(at, length));
            at += length;
            continue;
        }
        out += (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) ? '?' : static_cast<char>(c);
        ++at;
    }
    return out;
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

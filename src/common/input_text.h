// Reading the station and element files: a cursor over the file's text,
// label lines and white-space separated tokens, and the number forms the
// files use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct InputText {
    std::string_view text;
    std::size_t pos = 0;
};

// The text without the UTF-8 byte-order mark some editors put first.
std::string_view without_byte_order_mark(std::string_view text);

// True when nothing but white space remains.
bool only_white_space_left(const InputText& in);

// Skip blanks, tabs, line ends and the other white space.
void skip_white_space(InputText* in);

// Read one line and consume its line end (LF, CR LF or a lone CR); keep at
// most max_length bytes of it, masked (masked_text) and cut where a character
// ends, in field, terminated, and discard the rest of the line.
void read_label_line(InputText* in, char* field, std::size_t max_length);

// Skip white space and take the following run of other characters; an
// empty token means the text has ended.
std::string_view next_token(InputText* in);

// Whole-token conversions; each is false when the token does not have the
// form or the value does not fit.
//   decimal: optional sign, digits with an optional point (at least one
//            digit), optional exponent; finite values only.
//   whole:   optional sign and digits within 32 bits.
//   carried: digits from 0 to 65535.
bool parse_decimal(std::string_view token, double* value);

// A bound of a field's range as a message writes it: 360, 0.000001.
std::string bound_text(double value);

// A field of fixed columns without the blanks and tabs before it and the
// blanks, tabs and carriage returns after it.
std::string_view blank_trimmed(std::string_view s);

// A whole number as fixed columns write it: up to nine digits, the blanks
// and tabs around them left out; a field of blanks alone is 0.
bool blank_padded_whole(std::string_view field, long* value);
bool parse_whole(std::string_view token, std::int32_t* value);
bool parse_carried(std::string_view token, std::uint16_t* value);

// The text in upper case (ASCII letters).
std::string upper_case(std::string_view text);

// A line of a file whose lines may end in a comment: its number from 1,
// and its text before the first #.
struct CommentedLine {
    int number;
    std::string_view text;
};

// The lines of a text (a byte-order mark skipped, LF ends a line), each
// without its comment; lines left blank are given too, so that the
// numbers count every line.
std::vector<CommentedLine> commented_lines(std::string_view text);

// The text without the blanks, tabs and line ends around it.
std::string_view without_blanks_around(std::string_view text);

// What next_character gives for a byte that starts no well-formed UTF-8.
constexpr std::uint32_t k_not_a_character = 0xFFFFFFFF;

// The character that starts at text[*at], *at moved past it: a well-formed
// UTF-8 sequence (RFC 3629: no overlong form, no surrogate, nothing above
// U+10FFFF) as its code point, else k_not_a_character for the one byte.
std::uint32_t next_character(std::string_view text, std::size_t* at);

// True for what no name may show: a byte of no well-formed character, the
// C0 and C1 controls and DEL, the byte-order mark U+FEFF (the file's first
// bytes aside, which are skipped), and the bidirectional embeddings,
// overrides and isolates U+202A to U+202E and U+2066 to U+2069.
bool is_masked_character(std::uint32_t c);

// The text with each masked character shown as one '?', so that a file
// cannot drive a terminal, reorder a page or break a calendar's UTF-8; the
// rest of the text stays as it is.
std::string masked_text(std::string_view text);

// True for text in UTF-16: a mark FF FE or FE FF, or a NUL byte among the
// first two.
bool looks_like_utf16(std::string_view text);

// What a message says of such a file.
inline constexpr const char* k_utf16_advice = "looks like UTF-16; save it as ASCII or UTF-8";

// The token in double quotes for a message: at most its first 40
// characters (then "..."), control bytes shown as '?' so that a file cannot
// drive the terminal.
std::string quoted_token(std::string_view token);

// Text for HTML: markup characters as entities, masked characters
// (is_masked_character: controls, bidirectional controls, bytes of no
// well-formed UTF-8) as '?', other characters above ASCII as numeric
// references, so that a page is ASCII.
std::string html_text(std::string_view text);

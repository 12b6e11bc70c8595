// Reading the station and element files: a cursor over the file's text,
// label lines and white-space separated tokens, and the number forms the
// files use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// Read one line and consume its line end (LF, CR LF or a lone CR); keep at most max_length characters of it in field,
// terminated, and discard the rest of the line.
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
bool parse_whole(std::string_view token, std::int32_t* value);
bool parse_carried(std::string_view token, std::uint16_t* value);

// The text in upper case (ASCII letters).
std::string upper_case(std::string_view text);

// The text without the blanks, tabs and line ends around it.
std::string_view without_blanks_around(std::string_view text);

// The text with control characters shown as '?', so that a file cannot
// drive the terminal: C0, DEL, and C1 whether a raw byte from 0x80 to 0x9F
// or in UTF-8 (U+0080 to U+009F, one '?' for the two bytes). The rest of
// UTF-8 stays as it is.
std::string masked_text(std::string_view text);

// The token in double quotes for a message: at most its first 40
// characters (then "..."), control bytes shown as '?' so that a file cannot
// drive the terminal.
std::string quoted_token(std::string_view token);

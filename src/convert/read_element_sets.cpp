/*
 * Tells from a text's first characters and lines which form its element sets have, and passes it
 * to the reader for that form. Two-line text goes straight to its own reader. The OMM readers hand
 * over one set at a time, and each is converted at once and added to the sound or the rejected
 * sets. A problem with the file as a whole throws away what was gathered before it.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "common/input_text.h"
#include "convert/element_sets.h"
#include "convert/omm_sets.h"

namespace {

// Keywords that begin an OMM's first lines, in CSV and in KVN.
constexpr std::array<std::string_view, 12> k_leading_keywords = {
    "CCSDS_OMM_VERS", "CREATION_DATE", "ORIGINATOR",   "OBJECT_NAME", "OBJECT_ID",   "CENTER_NAME",
    "REF_FRAME",      "TIME_SYSTEM",   "MEAN_ELEMENT_THEORY", "EPOCH", "MEAN_MOTION", "NORAD_CAT_ID"};

// Blanks, quotes and carriage returns are dropped wherever they stand and case is ignored, so a
// quoted "Epoch" cell at the end of a CR LF line still matches EPOCH. The whole word must match.
bool leading_keyword(std::string_view word)
{
    std::string w;
    for (char c : word) {
        if (c != ' ' && c != '\t' && c != '"' && c != '\r') {
            w += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return std::find(k_leading_keywords.begin(), k_leading_keywords.end(), w) != k_leading_keywords.end();
}

std::string_view first_line(std::string_view text)
{
    return text.substr(0, text.find('\n'));
}

// A CSV header: comma-separated, and one of its names an OMM keyword.
bool csv_header(std::string_view line)
{
    // Without this test a line holding one bare keyword would pass as a header.
    if (line.find(',') == std::string_view::npos) {
        return false;
    }
    while (true) {
        const std::size_t comma = line.find(',');
        // After the last comma the position is npos, and substr then takes the rest of the line,
        // so the last name is tested as well.
        if (leading_keyword(line.substr(0, comma))) {
            return true;
        }
        if (comma == std::string_view::npos) {
            return false;
        }
        line.remove_prefix(comma + 1);
    }
}

// A KVN line "KEYWORD = value" whose keyword begins an OMM; COMMENT lines
// before it are passed over.
bool kvn_start(std::string_view text)
{
    while (!text.empty()) {
        std::string_view line = first_line(text);
        // The last line may have no line feed; min keeps the prefix from running past the end of
        // the text.
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) {
            continue;
        }
        line.remove_prefix(first);
        if (line.rfind("COMMENT", 0) == 0 && (line.size() == 7 || line[7] == ' ' || line[7] == '\t')) {
            continue;
        }
        // The first line that is neither blank nor a comment decides; later lines are not looked
        // at.
        const std::size_t equals = line.find('=');
        return equals != std::string_view::npos && leading_keyword(line.substr(0, equals));
    }
    return false;
}

// Each OMM set turned into an element set as the reader hands it over;
// nothing kept when the file as a whole does not read.
void read_omm_sets(std::string (*read_omm)(std::string_view, const OmmSetTaker&), std::string_view text,
                   const std::string& file_name, ElementSetFile* file)
{
    const std::string problem = read_omm(text, [&](OmmSet&& o) {
        ElementSet set;
        RejectedSet rejected;
        if (omm_set_to_element_set(o, file_name, &set, &rejected)) {
            file->sets.push_back(std::move(set));
        } else {
            file->rejected.push_back(std::move(rejected));
        }
    });
    // Sets may have been added before the reader met the problem, so *file is emptied before the
    // reason goes in.
    if (!problem.empty()) {
        *file = ElementSetFile{};
        file->problem = file_name + ": " + problem;
    }
}

} // namespace

ElementSetForm element_set_form(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return ElementSetForm::two_line;
    }
    // Only this function's own view is trimmed; the reader later gets the text with its leading
    // blank lines.
    text.remove_prefix(first);
    if (text[0] == '[' || text[0] == '{') {
        return ElementSetForm::omm_json;
    }
    if (text[0] == '<') {
        return ElementSetForm::omm_xml;
    }
    // A KVN line with a comma does not pass as CSV: "OBJECT_NAME = A, B" splits into
    // "OBJECT_NAME=A" and "B", neither a keyword, and kvn_start then finds OBJECT_NAME before the
    // equals sign.
    if (csv_header(first_line(text))) {
        return ElementSetForm::omm_csv;
    }
    return kvn_start(text) ? ElementSetForm::omm_kvn : ElementSetForm::two_line;
}

void read_element_sets(std::string_view text, const std::string& file_name, ElementSetFile* file)
{
    // The mark must go first, or it would stand where element_set_form looks for a bracket.
    text = without_byte_order_mark(text);
    if (looks_like_utf16(text)) {
        *file = ElementSetFile{};
        file->problem = file_name + ": " + k_utf16_advice;
        return;
    }
    const ElementSetForm form = element_set_form(text);
    if (form == ElementSetForm::two_line) {
        read_two_line_sets(text, file_name, file);
        return;
    }
    // The last branch takes whatever form is left, so a new ElementSetForm would go to
    // read_omm_kvn unless it gets a branch here.
    std::string (*const read_omm)(std::string_view, const OmmSetTaker&) =
        form == ElementSetForm::omm_csv    ? read_omm_csv
        : form == ElementSetForm::omm_json ? read_omm_json
        : form == ElementSetForm::omm_xml  ? read_omm_xml
                                           : read_omm_kvn;
    *file = ElementSetFile{};
    // read_omm_sets appends to *file, which is why it is cleared just before.
    read_omm_sets(read_omm, text, file_name, file);
}

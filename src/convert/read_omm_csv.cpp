/*
 * Splits CSV text into records and pairs every data row with the header's names to make OmmSets.
 * csv_records goes through the text once, character by character; read_omm_csv then takes the
 * first record that is not blank as the header. A quote that never closes spoils the whole file,
 * while a row with the wrong number of fields spoils only its own set.
 */
#include <cctype>
#include <string>
#include <vector>

#include "common/input_text.h"
#include "convert/omm_sets.h"

namespace {

struct Record {
    // Kept apart from the record's index because a quoted field can run over several lines.
    int line = 0; // where it begins, from 1
    std::vector<std::string> fields;
};

bool blank(const Record& r)
{
    // An empty line gives one empty field; a line of commas gives several and is not blank.
    return r.fields.size() == 1 && without_blanks_around(r.fields[0]).empty();
}

// The records of RFC 4180 text: fields split at commas, a field in double
// quotes may hold commas, line ends and "" for a quote; a record ends at
// LF or CR LF outside quotes. *open_quote is the line of a quote that
// never closes, or 0.
std::vector<Record> csv_records(std::string_view text, int* open_quote)
{
    std::vector<Record> records;
    // A record starts with one empty field, so that fields.back() is valid from the first
    // character on.
    Record record{1, {""}};
    int line = 1;
    bool quoted = false;
    int quote_line = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote stands for one, and both characters are used up here: "a ""b"""
            // reads as a "b".
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                record.fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Line ends inside quotes are counted as well, so the line numbers of later
                // records stay right.
                line += c == '\n' ? 1 : 0;
                record.fields.back() += c;
            }
        } else if (c == '"' && without_blanks_around(record.fields.back()).empty()) {
            // Only blanks have come before this quote in its field, and they are dropped. A quote
            // after other text is kept as an ordinary character.
            quoted = true;
            quote_line = line;
            record.fields.back().clear();
        } else if (c == ',') {
            record.fields.emplace_back();
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            // CR LF is passed over as one line end; a CR without an LF stays in the field.
            i += c == '\r' ? 1 : 0;
            records.push_back(record);
            record = Record{++line, {""}};
        } else {
            record.fields.back() += c;
        }
    }
    *open_quote = quoted ? quote_line : 0;
    // Text that ends with a line end leaves an empty record here, which is not kept; a last row
    // without a line end is.
    if (!blank(record) || record.fields.size() > 1) {
        records.push_back(record);
    }
    return records;
}


} // namespace

OmmFile read_omm_csv(std::string_view text)
{
    OmmFile file;
    int open_quote = 0;
    std::vector<Record> records = csv_records(text, &open_quote);
    if (open_quote != 0) {
        file.problem = "line " + std::to_string(open_quote) + ": a quoted CSV field is never closed";
        return file;
    }
    std::size_t at = 0;
    while (at < records.size() && blank(records[at])) {
        ++at;
    }
    if (at == records.size()) {
        return file;
    }
    std::vector<std::string> header;
    for (const std::string& name : records[at].fields) {
        header.push_back(upper_case(without_blanks_around(name)));
    }
    const int header_line = records[at].line;
    int row = 1; // the header's row, as a spreadsheet counts
    for (++at; at < records.size(); ++at) {
        const Record& r = records[at];
        if (blank(r)) {
            continue;
        }
        ++row;
        OmmSet set;
        set.where = "row " + std::to_string(row);
        if (r.fields.size() != header.size()) {
            set.problem = "it has " + std::to_string(r.fields.size()) + " fields where the header on line " +
                          std::to_string(header_line) + " names " + std::to_string(header.size());
        }
        // A row of the wrong length still gets the fields that pair up, so that its rejection can
        // give a name and catalogue number.
        for (std::size_t k = 0; k < header.size() && k < r.fields.size(); ++k) {
            set.fields.emplace_back(header[k], without_blanks_around(r.fields[k]));
        }
        file.sets.push_back(set);
    }
    return file;
}

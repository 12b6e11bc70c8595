#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "common/input_text.h"
#include "convert/omm_sets.h"

namespace {

// The most columns a header may name: OMM has some forty keywords.
constexpr std::size_t k_most_columns = 256;

// The reading of RFC 4180 text one character at a time: fields split at
// commas, a field in double quotes may hold commas, line ends and "" for a
// quote; a record ends at LF, CR LF or a lone CR outside quotes. A record
// keeps at most the fields its header has room for and counts the rest,
// so that a row of commas costs nothing.
class CsvReader {
public:
    explicit CsvReader(const OmmSetTaker& take) : take_(take) {}

    std::string read(std::string_view text);

private:
    void add_character(char c)
    {
        if (fields_.size() <= room()) {
            fields_.back() += c;
        }
    }
    void next_field()
    {
        if (fields_.size() <= room()) {
            fields_.emplace_back();
        } else {
            ++fields_past_;
        }
    }
    std::size_t room() const { return header_.empty() ? k_most_columns : header_.size(); }
    std::size_t field_count() const { return fields_.size() + fields_past_; }
    bool blank() const { return field_count() == 1 && without_blanks_around(fields_[0]).empty(); }
    std::string end_record();
    std::string take_header();

    const OmmSetTaker& take_;
    std::vector<std::string> header_;
    int header_line_ = 0;
    int row_ = 1; // the header's row, as a spreadsheet counts
    std::vector<std::string> fields_{""};
    std::size_t fields_past_ = 0;
    int line_ = 1;        // where the reading stands
    int record_line_ = 1; // where the record began
};

std::string CsvReader::take_header()
{
    if (field_count() > k_most_columns) {
        return "line " + std::to_string(record_line_) + ": the CSV header names more than " +
               std::to_string(k_most_columns) + " columns";
    }
    for (const std::string& name : fields_) {
        header_.push_back(upper_case(without_blanks_around(name)));
    }
    header_line_ = record_line_;
    for (std::size_t k = 0; k < header_.size(); ++k) {
        if (!header_[k].empty() && std::find(header_.begin(), header_.begin() + static_cast<std::ptrdiff_t>(k),
                                             header_[k]) != header_.begin() + static_cast<std::ptrdiff_t>(k)) {
            return "line " + std::to_string(header_line_) + ": the CSV header names the column " +
                   quoted_token(header_[k]) + " twice";
        }
    }
    return "";
}

std::string CsvReader::end_record()
{
    std::string problem;
    if (!blank() && header_.empty()) {
        problem = take_header();
    } else if (!blank()) {
        ++row_;
        OmmSet set;
        set.where = "row " + std::to_string(row_);
        if (field_count() != header_.size()) {
            set.problem = "it has " + std::to_string(field_count()) + " fields where the header on line " +
                          std::to_string(header_line_) + " names " + std::to_string(header_.size());
        }
        for (std::size_t k = 0; k < header_.size() && k < fields_.size(); ++k) {
            set.fields.emplace_back(header_[k], without_blanks_around(fields_[k]));
        }
        take_(std::move(set));
    }
    fields_.assign(1, "");
    fields_past_ = 0;
    record_line_ = line_;
    return problem;
}

std::string CsvReader::read(std::string_view text)
{
    bool quoted = false;
    int quote_line = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool crlf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                add_character('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                line_ += c == '\n' || (c == '\r' && !crlf) ? 1 : 0;
                add_character(c);
            }
        } else if (c == '"' && (fields_.size() > room() || without_blanks_around(fields_.back()).empty())) {
            quoted = true;
            quote_line = line_;
            if (fields_.size() <= room()) {
                fields_.back().clear();
            }
        } else if (c == ',') {
            next_field();
        } else if (c == '\n' || c == '\r') {
            i += crlf ? 1 : 0;
            ++line_;
            if (std::string problem = end_record(); !problem.empty()) {
                return problem;
            }
        } else {
            add_character(c);
        }
    }
    if (quoted) {
        return "line " + std::to_string(quote_line) + ": a quoted CSV field is never closed";
    }
    return blank() ? std::string() : end_record();
}

} // namespace

std::string read_omm_csv(std::string_view text, const OmmSetTaker& take)
{
    CsvReader reader(take);
    return reader.read(text);
}

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

#include "common/input_text.h"
#include "convert/omm_sets.h"

namespace {

using Json = nlohmann::json;

// A JSON number as the shortest text that reads back to the same double,
// so that it converts like the same digits written as a string.
std::string number_text(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The line of a byte position (from 1) of the text.
int line_of(std::string_view text, std::size_t byte)
{
    const std::size_t end = std::min(byte, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// The parser's reason without its own prefix and position.
std::string reason_of(const std::string& what)
{
    const std::size_t colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// The sets of a JSON text as the parser meets its parts: an object at the
// top, or each object of an array at the top, is a set; its scalar values
// are keywords, its arrays and objects are skipped (an empty value). Only
// the set at hand is held.
class JsonSets : public nlohmann::json_sax<Json> {
public:
    JsonSets(std::string_view text, const OmmSetTaker& take) : text_(text), take_(take) {}

    std::string problem;

    bool null() override { return value(""); }
    bool boolean(bool v) override { return value(v ? "true" : "false"); }
    bool number_integer(number_integer_t v) override { return value(std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return value(std::to_string(v)); }
    bool number_float(number_float_t v, const string_t&) override { return value(number_text(v)); }
    bool string(string_t& v) override { return value(v); }
    bool binary(binary_t&) override { return value(""); }
    bool key(string_t& k) override
    {
        if (depth_ == set_depth_) {
            key_ = upper_case(k);
        }
        return true;
    }
    bool start_object(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override
    {
        const std::string what = e.what();
        if (what.rfind("[json.exception.out_of_range", 0) == 0) {
            // A number beyond a double, say: its position says little.
            problem = "the JSON does not read (" + what.substr(what.find("] ") + 2) + ")";
            return false;
        }
        problem = "line " + std::to_string(line_of(text_, position)) + ": the JSON is not well formed (" +
                  reason_of(e.what()) + ")";
        return false;
    }

private:
    // A scalar: a keyword's value in a set, else (at the top, or in the
    // top array) a set that is not an object.
    bool value(const std::string& text)
    {
        if (depth_ == set_depth_ && in_set_) {
            set_.fields.emplace_back(key_, without_blanks_around(text));
        } else if (depth_ == set_depth_ - 1) {
            begin_set();
            set_.problem = "it is not an object of OMM keywords";
            take_(std::move(set_));
        }
        return true;
    }

    bool open(bool object)
    {
        if (++depth_ > k_most_omm_depth) {
            problem = "the JSON nests more than " + std::to_string(k_most_omm_depth) +
                      " deep, which no OMM does";
            return false;
        }
        if (depth_ == 1) {
            set_depth_ = object ? 1 : 2;
        }
        if (depth_ == set_depth_) {
            begin_set();
            in_set_ = object;
            if (!object) {
                set_.problem = "it is not an object of OMM keywords";
            }
        } else if (depth_ == set_depth_ + 1 && in_set_) {
            set_.fields.emplace_back(key_, ""); // an array or object as a value: none
        }
        return true;
    }

    bool close()
    {
        if (depth_ == set_depth_) {
            take_(std::move(set_));
            in_set_ = false;
        }
        --depth_;
        return true;
    }

    void begin_set()
    {
        set_ = OmmSet{};
        set_.where = "object " + std::to_string(++sets_);
    }

    std::string_view text_;
    const OmmSetTaker& take_;
    OmmSet set_;
    std::string key_;
    int depth_ = 0;
    int set_depth_ = 1; // the depth of the sets' objects
    bool in_set_ = false;
    int sets_ = 0;
};

} // namespace

std::string read_omm_json(std::string_view text, const OmmSetTaker& take)
{
    JsonSets sets(text, take);
    try {
        Json::sax_parse(text.begin(), text.end(), &sets);
    } catch (const Json::exception& e) {
        // A number beyond a double, say: the parser gives no position.
        const std::string what = e.what();
        return "the JSON does not read (" + what.substr(what.find("] ") + 2) + ")";
    }
    return sets.problem;
}

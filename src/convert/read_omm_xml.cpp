#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include <expat.h>

#include "common/input_text.h"
#include "convert/omm_sets.h"

namespace {

// What the parse has gathered: the sets, and where it stands.
struct XmlWalk {
    const OmmSetTaker* take = nullptr;
    XML_Parser parser = nullptr;
    OmmSet set;                       // the omm at hand
    int sets = 0;
    std::string problem;
    int omm_depth = 0;                // the depth of the open omm element, or 0
    std::vector<bool> holds_elements; // for each open element
    std::string text;                 // since the last element began
};

std::string local_name(const char* name)
{
    std::string n = name;
    const std::size_t colon = n.rfind(':');
    return colon == std::string::npos ? n : n.substr(colon + 1);
}



void XMLCALL element_start(void* data, const XML_Char* name, const XML_Char**)
{
    auto* walk = static_cast<XmlWalk*>(data);
    if (!walk->holds_elements.empty()) {
        walk->holds_elements.back() = true;
    }
    walk->holds_elements.push_back(false);
    walk->text.clear();
    if (walk->holds_elements.size() > static_cast<std::size_t>(k_most_omm_depth)) {
        walk->problem = "line " + std::to_string(XML_GetCurrentLineNumber(walk->parser)) +
                        ": the XML nests more than " + std::to_string(k_most_omm_depth) + " deep, which no OMM does";
        XML_StopParser(walk->parser, XML_FALSE);
        return;
    }
    if (walk->omm_depth == 0 && upper_case(local_name(name)) == "OMM") {
        walk->omm_depth = static_cast<int>(walk->holds_elements.size());
        walk->set = OmmSet{};
        walk->set.where = "message " + std::to_string(++walk->sets);
    }
}

// An element inside an omm that holds only text is a keyword and its value.
void XMLCALL element_end(void* data, const XML_Char* name)
{
    auto* walk = static_cast<XmlWalk*>(data);
    const int depth = static_cast<int>(walk->holds_elements.size());
    if (walk->omm_depth != 0 && depth > walk->omm_depth && !walk->holds_elements.back()) {
        walk->set.fields.emplace_back(upper_case(local_name(name)), without_blanks_around(walk->text));
    }
    if (depth == walk->omm_depth) {
        walk->omm_depth = 0;
        (*walk->take)(std::move(walk->set));
    }
    walk->holds_elements.pop_back();
    walk->text.clear();
}

// The text of the element at hand; text between elements is not kept.
void XMLCALL characters(void* data, const XML_Char* s, int length)
{
    auto* walk = static_cast<XmlWalk*>(data);
    if (walk->omm_depth != 0) {
        walk->text.append(s, static_cast<std::size_t>(length));
    }
}

// True for the start of an HTML page: what a server sends for an error.
bool web_page(std::string_view text)
{
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(" \t\r\n")));
    std::string start;
    for (char c : text.substr(0, 64)) {
        start += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return start.rfind("<!doctype html", 0) == 0 || start.rfind("<html", 0) == 0;
}

} // namespace

std::string read_omm_xml(std::string_view text, const OmmSetTaker& take)
{
    if (web_page(text)) {
        return "it is a web page, not element sets (what a server sends for a failed request)";
    }
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        return "too large to read as XML";
    }
    XML_Parser parser = XML_ParserCreate(nullptr);
    XmlWalk walk;
    walk.take = &take;
    walk.parser = parser;
    XML_SetUserData(parser, &walk);
    XML_SetElementHandler(parser, element_start, element_end);
    XML_SetCharacterDataHandler(parser, characters);
    if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_ERROR &&
        walk.problem.empty()) {
        walk.problem = "line " + std::to_string(XML_GetCurrentLineNumber(parser)) +
                       ": the XML is not well formed (" + XML_ErrorString(XML_GetErrorCode(parser)) + ")";
    }
    XML_ParserFree(parser);
    return walk.problem;
}

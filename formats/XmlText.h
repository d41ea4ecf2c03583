#pragma once
// XML text as the workbooks we write hold it: one escaper for the character
// data of a text a spreadsheet shows (a shared string, an inline string), one
// for attribute values. Pure.

#include <string>
#include <string_view>

namespace fa {

// A cell's text as XML character data. &, < and > become entities;
// characters XML 1.0 cannot hold (control characters other than tab and line
// feed, and DEL) and the carriage return (which XML readers turn into a line
// feed) are written _xHHHH_, the form spreadsheets decode back; and a text
// that itself reads so ("a_x0041_b") has its underscore written _x005F_, so
// that it reads back as written and not as "aAb".
void appendCellText(std::string& out, std::string_view text);

// The text with only the _xHHHH_ escapes of appendCellText, for a writer
// that makes the entities itself (pugixml's text nodes).
std::string cellTextEscapes(std::string_view text);

// An attribute value between double quotes: &, <, >, " as entities, the
// carriage return as &#13;; control characters XML 1.0 cannot hold are
// dropped.
void appendXmlAttribute(std::string& out, std::string_view text);

}  // namespace fa

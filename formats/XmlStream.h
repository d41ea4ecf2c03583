#pragma once
// XmlStream: a pull reader of XML text that arrives in pieces, for parts far
// larger than anything worth keeping of them (a worksheet, its shared
// strings). It holds the token in hand and the bytes not yet read, never the
// document: memory follows the longest token, not the part.
//
// Elements come as Start (name, attributes) and End events, an empty
// element <c/> as a Start followed by its End; character data (CDATA
// sections included) as Text, entities resolved. Comments, processing
// instructions and the declaration are skipped; a document type declaration
// is refused (a workbook part has none, and its entities could expand), as
// is a NUL byte in text or a value (XML has no such character).
// Names are local: "x:row" is "row". Not thread-safe; pure.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fa {

class XmlStream {
 public:
  enum class Event {
    Start,     // an element begins: name(), attribute()
    End,       // an element ends: name()
    Text,      // character data: text()
    NeedMore,  // feed() more, or finish()
    Done,      // the input ended where it may
    Error,     // not well-formed, or a token longer than the limit: stop reading
  };

  // Tokens longer than mostToken bytes (a cell's text, a tag) are an Error.
  explicit XmlStream(std::size_t mostToken = std::size_t{1} << 20) : m_mostToken(mostToken) {}

  // Appends the next piece of the text.
  void feed(std::string_view piece);
  // No more pieces will come.
  void finish() { m_finished = true; }
  Event next();

  std::string_view name() const { return m_fromLastEmpty ? m_lastEmptyName : m_name; }
  // The value of the element's attribute of that local name; empty when it
  // has none. Valid until the next call of next().
  std::string_view attribute(std::string_view name) const;
  const std::string& text() const { return m_text; }
  // Elements open now (the one of a Start counts, that of an End no more).
  int depth() const { return m_depth; }

 private:
  Event startTag(std::size_t end);
  Event textUpTo(std::size_t end);
  // Appends the text with its entities resolved; false for an unknown one.
  static bool decode(std::string_view raw, std::string& out);
  Event needMore();

  std::size_t m_mostToken;
  std::string m_buffer;
  std::size_t m_pos = 0;
  bool m_finished = false;
  bool m_pendingEnd = false;  // after the Start of an empty element
  int m_depth = 0;
  std::string m_name;
  std::vector<std::pair<std::string, std::string>> m_attributes;
  std::size_t m_attributeCount = 0;
  std::string m_text;
  // The last empty element read, as written and as read: a run of the same
  // one (<c/><c/>...) is told without reading each again.
  std::string m_lastEmpty;
  std::string m_lastEmptyName;
  std::vector<std::pair<std::string, std::string>> m_lastEmptyAttributes;
  std::size_t m_lastEmptyCount = 0;
  bool m_fromLastEmpty = false;  // the element in hand is that one again
};

}  // namespace fa

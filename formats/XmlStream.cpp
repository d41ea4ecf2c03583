/*
 * Turns XML text that arrives in pieces into events: the caller calls next() until Done or Error,
 * and on NeedMore feeds a piece or finishes before calling again. next() looks at the unread bytes
 * from m_pos on and picks the kind of token by its first characters. m_pos moves only past whole
 * tokens, so one that is cut off stays in the buffer and is scanned again from its start after the
 * next feed. m_depth counts the open elements and decides whether text is allowed and whether the
 * input may end.
 */
#include "formats/XmlStream.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace fa {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view localName(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Expects a code that decode has checked, so four bytes are enough. U+540D takes the three-byte
// form: E0|5, 80|10 and 80|0D (hex) give E5 90 8D.
void appendUtf8(unsigned code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

void XmlStream::feed(std::string_view piece) {
  // What was read goes first, so the buffer holds one token and a piece.
  if (m_pos > 0) {
    // Names, attribute values and text are held as copies outside the buffer, so they outlast this
    // erase.
    m_buffer.erase(0, m_pos);
    m_pos = 0;
  }
  m_buffer.append(piece);
}

XmlStream::Event XmlStream::needMore() {
  if (!m_finished) {
    // Bounds the buffer when a token never closes: with the default limit, more than 1048592
    // unread bytes are an Error. Once the input is finished, an incomplete token can no longer be
    // completed and is an Error at any size.
    return m_buffer.size() - m_pos > m_mostToken + 16 ? Event::Error : Event::NeedMore;
  }
  return Event::Error;
}

std::string_view XmlStream::attribute(std::string_view name) const {
  const auto& attributes = m_fromLastEmpty ? m_lastEmptyAttributes : m_attributes;
  const std::size_t count = m_fromLastEmpty ? m_lastEmptyCount : m_attributeCount;
  // Goes by the count, not the vector's size: entries past it are left from earlier tags and kept
  // so their strings can be reused.
  for (std::size_t a = 0; a < count; ++a) {
    if (localName(attributes[a].first) == name) return attributes[a].second;
  }
  return {};
}

// Appends to out, which may hold part of the result when this returns false; the callers then
// report Error.
bool XmlStream::decode(std::string_view raw, std::string& out) {
  // XML has no NUL character, not even as a reference.
  if (raw.find('\0') != std::string_view::npos) return false;
  std::size_t from = 0;
  for (std::size_t amp = raw.find('&'); amp != std::string_view::npos; amp = raw.find('&', from)) {
    out.append(raw.substr(from, amp - from));
    const std::size_t semicolon = raw.find(';', amp);
    // The longest code point, &#x10FFFF;, has its semicolon 9 places after the ampersand, so 12
    // leaves room for a few leading zeros while a stray ampersand is refused early.
    if (semicolon == std::string_view::npos || semicolon - amp > 12) return false;
    const std::string_view entity = raw.substr(amp + 1, semicolon - amp - 1);
    if (entity == "lt") {
      out += '<';
    } else if (entity == "gt") {
      out += '>';
    } else if (entity == "amp") {
      out += '&';
    } else if (entity == "quot") {
      out += '"';
    } else if (entity == "apos") {
      out += '\'';
    } else if (entity.size() > 1 && entity[0] == '#') {
      const bool hex = entity[1] == 'x' || entity[1] == 'X';
      const std::string_view digits = entity.substr(hex ? 2 : 1);
      unsigned code = 0;
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
      // All digits must be used up, so "12a" fails, as does a number too large for the type.
      // Surrogates are no characters and have no valid UTF-8 form.
      if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
          code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return false;
      }
      appendUtf8(code, out);
    } else {
      return false;
    }
    // The search goes on in raw behind the semicolon, never in the output, so "&amp;lt;" yields
    // the text "&lt;" and is not resolved twice.
    from = semicolon + 1;
  }
  out.append(raw.substr(from));
  return true;
}

XmlStream::Event XmlStream::textUpTo(std::size_t end) {
  m_text.clear();
  // The limit applies to the bytes as written, before entities shrink them.
  if (end - m_pos > m_mostToken) return Event::Error;
  if (!decode(std::string_view(m_buffer).substr(m_pos, end - m_pos), m_text)) return Event::Error;
  m_pos = end;
  return Event::Text;
}

XmlStream::Event XmlStream::startTag(std::size_t end) {
  // m_pos is at '<', end at the closing '>'.
  std::string_view tag = std::string_view(m_buffer).substr(m_pos + 1, end - m_pos - 1);
  const bool empty = !tag.empty() && tag.back() == '/';
  if (empty) tag.remove_suffix(1);
  std::size_t i = 0;
  while (i < tag.size() && !isSpace(tag[i])) ++i;
  if (i == 0) return Event::Error;
  m_name.assign(localName(tag.substr(0, i)));
  m_attributeCount = 0;
  while (true) {
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (i == tag.size()) break;
    const std::size_t nameStart = i;
    while (i < tag.size() && tag[i] != '=' && !isSpace(tag[i])) ++i;
    const std::string_view attributeName = tag.substr(nameStart, i - nameStart);
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (attributeName.empty() || i == tag.size() || tag[i] != '=') return Event::Error;
    ++i;
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (i == tag.size() || (tag[i] != '"' && tag[i] != '\'')) return Event::Error;
    const char quote = tag[i++];
    // Only the quote that opened the value closes it; the other kind may stand inside.
    const std::size_t close = tag.find(quote, i);
    if (close == std::string_view::npos) return Event::Error;
    if (m_attributeCount == m_attributes.size()) m_attributes.emplace_back();
    auto& [storedName, value] = m_attributes[m_attributeCount++];
    storedName.assign(attributeName);
    value.clear();
    if (!decode(tag.substr(i, close - i), value)) return Event::Error;
    i = close + 1;
  }
  if (empty) {
    // Kept from "<" through ">", and only after the whole tag was read without error. Equal bytes
    // then mean an equal name and attributes, which next() relies on.
    m_lastEmpty.assign(m_buffer, m_pos, end + 1 - m_pos);
    m_lastEmptyName = m_name;
    // Grows but never shrinks, so the strings of earlier, longer tags keep their storage.
    m_lastEmptyAttributes.resize(std::max(m_lastEmptyAttributes.size(), m_attributeCount));
    for (std::size_t a = 0; a < m_attributeCount; ++a) m_lastEmptyAttributes[a] = m_attributes[a];
    m_lastEmptyCount = m_attributeCount;
  }
  m_pos = end + 1;
  // An empty element is counted as open too; the End that m_pendingEnd calls for takes it off
  // again.
  ++m_depth;
  m_pendingEnd = empty;
  return Event::Start;
}

XmlStream::Event XmlStream::next() {
  if (m_pendingEnd) {
    // The end of the element in hand: its name stays.
    m_pendingEnd = false;
    --m_depth;
    return Event::End;
  }
  // Cleared only after the pending End has been given, so name() still answers from the remembered
  // element during that End.
  m_fromLastEmpty = false;
  while (true) {
    if (m_pos == m_buffer.size()) {
      if (!m_finished) return Event::NeedMore;
      return m_depth == 0 ? Event::Done : Event::Error;
    }
    const std::string_view rest = std::string_view(m_buffer).substr(m_pos);
    if (rest.front() != '<') {
      const std::size_t lt = rest.find('<');
      if (lt == std::string_view::npos) {
        // Text is held back until the next "<" arrives, so a run split over pieces comes as one
        // event. A comment or CDATA section inside it still divides it: "a<!-- -->b" gives two
        // Text events.
        if (!m_finished) return needMore();
        // Blanks after the root element are no text.
        if (m_depth == 0 && rest.find_first_not_of(" \t\r\n") == std::string_view::npos) {
          m_pos = m_buffer.size();
          continue;
        }
        return Event::Error;
      }
      if (m_depth == 0) {
        // Only blanks (and a byte-order mark) stand outside the root.
        std::string_view outside = rest.substr(0, lt);
        if (outside.starts_with("\xEF\xBB\xBF")) outside.remove_prefix(3);
        if (outside.find_first_not_of(" \t\r\n") != std::string_view::npos) return Event::Error;
        m_pos += lt;
        continue;
      }
      // Blanks between elements inside the root are reported as well; here they cannot be told
      // from content.
      return textUpTo(m_pos + lt);
    }
    // The remembered bytes end with ">", so a match is a whole tag and not the beginning of a
    // longer one.
    if (!m_lastEmpty.empty() && rest.starts_with(m_lastEmpty)) {
      m_fromLastEmpty = true;
      m_pos += m_lastEmpty.size();
      ++m_depth;
      m_pendingEnd = true;
      return Event::Start;
    }
    if (rest.size() < 2) return needMore();
    if (rest[1] == '?' || rest.starts_with("<!--")) {
      const std::string_view close = rest[1] == '?' ? "?>" : "-->";
      const std::size_t end = rest.find(close, 2);
      if (end == std::string_view::npos) return needMore();
      m_pos += end + close.size();
      continue;
    }
    if (rest[1] == '!') {
      constexpr std::string_view kCdata = "<![CDATA[";
      // Fewer than 9 bytes, such as "<!-", may still turn into a comment or a CDATA section, so
      // nothing is refused yet.
      if (rest.size() < kCdata.size()) return needMore();
      if (!rest.starts_with(kCdata) || m_depth == 0) return Event::Error;
      const std::size_t end = rest.find("]]>", kCdata.size());
      if (end == std::string_view::npos) return needMore();
      if (end - kCdata.size() > m_mostToken) return Event::Error;
      // Taken as written: "&amp;" stays five characters here. As decode is bypassed, the NUL check
      // has to be made separately.
      m_text.assign(rest.substr(kCdata.size(), end - kCdata.size()));
      if (m_text.find('\0') != std::string::npos) return Event::Error;
      m_pos += end + 3;
      return Event::Text;
    }
    if (rest[1] == '/') {
      const std::size_t end = rest.find('>');
      if (end == std::string_view::npos) return needMore();
      std::string_view tag = rest.substr(2, end - 2);
      while (!tag.empty() && isSpace(tag.back())) tag.remove_suffix(1);
      if (m_depth == 0 || tag.empty()) return Event::Error;
      m_name.assign(localName(tag));
      // An end tag has no attributes, so those of the last start tag must not show through.
      m_attributeCount = 0;
      m_pos += end + 1;
      --m_depth;
      return Event::End;
    }
    // A start tag ends at the first '>' outside its quoted values.
    char quote = 0;
    std::size_t end = 1;
    for (; end < rest.size(); ++end) {
      const char c = rest[end];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    if (end == rest.size()) return needMore();
    // end counts from "<". For <c v="a>b"> the ">" at 7 is inside quotes and the one at 10 ends
    // the tag.
    return startTag(m_pos + end);
  }
}

}  // namespace fa

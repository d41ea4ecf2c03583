#include "formats/SharedStrings.h"

#include "formats/PackageParts.h"
#include "formats/XmlText.h"

namespace fa {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool SharedStrings::parse(std::string_view xml) {
  pugi::xml_document document;
  if (!opc::parseXml(document, xml) || !document.child("sst")) return false;
  std::deque<Item> items;
  for (const pugi::xml_node si : document.child("sst").children("si")) {
    const pugi::xml_node t = si.child("t");
    if (t && !t.next_sibling() && t == si.first_child()) {
      items.push_back({t.text().get(), false});
    } else {
      items.push_back({opc::markupOfChildren(si), true});
    }
  }
  m_items = std::move(items);
  m_index.clear();
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (!m_items[i].markup) m_index.emplace(m_items[i].text, static_cast<std::uint32_t>(i));
  }
  return true;
}

std::uint32_t SharedStrings::add(std::string_view text) {
  if (const auto found = m_index.find(text); found != m_index.end()) return found->second;
  const auto index = static_cast<std::uint32_t>(m_items.size());
  m_items.push_back({std::string(text), false});
  m_index.emplace(m_items.back().text, index);
  return index;
}

std::string SharedStrings::xml(std::optional<std::size_t> uses) const {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  if (uses) out += " count=\"" + std::to_string(*uses) + '"';
  out += " uniqueCount=\"";
  out += std::to_string(m_items.size());
  out += "\">";
  for (const Item& item : m_items) {
    out += "<si>";
    if (item.markup) {
      out += item.text;
    } else if (!item.text.empty() && (isBlank(item.text.front()) || isBlank(item.text.back()))) {
      // Leading or trailing blanks survive only when asked for.
      out += "<t xml:space=\"preserve\">";
      appendCellText(out, item.text);
      out += "</t>";
    } else {
      out += "<t>";
      appendCellText(out, item.text);
      out += "</t>";
    }
    out += "</si>";
  }
  out += "</sst>";
  return out;
}

}  // namespace fa

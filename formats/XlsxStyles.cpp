#include "formats/XlsxStyles.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <pugixml.hpp>
#include <string_view>

#include "formats/PackageParts.h"

namespace fa {

namespace {

using opc::markupOf;

// A list of shared definitions (fonts or cell formats) with a lookup from
// markup to index, so that an identical definition is never added twice.
struct Table {
  pugi::xml_node parent;
  std::vector<pugi::xml_node> items;
  std::unordered_map<std::string, int> indexOf;

  void load(pugi::xml_node list, const char* itemName) {
    parent = list;
    for (pugi::xml_node item : list.children(itemName)) {
      indexOf.emplace(markupOf(item), static_cast<int>(items.size()));
      items.push_back(item);
    }
  }
  pugi::xml_node at(int index) const {
    return index >= 0 && index < static_cast<int>(items.size()) ? items[index] : items.front();
  }
  // Adds a copy of prototype changed by edit, or finds an equal one.
  template <typename Edit>
  int add(const pugi::xml_node& prototype, Edit edit) {
    pugi::xml_node copy = parent.append_copy(prototype);
    edit(copy);
    const std::string key = markupOf(copy);
    if (const auto found = indexOf.find(key); found != indexOf.end()) {
      parent.remove_child(copy);
      return found->second;
    }
    const int index = static_cast<int>(items.size());
    indexOf.emplace(key, index);
    items.push_back(copy);
    parent.attribute("count") ? parent.attribute("count").set_value(index + 1)
                              : parent.append_attribute("count").set_value(index + 1);
    return index;
  }
};

// Excel reads a font's children only in one order (b, i, ..., sz, color,
// name, family, charset, scheme), although the schema allows any.
bool followsFontColour(std::string_view child) {
  return child == "name" || child == "family" || child == "charset" || child == "scheme";
}

void setAttribute(pugi::xml_node node, const char* name, const char* value) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) attribute = node.append_attribute(name);
  attribute.set_value(value);
}

}  // namespace

struct XlsxStyles::Sheet {
  pugi::xml_document document;
  Table fonts;
  Table formats;
};

XlsxStyles::XlsxStyles() = default;
XlsxStyles::~XlsxStyles() = default;

Status XlsxStyles::parse(const std::string& xml) {
  auto sheet = std::make_unique<Sheet>();
  const pugi::xml_parse_result parsed = sheet->document.load_buffer(
      xml.data(), xml.size(),
      pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single);
  if (!parsed)
    return Status::failure(std::string("unreadable style sheet: ") + parsed.description());
  const pugi::xml_node root = sheet->document.child("styleSheet");
  sheet->fonts.load(root.child("fonts"), "font");
  sheet->formats.load(root.child("cellXfs"), "xf");
  if (sheet->fonts.items.empty() || sheet->formats.items.empty()) {
    return Status::failure("the style sheet has no fonts or no cell formats");
  }
  m_sheet = std::move(sheet);
  m_derived.clear();
  m_numberFormats.clear();
  return Status::success();
}

std::string XlsxStyles::serialize() const {
  return m_sheet ? opc::xmlText(m_sheet->document) : std::string();
}

int XlsxStyles::withBold(int format) { return derive(format, Change::Bold, 0); }

int XlsxStyles::withFontColour(int format, std::uint32_t rgb) {
  return derive(format, Change::FontColour, rgb & 0xFFFFFF);
}

int XlsxStyles::withCentredText(int format) { return derive(format, Change::Centre, 0); }

int XlsxStyles::withWrappedText(int format) { return derive(format, Change::Wrap, 0); }

int XlsxStyles::withNumberFormat(int format, std::string_view code) {
  if (!m_sheet) return format;
  return derive(format, Change::NumberFormat, static_cast<std::uint32_t>(numberFormatId(code)));
}

// Formats of one's own take ids from 164 on; those below are built in.
int XlsxStyles::numberFormatId(std::string_view code) {
  if (const auto known = m_numberFormats.find(code); known != m_numberFormats.end())
    return known->second;
  pugi::xml_node root = m_sheet->document.child("styleSheet");
  pugi::xml_node list = root.child("numFmts");
  int id = 0;
  int highest = 163;
  for (const pugi::xml_node item : list.children("numFmt")) {
    highest = std::max(highest, item.attribute("numFmtId").as_int());
    if (!id && code == item.attribute("formatCode").value())
      id = item.attribute("numFmtId").as_int();
  }
  if (!id) {
    // The list of number formats comes first in a style sheet.
    if (!list) list = root.prepend_child("numFmts");
    id = highest + 1;
    pugi::xml_node item = list.append_child("numFmt");
    item.append_attribute("numFmtId") = id;
    item.append_attribute("formatCode") = std::string(code).c_str();
    setAttribute(list, "count",
                 std::to_string(
                     std::distance(list.children("numFmt").begin(), list.children("numFmt").end()))
                     .c_str());
  }
  m_numberFormats.emplace(std::string(code), id);
  return id;
}

int XlsxStyles::derive(int format, Change change, std::uint32_t argument) {
  if (!m_sheet) return format;
  if (format < 0 || format >= static_cast<int>(m_sheet->formats.items.size())) format = 0;
  const auto key = std::make_tuple(format, change, argument);
  if (const auto found = m_derived.find(key); found != m_derived.end()) return found->second;

  const pugi::xml_node prototype = m_sheet->formats.at(format);
  int result = format;
  auto realign = [&](auto set) {
    return m_sheet->formats.add(prototype, [&](pugi::xml_node xf) {
      pugi::xml_node alignment = xf.child("alignment");
      // Alignment comes first among an xf's children.
      if (!alignment) alignment = xf.prepend_child("alignment");
      set(alignment);
      setAttribute(xf, "applyAlignment", "1");
    });
  };
  if (change == Change::Centre) {
    result = realign([](pugi::xml_node alignment) {
      setAttribute(alignment, "horizontal", "center");
      setAttribute(alignment, "vertical", "center");
    });
  } else if (change == Change::Wrap) {
    result = realign([](pugi::xml_node alignment) { setAttribute(alignment, "wrapText", "1"); });
  } else if (change == Change::NumberFormat) {
    const std::string id = std::to_string(argument);
    result = m_sheet->formats.add(prototype, [&](pugi::xml_node xf) {
      setAttribute(xf, "numFmtId", id.c_str());
      setAttribute(xf, "applyNumberFormat", "1");
    });
  } else {
    const pugi::xml_node oldFont = m_sheet->fonts.at(prototype.attribute("fontId").as_int(0));
    const int font = m_sheet->fonts.add(oldFont, [&](pugi::xml_node copy) {
      if (change == Change::Bold) {
        pugi::xml_node bold = copy.child("b");
        if (!bold) bold = copy.prepend_child("b");
        bold.remove_attribute("val");
        return;
      }
      char rgb[9];
      std::snprintf(rgb, sizeof rgb, "FF%06X", static_cast<unsigned>(argument));
      pugi::xml_node colour = copy.child("color");
      if (!colour) {
        pugi::xml_node before;
        for (const pugi::xml_node child : copy.children()) {
          if (followsFontColour(child.name())) {
            before = child;
            break;
          }
        }
        colour = before ? copy.insert_child_before("color", before) : copy.append_child("color");
      }
      for (const char* name : {"theme", "indexed", "tint", "auto", "rgb"})
        colour.remove_attribute(name);
      colour.append_attribute("rgb").set_value(rgb);
    });
    const std::string fontId = std::to_string(font);
    result = m_sheet->formats.add(prototype, [&](pugi::xml_node xf) {
      setAttribute(xf, "fontId", fontId.c_str());
      setAttribute(xf, "applyFont", "1");
    });
  }
  m_derived.emplace(key, result);
  return result;
}

}  // namespace fa

#include "formats/PackageParts.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace fa::opc {

namespace {

std::string_view folderOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : part.substr(0, slash + 1);
}

std::vector<std::string> segments(std::string_view path) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view piece = path.substr(start, slash - start);
    if (piece == "..") {
      if (!result.empty()) result.pop_back();
    } else if (!piece.empty() && piece != ".") {
      result.emplace_back(piece);
    }
    start = slash + 1;
  }
  return result;
}

struct StringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string relationshipsPartOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  const std::string_view folder = folderOf(part);
  const std::string_view name = slash == std::string_view::npos ? part : part.substr(slash + 1);
  return std::string(folder) + "_rels/" + std::string(name) + ".rels";
}

std::string resolveTarget(std::string_view sourcePart, std::string_view target) {
  const std::string joined = target.starts_with('/')
                                 ? std::string(target)
                                 : std::string(folderOf(sourcePart)) + std::string(target);
  std::string result;
  for (const std::string& piece : segments(joined)) {
    if (!result.empty()) result += '/';
    result += piece;
  }
  return result;
}

std::string relativeTarget(std::string_view sourcePart, std::string_view targetPart) {
  const std::vector<std::string> from = segments(folderOf(sourcePart));
  const std::vector<std::string> to = segments(targetPart);
  std::size_t common = 0;
  while (common < from.size() && common + 1 < to.size() && from[common] == to[common]) ++common;
  std::string result;
  for (std::size_t i = common; i < from.size(); ++i) result += "../";
  for (std::size_t i = common; i < to.size(); ++i) {
    result += to[i];
    if (i + 1 < to.size()) result += '/';
  }
  return result;
}

bool parseXml(pugi::xml_document& document, std::string_view xml) {
  return document.load_buffer(
      xml.data(), xml.size(),
      pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single,
      pugi::encoding_utf8);
}

std::string xmlText(const pugi::xml_document& document) {
  StringWriter writer;
  document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return writer.text;
}

void appendDeclaration(pugi::xml_document& document) {
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  declaration.append_attribute("standalone") = "yes";
}

std::string markupOf(const pugi::xml_node& node) {
  StringWriter writer;
  node.print(writer, "", pugi::format_raw);
  return writer.text;
}

std::string markupOfChildren(const pugi::xml_node& node) {
  StringWriter writer;
  for (const pugi::xml_node child : node.children()) child.print(writer, "", pugi::format_raw);
  return writer.text;
}

bool Relationships::parse(std::string_view xml) {
  return parseXml(m_document, xml) && m_document.child("Relationships");
}

void Relationships::makeEmpty() {
  m_document.reset();
  appendDeclaration(m_document);
  m_document.append_child("Relationships").append_attribute("xmlns") =
      "http://schemas.openxmlformats.org/package/2006/relationships";
}

std::string Relationships::targetOfType(std::string_view sourcePart, std::string_view type) const {
  for (const pugi::xml_node r : m_document.child("Relationships").children("Relationship")) {
    if (type == r.attribute("Type").value() &&
        !equalsIgnoringCase(r.attribute("TargetMode").value(), "External")) {
      return resolveTarget(sourcePart, r.attribute("Target").value());
    }
  }
  return {};
}

std::string Relationships::targetOfId(std::string_view sourcePart, std::string_view id) const {
  const pugi::xml_node r =
      m_document.child("Relationships")
          .find_child_by_attribute("Relationship", "Id", std::string(id).c_str());
  return r ? resolveTarget(sourcePart, r.attribute("Target").value()) : std::string();
}

std::string Relationships::add(std::string_view type, std::string_view target) {
  pugi::xml_node root = m_document.child("Relationships");
  std::string id;
  for (int n = 1;; ++n) {
    id = "rId" + std::to_string(n);
    if (!root.find_child_by_attribute("Relationship", "Id", id.c_str())) break;
  }
  pugi::xml_node r = root.append_child("Relationship");
  r.append_attribute("Id") = id.c_str();
  r.append_attribute("Type") = std::string(type).c_str();
  r.append_attribute("Target") = std::string(target).c_str();
  return id;
}

bool ContentTypes::parse(std::string_view xml) {
  return parseXml(m_document, xml) && m_document.child("Types");
}

bool ContentTypes::hasDefault(std::string_view extension) const {
  for (const pugi::xml_node d : m_document.child("Types").children("Default")) {
    if (equalsIgnoringCase(d.attribute("Extension").value(), extension)) return true;
  }
  return false;
}

void ContentTypes::addDefault(std::string_view extension, std::string_view contentType) {
  pugi::xml_node types = m_document.child("Types");
  // Defaults come before overrides.
  const pugi::xml_node firstOverride = types.child("Override");
  pugi::xml_node d = firstOverride ? types.insert_child_before("Default", firstOverride)
                                   : types.append_child("Default");
  d.append_attribute("Extension") = std::string(extension).c_str();
  d.append_attribute("ContentType") = std::string(contentType).c_str();
}

void ContentTypes::addOverride(std::string_view part, std::string_view contentType) {
  pugi::xml_node o = m_document.child("Types").append_child("Override");
  o.append_attribute("PartName") = ("/" + std::string(part)).c_str();
  o.append_attribute("ContentType") = std::string(contentType).c_str();
}

}  // namespace fa::opc

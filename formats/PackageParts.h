#pragma once
// Helpers for the parts of an Office Open XML package: part paths, the
// relationship parts that link them, and the content-type table.
//
// Part names are written without a leading "/" ("xl/workbook.xml"), as zip
// entry names are. Relationship targets are resolved relative to the folder
// of their source part, unless they start with "/".

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace fa::opc {

inline constexpr const char* kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* kOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr const char* kWorksheet =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
inline constexpr const char* kStyles =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr const char* kSharedStrings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
inline constexpr const char* kDrawing =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
inline constexpr const char* kImage =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

// The package's own relationship part (_rels/.rels) of a workbook whose main
// part is xl/workbook.xml, as the program's own workbooks write it.
inline constexpr const char* kWorkbookPackageRelationships =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

inline constexpr const char* kCoreProperties =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";

inline constexpr const char* kSharedStringsType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline constexpr const char* kCorePropertiesType =
    "application/vnd.openxmlformats-package.core-properties+xml";
inline constexpr const char* kDrawingType =
    "application/vnd.openxmlformats-officedocument.drawing+xml";

// "xl/worksheets/sheet1.xml" -> "xl/worksheets/_rels/sheet1.xml.rels"; "" -> "_rels/.rels".
std::string relationshipsPartOf(std::string_view part);
// The part a target names, seen from sourcePart ("" for the package root).
std::string resolveTarget(std::string_view sourcePart, std::string_view target);
// The target by which sourcePart names targetPart ("../media/image1.png").
std::string relativeTarget(std::string_view sourcePart, std::string_view targetPart);

// Parses XML keeping the declaration and whitespace-only text such as a
// string of blanks; false when the text is not well-formed.
bool parseXml(pugi::xml_document& document, std::string_view xml);
std::string xmlText(const pugi::xml_document& document);
// Starts a part written from scratch with the declaration every part of the
// package carries: <?xml version="1.0" encoding="UTF-8" standalone="yes"?>.
void appendDeclaration(pugi::xml_document& document);
// The markup of one node, or of all children of a node, without indentation.
std::string markupOf(const pugi::xml_node& node);
std::string markupOfChildren(const pugi::xml_node& node);

// A relationship part of a source part; an absent part starts empty.
class Relationships {
 public:
  bool parse(std::string_view xml);  // false when not well-formed
  void makeEmpty();

  // The target part of the first relationship of that type or with that id;
  // "" when none.
  std::string targetOfType(std::string_view sourcePart, std::string_view type) const;
  std::string targetOfId(std::string_view sourcePart, std::string_view id) const;
  // Adds a relationship and returns its new id.
  std::string add(std::string_view type, std::string_view target);

  std::string xml() const { return xmlText(m_document); }

 private:
  pugi::xml_document m_document;
};

class ContentTypes {
 public:
  bool parse(std::string_view xml);
  bool hasDefault(std::string_view extension) const;
  void addDefault(std::string_view extension, std::string_view contentType);
  void addOverride(std::string_view part, std::string_view contentType);
  std::string xml() const { return xmlText(m_document); }

 private:
  pugi::xml_document m_document;
};

}  // namespace fa::opc

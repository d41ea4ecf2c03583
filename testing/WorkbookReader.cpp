/*
 * Reads a saved workbook into plain members that the accessors then look up. read() opens the zip
 * package and follows relationships from the package root to the workbook, then to its first
 * sheet, shared strings and styles. Strings and styles are loaded before the cells, because a cell
 * holds only indexes into them. Each cell is resolved into a finished CellLook, with numbers
 * rendered as text by shown(). Merges, core properties and the pictures of the sheet's drawing
 * come last, and the first required part that can't be read ends the run with a failure Status.
 */
#include "testing/WorkbookReader.h"

#include <pugixml.hpp>

#include "formats/PackageParts.h"

namespace fa::test {

namespace {

std::string textOf(const pugi::xml_node& stringItem) {
  // Plain <t> or rich-text runs <r><t>.
  std::string text;
  // The descendant search finds <t> at either depth, so both forms share one loop; an item with no
  // <t> gives an empty string.
  for (const pugi::xpath_node& t : stringItem.select_nodes(".//t")) text += t.node().text().get();
  return text;
}

// Matches on the end of the name because the namespace prefix is the writer's choice. With ":id",
// "r:id" matches but a sheet's "sheetId" does not. Without a match the result is empty.
std::string idAttribute(const pugi::xml_node& node, const char* suffix) {
  for (const pugi::xml_attribute a : node.attributes()) {
    if (std::string_view(a.name()).ends_with(suffix)) return a.value();
  }
  return {};
}

// Finds a direct child whatever its namespace prefix, so "xdr:pos" and "pos" both match "pos". A
// missing child gives a null node, on which pugixml lookups yield further null nodes or empty
// values, so calls can be nested without checks.
pugi::xml_node child(const pugi::xml_node& node, std::string_view localName) {
  for (const pugi::xml_node c : node.children()) {
    std::string_view name = c.name();
    if (const std::size_t colon = name.find(':'); colon != std::string_view::npos)
      name = name.substr(colon + 1);
    if (name == localName) return c;
  }
  return {};
}

// The number formats a workbook may use without listing them.
std::string builtInNumberFormat(int id) {
  switch (id) {
    case 0:
      return "General";
    case 1:
      return "0";
    case 2:
      return "0.00";
    case 3:
      return "#,##0";
    case 4:
      return "#,##0.00";
  }
  // Other ids get a label such as "built-in 14", which shown() doesn't recognise and so leaves the
  // number as written.
  return "built-in " + std::to_string(id);
}

// Digits grouped by three from the right: "1234567" gives "1,234,567".
std::string grouped(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three; i > 0 keeps one
    // from leading "123".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// A number's value as a format with a fixed number of decimals shows it,
// rounding the decimal text half away from zero (no binary doubles).
std::string shown(const std::string& value, const std::string& format) {
  const bool groups = format.starts_with("#,##");
  const std::size_t point = format.find('.');
  // Counts the characters after the point: "0.00" has length 4 and its point at 1, giving 2.
  const std::size_t decimals = point == std::string::npos ? 0 : format.size() - point - 1;
  // Any format but these four, "General" included, shows the value exactly as stored.
  if (format != "0" && format != "0.00" && format != "#,##0" && format != "#,##0.00") return value;
  bool negative = value.starts_with('-');
  std::string digits = negative ? value.substr(1) : value;
  const std::size_t dot = digits.find('.');
  std::string integer = digits.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : digits.substr(dot + 1);
  if (integer.empty() || integer.find_first_not_of("0123456789") != std::string::npos ||
      fraction.find_first_not_of("0123456789") != std::string::npos) {
    return value;  // an exponent or other form: not needed by the tests
  }
  // Decided before the resize below cuts off the digit it looks at. For "1234.565" and two
  // decimals that digit is the last 5, so the result rounds up.
  const bool roundUp = fraction.size() > decimals && fraction[decimals] >= '5';
  fraction.resize(decimals, '0');
  // Joining both parts lets a carry run across the decimal point: "1234" and "56" become "123456",
  // then "123457", shown as "1,234.57" when grouped.
  std::string all = integer + fraction;
  if (roundUp) {
    int i = static_cast<int>(all.size()) - 1;
    for (; i >= 0 && all[i] == '9'; --i) all[i] = '0';
    // Every digit was a 9, so the number grows by one: "9.995" with two decimals goes from "999"
    // to "000" to "1000" and shows as "10.00".
    if (i < 0)
      all.insert(all.begin(), '1');
    else
      ++all[i];
  }
  integer = all.substr(0, all.size() - decimals);
  fraction = all.substr(all.size() - decimals);
  // Drops leading zeros but keeps the last digit. For "000" the search finds nothing, and the
  // minimum with size - 1 leaves "0".
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
  // A negative value that rounds to zero loses its sign: "-0.004" shows as "0.00".
  if (all.find_first_not_of('0') == std::string::npos) negative = false;
  std::string out = negative ? "-" : "";
  out += groups ? grouped(integer) : integer;
  if (decimals > 0) out += "." + fraction;
  return out;
}

// DrawingML measures in EMU, 12700 to a point, so 127000 gives 10. An absent attribute gives 0.
double points(const pugi::xml_node& node, const char* attribute) {
  return node.attribute(attribute).as_llong() / 12700.0;
}

}  // namespace

// Fills the members as it goes, so after a failure they hold whatever was read up to that point.
// Cells, merges and pictures are added to what the object already holds.
Status WorkbookReader::read(const std::string& path) {
  if (Status status = m_package.read(path); !status.ok()) return status;
  // False both for a part the package lacks and for one that doesn't parse; the caller decides
  // whether that is an error.
  auto parse = [&](pugi::xml_document& document, const std::string& part) {
    const std::string* xml = m_package.find(part);
    return xml && opc::parseXml(document, *xml);
  };

  opc::Relationships root;
  if (!root.parse(*m_package.find("_rels/.rels")))
    return Status::failure("no package relationships");
  const std::string workbookPart = root.targetOfType("", opc::kOfficeDocument);
  pugi::xml_document workbook;
  if (!parse(workbook, workbookPart)) return Status::failure("no workbook");
  opc::Relationships workbookRels;
  workbookRels.parse(*m_package.find(opc::relationshipsPartOf(workbookPart)));
  // Only the first <sheet> listed is read. Its part is found through the relationship id further
  // down, not from a file name.
  const pugi::xml_node sheet = workbook.child("workbook").child("sheets").child("sheet");
  m_sheetName = sheet.attribute("name").value();
  m_printTitles = workbook.child("workbook")
                      .child("definedNames")
                      .find_child_by_attribute("definedName", "name", "_xlnm.Print_Titles")
                      .text()
                      .get();
  const std::string sheetPart = workbookRels.targetOfId(workbookPart, idAttribute(sheet, ":id"));

  std::vector<std::string> shared;
  pugi::xml_document strings;
  // Optional: a workbook with only numbers or inline strings may have no such part, and the list
  // then stays empty.
  if (parse(strings, workbookRels.targetOfType(workbookPart, opc::kSharedStrings))) {
    for (const pugi::xml_node si : strings.child("sst").children("si"))
      shared.push_back(textOf(si));
  }

  pugi::xml_document styles;
  if (!parse(styles, workbookRels.targetOfType(workbookPart, opc::kStyles))) {
    return Status::failure("no style sheet");
  }
  // Cells refer to these by position, so document order must be kept. The nodes are handles into
  // the styles document, which has to outlive them.
  std::vector<pugi::xml_node> fonts, borders, formats;
  for (const pugi::xml_node n : styles.child("styleSheet").child("fonts").children("font"))
    fonts.push_back(n);
  for (const pugi::xml_node n : styles.child("styleSheet").child("borders").children("border"))
    borders.push_back(n);
  for (const pugi::xml_node n : styles.child("styleSheet").child("cellXfs").children("xf"))
    formats.push_back(n);
  std::map<int, std::string> numberFormats;
  for (const pugi::xml_node n : styles.child("styleSheet").child("numFmts").children("numFmt"))
    numberFormats[n.attribute("numFmtId").as_int()] = n.attribute("formatCode").value();

  pugi::xml_document worksheet;
  if (!parse(worksheet, sheetPart)) return Status::failure("no worksheet " + sheetPart);
  m_sheetXml = *m_package.find(sheetPart);
  const pugi::xml_node ws = worksheet.child("worksheet");
  for (const pugi::xml_node row : ws.child("sheetData").children("row")) {
    // Only rows that state a height are stored; rowHeight() answers 0 for the others.
    if (row.attribute("ht"))
      m_rowHeights[row.attribute("r").as_int()] = row.attribute("ht").as_double();
    for (const pugi::xml_node c : row.children("c")) {
      const auto position = parseCellName(c.attribute("r").value());
      if (!position)
        return Status::failure(std::string("bad cell name ") + c.attribute("r").value());
      CellLook look;
      // A cell without a type attribute is a number.
      look.type = c.attribute("t").as_string("n");
      const std::string_view type = look.type;
      if (type == "s") {
        const unsigned index = c.child("v").text().as_uint();
        if (index >= shared.size()) return Status::failure("shared string index out of range");
        look.text = shared[index];
      } else if (type == "inlineStr") {
        look.text = textOf(c.child("is"));
      } else {
        look.value = c.child("v").text().get();
        look.text = look.value;
      }
      // A cell without a style uses format 0, so even a plain cell needs at least one <xf> in the
      // style sheet.
      const unsigned style = c.attribute("s").as_uint(0);
      if (style >= formats.size()) return Status::failure("cell format index out of range");
      const pugi::xml_node xf = formats[style];
      const int formatId = xf.attribute("numFmtId").as_int(0);
      const auto listed = numberFormats.find(formatId);
      // A format listed in the workbook wins over the built-in one with the same id.
      look.numberFormat =
          listed != numberFormats.end() ? listed->second : builtInNumberFormat(formatId);
      // Only numbers with a value are reformatted; other types keep the text set above.
      if (type == "n" && !look.value.empty()) look.text = shown(look.value, look.numberFormat);
      look.wrapped = xf.child("alignment").attribute("wrapText").as_bool();
      const unsigned fontId = xf.attribute("fontId").as_uint();
      if (fontId >= fonts.size()) return Status::failure("font index out of range");
      const pugi::xml_node font = fonts[fontId];
      const pugi::xml_node b = font.child("b");
      // A bare <b/> means bold, so a missing val reads as "1"; val="0" switches it off.
      look.bold = b && std::string_view(b.attribute("val").as_string("1")) != "0";
      const std::string rgb = font.child("color").attribute("rgb").value();
      // Eight digits carry alpha first, which is dropped: "FFFF0000" becomes "FF0000".
      look.fontColour = rgb.size() == 8 ? rgb.substr(2) : rgb;
      look.fontSize = font.child("sz").attribute("val").as_double();
      look.horizontal = xf.child("alignment").attribute("horizontal").value();
      look.vertical = xf.child("alignment").attribute("vertical").value();
      const unsigned borderId = xf.attribute("borderId").as_uint();
      // Unlike a bad font index, a border index out of range isn't an error; the cell just counts
      // as unbordered.
      if (borderId < borders.size()) {
        const pugi::xml_node border = borders[borderId];
        look.bordered = true;
        for (const char* side : {"left", "right", "top", "bottom"}) {
          if (!border.child(side).attribute("style")) look.bordered = false;
        }
      }
      // Comes last because the move empties look, and type is a view into it.
      m_cells[{position->row, position->column}] = std::move(look);
    }
  }
  for (const pugi::xml_node merge : ws.child("mergeCells").children("mergeCell")) {
    m_merges.push_back(merge.attribute("ref").value());
  }

  pugi::xml_document core;
  // A missing properties part is no failure; coreProperty() then returns empty strings.
  if (parse(core, root.targetOfType("", opc::kCoreProperties))) {
    for (const pugi::xml_node property : core.document_element().children())
      m_coreProperties[property.name()] = property.text().get();
  }

  if (const pugi::xml_node drawingNode = ws.child("drawing")) {
    opc::Relationships sheetRels;
    sheetRels.parse(*m_package.find(opc::relationshipsPartOf(sheetPart)));
    const std::string drawingPart =
        sheetRels.targetOfId(sheetPart, idAttribute(drawingNode, ":id"));
    pugi::xml_document drawing;
    if (!parse(drawing, drawingPart))
      return Status::failure("drawing part missing: " + drawingPart);
    opc::Relationships drawingRels;
    drawingRels.parse(*m_package.find(opc::relationshipsPartOf(drawingPart)));
    pugi::xml_document types;
    parse(types, "[Content_Types].xml");
    // Each child of the drawing's root is taken as one picture. An anchor without its own pos or
    // ext gets zeros for those measures.
    for (const pugi::xml_node anchor : drawing.document_element().children()) {
      Picture picture;
      const pugi::xml_node pos = child(anchor, "pos");
      const pugi::xml_node ext = child(anchor, "ext");
      picture.left = points(pos, "x");
      picture.top = points(pos, "y");
      picture.width = points(ext, "cx");
      picture.height = points(ext, "cy");
      const pugi::xml_node blip = child(child(child(anchor, "pic"), "blipFill"), "blip");
      picture.mediaPart = drawingRels.targetOfId(drawingPart, idAttribute(blip, ":embed"));
      // If the media part isn't in the package, bytes stays empty and the picture is still listed,
      // so a test can notice it.
      if (const std::string* bytes = m_package.find(picture.mediaPart)) picture.bytes = *bytes;
      // For "xl/media/image1.png" this gives "png", the key of the Default entry looked up next.
      // Without such an entry the content type is empty.
      const std::string extension = picture.mediaPart.substr(picture.mediaPart.rfind('.') + 1);
      picture.contentType = types.child("Types")
                                .find_child_by_attribute("Default", "Extension", extension.c_str())
                                .attribute("ContentType")
                                .value();
      m_pictures.push_back(std::move(picture));
    }
  }
  return Status::success();
}

// A name that doesn't parse gives the same empty look as an absent cell, so a mistyped name in a
// test doesn't raise an error.
CellLook WorkbookReader::cell(const std::string& name) const {
  const auto position = parseCellName(name);
  if (!position) return {};
  const auto found = m_cells.find({position->row, position->column});
  return found == m_cells.end() ? CellLook{} : found->second;
}

double WorkbookReader::rowHeight(int row) const {
  const auto found = m_rowHeights.find(row);
  return found == m_rowHeights.end() ? 0 : found->second;
}

std::string WorkbookReader::coreProperty(const std::string& name) const {
  const auto found = m_coreProperties.find(name);
  return found == m_coreProperties.end() ? std::string() : found->second;
}

// Cells with formatting but no text don't count; the result is 0 when no cell has text.
int WorkbookReader::lastTextRow() const {
  int last = 0;
  for (const auto& [position, look] : m_cells) {
    if (!look.text.empty()) last = std::max(last, position.first);
  }
  return last;
}

}  // namespace fa::test

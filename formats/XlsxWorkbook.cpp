#include "formats/XlsxWorkbook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <pugixml.hpp>

#include "formats/CellNumber.h"
#include "formats/CoreProperties.h"
#include "formats/PackageParts.h"
#include "formats/SharedStrings.h"
#include "formats/SheetData.h"
#include "formats/XlsxStyles.h"
#include "formats/ZipPackage.h"
#include "store/AtomicFile.h"

namespace fa {

namespace {

// Stands in <sheetData> while the rows live in SheetData; replaced on save.
constexpr std::string_view kRowsPlaceholder = "FA-SHEET-ROWS";

// Elements that follow <drawing> in a worksheet, in schema order.
constexpr const char* kAfterDrawing[] = {"legacyDrawing",   "legacyDrawingHF", "drawingHF",
                                         "picture",         "oleObjects",      "controls",
                                         "webPublishItems", "tableParts",      "extLst"};

// The value of an element's relationship-id attribute (r:id under any prefix).
std::string relationshipId(const pugi::xml_node& node) {
  for (const pugi::xml_attribute attribute : node.attributes()) {
    if (std::string_view(attribute.name()).ends_with(":id")) return attribute.value();
  }
  return {};
}

std::string unusedPartName(const ZipPackage& package, const std::string& stem,
                           const std::string& extension) {
  for (int n = 1;; ++n) {
    std::string name = stem + std::to_string(n) + "." + extension;
    if (!package.find(name)) return name;
  }
}

}  // namespace

struct XlsxWorkbook::Impl {
  std::string sourcePath;
  ZipPackage package;
  opc::ContentTypes contentTypes;
  std::string workbookPart;
  std::string sheetPart;
  std::string stylesPart;
  std::string sharedStringsPart;
  pugi::xml_document sheet;
  SheetData rows;
  XlsxStyles styles;
  SharedStrings strings;
  // Parts added since loading that the package does not hold yet.
  bool sharedStringsAdded = false;
  opc::Relationships workbookRelationships;
  opc::Relationships packageRelationships;
  std::optional<DocumentProperties> properties;
};

XlsxWorkbook::XlsxWorkbook() = default;
XlsxWorkbook::~XlsxWorkbook() = default;
XlsxWorkbook::XlsxWorkbook(XlsxWorkbook&&) noexcept = default;
XlsxWorkbook& XlsxWorkbook::operator=(XlsxWorkbook&&) noexcept = default;

bool XlsxWorkbook::isLoaded() const { return m_impl != nullptr; }

Status XlsxWorkbook::load(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return Status::failure("工作簿 " + path + " 不存在");
  }
  auto impl = std::make_unique<Impl>();
  impl->sourcePath = path;
  if (Status read = impl->package.read(path); !read.ok()) return read;
  auto unusable = [&](const std::string& why) {
    return Status::failure(path + " 不是可以填写的工作簿：" + why);
  };

  const std::string* types = impl->package.find("[Content_Types].xml");
  if (!types || !impl->contentTypes.parse(*types)) return unusable("no content types");

  opc::Relationships& packageRelationships = impl->packageRelationships;
  const std::string* rootRels = impl->package.find("_rels/.rels");
  if (!rootRels || !packageRelationships.parse(*rootRels))
    return unusable("no package relationships");
  impl->workbookPart = packageRelationships.targetOfType("", opc::kOfficeDocument);

  pugi::xml_document workbook;
  const std::string* workbookXml = impl->package.find(impl->workbookPart);
  if (!workbookXml || !opc::parseXml(workbook, *workbookXml)) return unusable("no workbook part");
  const std::string* workbookRels =
      impl->package.find(opc::relationshipsPartOf(impl->workbookPart));
  if (!workbookRels || !impl->workbookRelationships.parse(*workbookRels)) {
    return unusable("no workbook relationships");
  }
  const pugi::xml_node firstSheet = workbook.child("workbook").child("sheets").child("sheet");
  const std::string sheetId = relationshipId(firstSheet);
  impl->sheetPart = impl->workbookRelationships.targetOfId(impl->workbookPart, sheetId);
  impl->stylesPart = impl->workbookRelationships.targetOfType(impl->workbookPart, opc::kStyles);
  impl->sharedStringsPart =
      impl->workbookRelationships.targetOfType(impl->workbookPart, opc::kSharedStrings);

  const std::string* sheetXml = impl->package.find(impl->sheetPart);
  if (!sheetXml || !opc::parseXml(impl->sheet, *sheetXml)) return unusable("no first worksheet");
  pugi::xml_node worksheet = impl->sheet.child("worksheet");
  pugi::xml_node sheetData = worksheet.child("sheetData");
  if (!sheetData) return unusable("the first worksheet has no cell table");
  if (Status taken = impl->rows.take(sheetData, worksheet.child("cols")); !taken.ok()) {
    return unusable(taken.error);
  }
  sheetData.append_child(pugi::node_pcdata).set_value(std::string(kRowsPlaceholder).c_str());

  const std::string* stylesXml = impl->package.find(impl->stylesPart);
  if (!stylesXml) return unusable("no style sheet");
  if (Status parsed = impl->styles.parse(*stylesXml); !parsed.ok()) return unusable(parsed.error);

  if (impl->sharedStringsPart.empty()) {
    // A template without texts has no table yet; the filled workbook needs one.
    impl->sharedStringsPart = opc::resolveTarget(impl->workbookPart, "sharedStrings.xml");
    impl->workbookRelationships.add(opc::kSharedStrings, "sharedStrings.xml");
    impl->contentTypes.addOverride(impl->sharedStringsPart, opc::kSharedStringsType);
    impl->sharedStringsAdded = true;
  } else {
    const std::string* stringsXml = impl->package.find(impl->sharedStringsPart);
    if (!stringsXml || !impl->strings.parse(*stringsXml))
      return unusable("unreadable shared strings");
  }
  m_impl = std::move(impl);
  return Status::success();
}

void XlsxWorkbook::setText(int row, int column, std::string_view text) {
  if (!m_impl || row < 1 || column < 1) return;
  SheetData::Cell& cell = m_impl->rows.cell(row, column);
  if (text.empty()) {
    cell.kind = SheetData::Kind::Empty;
    cell.value = 0;
  } else if (const std::optional<CellNumber> number = cellNumber(text)) {
    cell.kind = SheetData::Kind::Number;
    cell.value = m_impl->rows.addNumber(number->value);
    cell.style = m_impl->styles.withNumberFormat(
        cell.style, number->kind == CellNumber::Kind::Amount ? kAmountFormat : kWholeFormat);
  } else {
    cell.kind = SheetData::Kind::SharedString;
    cell.value = m_impl->strings.add(text);
  }
}

void XlsxWorkbook::setText(const SheetRange& range, std::string_view text) {
  for (int row = range.firstRow; row <= range.lastRow; ++row) {
    for (int column = range.firstColumn; column <= range.lastColumn; ++column)
      setText(row, column, text);
  }
}

template <typename Change>
void XlsxWorkbook::restyle(const SheetRange& range, Change change) {
  if (!m_impl || range.firstRow < 1 || range.firstColumn < 1) return;
  for (int row = range.firstRow; row <= range.lastRow; ++row) {
    for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
      SheetData::Cell& cell = m_impl->rows.cell(row, column);
      cell.style = change(cell.style);
    }
  }
}

void XlsxWorkbook::setBold(const SheetRange& range) {
  restyle(range, [this](int style) { return m_impl->styles.withBold(style); });
}

void XlsxWorkbook::setFontColour(const SheetRange& range, int colour) {
  // Windows keeps red in the low byte; the workbook wants 0xRRGGBB.
  const auto bgr = static_cast<std::uint32_t>(colour);
  const std::uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
  restyle(range, [this, rgb](int style) { return m_impl->styles.withFontColour(style, rgb); });
}

void XlsxWorkbook::centre(const SheetRange& range) {
  restyle(range, [this](int style) { return m_impl->styles.withCentredText(style); });
}

void XlsxWorkbook::wrapText(const SheetRange& range) {
  restyle(range, [this](int style) { return m_impl->styles.withWrappedText(style); });
}

void XlsxWorkbook::setRowHeight(int row, double points) {
  if (m_impl && row >= 1 && points > 0) m_impl->rows.setRowHeight(row, points);
}

double XlsxWorkbook::columnWidth(int column) const {
  // A spreadsheet application's width for a sheet that names none.
  constexpr double kStandardWidth = 8.43;
  if (!m_impl) return kStandardWidth;
  const pugi::xml_node worksheet = m_impl->sheet.child("worksheet");
  for (const pugi::xml_node col : worksheet.child("cols").children("col")) {
    if (column >= col.attribute("min").as_int() && column <= col.attribute("max").as_int())
      return col.attribute("width").as_double(kStandardWidth);
  }
  return worksheet.child("sheetFormatPr").attribute("defaultColWidth").as_double(kStandardWidth);
}

void XlsxWorkbook::copyRowFormats(int fromRow, int toRow, int firstColumn, int lastColumn) {
  if (!m_impl || fromRow < 1 || toRow < 1 || firstColumn < 1 || fromRow == toRow) return;
  for (int column = firstColumn; column <= lastColumn; ++column) {
    const int style = m_impl->rows.styleAt(fromRow, column);
    m_impl->rows.cell(toRow, column).style = style;
  }
}

void XlsxWorkbook::setDocumentProperties(const DocumentProperties& properties) {
  if (m_impl) m_impl->properties = properties;
}

Status XlsxWorkbook::addPicture(std::string_view image, const PicturePlacement& placement) {
  if (!m_impl) return Status::failure("no workbook is loaded");
  const PictureFormat format = pictureFormat(image);
  if (format == PictureFormat::Unknown) {
    return Status::failure(image.empty() ? "the picture is empty"
                                         : "the picture is not a PNG, GIF, JPEG or BMP image");
  }
  Impl& w = *m_impl;
  const PictureKind kind = pictureKind(format);

  // Everything is prepared on copies first, so that a failure changes nothing.
  const std::string sheetRelsPart = opc::relationshipsPartOf(w.sheetPart);
  opc::Relationships sheetRels;
  if (const std::string* xml = w.package.find(sheetRelsPart)) {
    if (!sheetRels.parse(*xml)) return Status::failure("unreadable relationships of the worksheet");
  } else {
    sheetRels.makeEmpty();
  }

  pugi::xml_node worksheet = w.sheet.child("worksheet");
  const pugi::xml_node existingDrawing = worksheet.child("drawing");
  std::string drawingPart;
  pugi::xml_document drawing;
  opc::Relationships drawingRels;
  if (existingDrawing) {
    drawingPart = sheetRels.targetOfId(w.sheetPart, relationshipId(existingDrawing));
    const std::string* xml = w.package.find(drawingPart);
    if (!xml || !opc::parseXml(drawing, *xml) || !drawing.document_element()) {
      return Status::failure("unreadable drawing of the worksheet");
    }
    const std::string* rels = w.package.find(opc::relationshipsPartOf(drawingPart));
    if (rels ? !drawingRels.parse(*rels) : (drawingRels.makeEmpty(), false)) {
      return Status::failure("unreadable relationships of the worksheet's drawing");
    }
  } else {
    drawingPart = unusedPartName(w.package, "xl/drawings/drawing", "xml");
    makeDrawing(drawing);
    drawingRels.makeEmpty();
  }

  const std::string mediaPart = unusedPartName(w.package, "xl/media/image", kind.extension);
  const std::string imageId =
      drawingRels.add(opc::kImage, opc::relativeTarget(drawingPart, mediaPart));

  addPictureAnchor(drawing, imageId, placement);

  // Commit.
  w.package.put(mediaPart, std::string(image));
  w.package.put(drawingPart, opc::xmlText(drawing));
  w.package.put(opc::relationshipsPartOf(drawingPart), drawingRels.xml());
  if (!existingDrawing) {
    const std::string drawingId =
        sheetRels.add(opc::kDrawing, opc::relativeTarget(w.sheetPart, drawingPart));
    const std::string sheetPrefix = namespacePrefix(worksheet, opc::kRelationshipsNamespace, "r");
    pugi::xml_node before;
    for (const char* name : kAfterDrawing) {
      if ((before = worksheet.child(name))) break;
    }
    pugi::xml_node element = before ? worksheet.insert_child_before("drawing", before)
                                    : worksheet.append_child("drawing");
    element.append_attribute((sheetPrefix + "id").c_str()) = drawingId.c_str();
    w.package.put(sheetRelsPart, sheetRels.xml());
    w.contentTypes.addOverride(drawingPart, opc::kDrawingType);
  }
  if (!w.contentTypes.hasDefault("rels")) {
    w.contentTypes.addDefault("rels", "application/vnd.openxmlformats-package.relationships+xml");
  }
  if (!w.contentTypes.hasDefault(kind.extension))
    w.contentTypes.addDefault(kind.extension, kind.contentType);
  return Status::success();
}

Status XlsxWorkbook::toBytes(std::string& archive, const ZipProgress& onProgress) const {
  if (!m_impl) return Status::failure("no workbook is loaded");
  Impl& w = *m_impl;

  pugi::xml_node worksheet = w.sheet.child("worksheet");
  if (const auto used = w.rows.usedRange()) {
    pugi::xml_node dimension = worksheet.child("dimension");
    if (!dimension)
      dimension = worksheet.insert_child_after("dimension", worksheet.child("sheetPr"));
    if (!dimension) dimension = worksheet.prepend_child("dimension");
    const std::string ref = cellName(used->firstRow, used->firstColumn) + ":" +
                            cellName(used->lastRow, used->lastColumn);
    (dimension.attribute("ref") ? dimension.attribute("ref") : dimension.append_attribute("ref")) =
        ref.c_str();
  }
  const std::string shell = opc::xmlText(w.sheet);
  const std::string placeholder = "<sheetData>" + std::string(kRowsPlaceholder) + "</sheetData>";
  const std::size_t at = shell.find(placeholder);
  if (at == std::string::npos) return Status::failure("the worksheet lost its cell table");
  std::string sheetXml;
  // Each written cell takes some 40 to 50 bytes of markup.
  sheetXml.reserve(shell.size() + w.rows.cellCount() * 48);
  sheetXml.append(shell, 0, at);
  sheetXml += "<sheetData>";
  w.rows.writeRows(sheetXml);
  sheetXml += "</sheetData>";
  sheetXml.append(shell, at + placeholder.size());

  const std::string stylesXml = w.styles.serialize();
  const std::string stringsXml = w.strings.xml();
  const std::string typesXml = w.contentTypes.xml();
  const std::string workbookRelsPart = opc::relationshipsPartOf(w.workbookPart);
  const std::string workbookRelsXml = w.workbookRelationships.xml();
  // A template without core properties gets them beside its other parts.
  std::string corePart = w.packageRelationships.targetOfType("", opc::kCoreProperties);
  std::string coreXml, typesWithCore = typesXml, packageRelsXml;
  const bool coreAdded = w.properties && corePart.empty();
  if (w.properties) {
    if (coreAdded) {
      corePart = "docProps/core.xml";
      opc::Relationships rels;
      rels.parse(w.packageRelationships.xml());
      rels.add(opc::kCoreProperties, corePart);
      packageRelsXml = rels.xml();
      opc::ContentTypes types;
      types.parse(typesXml);
      types.addOverride(corePart, opc::kCorePropertiesType);
      typesWithCore = types.xml();
    }
    coreXml = corePropertiesXml(coreAdded ? nullptr : w.package.find(corePart), *w.properties);
  }

  std::vector<ZipSource> entries;
  entries.reserve(w.package.parts().size() + 1);
  for (const ZipPart& part : w.package.parts()) {
    std::string_view data = part.data;
    if (part.name == w.sheetPart)
      data = sheetXml;
    else if (part.name == w.stylesPart)
      data = stylesXml;
    else if (part.name == w.sharedStringsPart)
      data = stringsXml;
    else if (part.name == "[Content_Types].xml")
      data = typesWithCore;
    else if (part.name == workbookRelsPart)
      data = workbookRelsXml;
    else if (w.properties && part.name == corePart)
      data = coreXml;
    else if (coreAdded && part.name == "_rels/.rels")
      data = packageRelsXml;
    entries.push_back({part.name, data});
  }
  if (w.sharedStringsAdded) entries.push_back({w.sharedStringsPart, stringsXml});
  if (coreAdded && !w.package.find(corePart)) entries.push_back({corePart, coreXml});
  return makeZip(entries, archive, onProgress);
}

Status XlsxWorkbook::save(const std::string& path) const {
  if (!m_impl) return Status::failure("no workbook is loaded");
  std::string archive;
  if (Status made = toBytes(archive); !made.ok()) return made;
  return writeTo(path, archive);
}

Status XlsxWorkbook::writeTo(const std::string& path, std::string_view archive) const {
  if (!m_impl) return Status::failure("no workbook is loaded");
  std::error_code error;
  if (std::filesystem::equivalent(path, m_impl->sourcePath, error)) {
    return Status::failure("refusing to write over the template " + m_impl->sourcePath);
  }
  return writeFileAtomically(path, archive);
}

}  // namespace fa

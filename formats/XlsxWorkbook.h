#pragma once
// XlsxWorkbook: fills the first worksheet of an Office Open XML workbook read
// from a template file, and writes the result to another file.
//
// The workbook lives in memory between load and save; the template file is
// only read. Cells are addressed as in a spreadsheet (rows and columns from
// 1). Writing a text into a range puts it into every cell of the range, as a
// spreadsheet application does; an empty text empties the cells and keeps
// their format. A text that is an amount or a whole number becomes a number
// shown with the number format "#,##0.00" or "0" (see CellNumber.h), as a
// spreadsheet application makes of such a typed text; other texts go into
// the shared-string table. Style changes derive a new cell format from each
// cell's own one, so the template's borders, fonts and sizes stay. Nothing here shows anything to
// the user; every failure is returned as an Status.

#include <memory>
#include <string>
#include <string_view>

#include "formats/CellName.h"
#include "formats/CoreProperties.h"
#include "formats/DrawingPart.h"
#include "formats/ZipPackage.h"
#include "store/Status.h"

namespace fa {

class XlsxWorkbook {
 public:
  XlsxWorkbook();
  ~XlsxWorkbook();
  XlsxWorkbook(const XlsxWorkbook&) = delete;
  XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;
  XlsxWorkbook(XlsxWorkbook&&) noexcept;
  XlsxWorkbook& operator=(XlsxWorkbook&&) noexcept;

  // Reads the workbook at path. On failure the object keeps what it held
  // before (nothing, for a new object) and the status names the file.
  Status load(const std::string& path);
  bool isLoaded() const;

  // Writes of a workbook that is not loaded do nothing.
  void setText(const SheetRange& range, std::string_view text);
  void setText(int row, int column, std::string_view text);
  void setBold(const SheetRange& range);
  // colour is a Windows colour value 0x00BBGGRR.
  void setFontColour(const SheetRange& range, int colour);
  void centre(const SheetRange& range);  // horizontally and vertically
  // Long texts wrap within their column; the row's height is the caller's.
  void wrapText(const SheetRange& range);
  void setRowHeight(int row, double points);
  // A column's width in characters of the workbook's default font.
  double columnWidth(int column) const;
  // Gives the cells of toRow, columns firstColumn to lastColumn, the formats
  // of the cells above them in fromRow (creating the cells when absent).
  void copyRowFormats(int fromRow, int toRow, int firstColumn, int lastColumn);

  // The saved workbook's document properties (docProps/core.xml) name this
  // creator and last modifier and give `made` as the time of its creation and
  // last change (UTC). Without this call they stay as the template has them.
  void setDocumentProperties(const DocumentProperties& properties);

  // Embeds a picture (PNG, GIF, JPEG or BMP bytes) in the first sheet. Empty
  // or unrecognised bytes fail and leave the workbook unchanged.
  Status addPicture(std::string_view image, const PicturePlacement& placement);

  // The bytes of the workbook file as it now stands.
  // With onProgress, tells how far the compressing is and stops when asked to.
  Status toBytes(std::string& archive, const ZipProgress& onProgress = {}) const;
  // Writes bytes made by toBytes to path as save does.
  Status writeTo(const std::string& path, std::string_view archive) const;
  // Writes the workbook to path atomically: on failure an existing file at
  // path is unchanged and nothing else is left behind. Refuses to write over
  // the file the workbook was loaded from.
  Status save(const std::string& path) const;

 private:
  struct Impl;
  template <typename Change>
  void restyle(const SheetRange& range, Change change);

  std::unique_ptr<Impl> m_impl;
};

}  // namespace fa

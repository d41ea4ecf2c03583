#pragma once
// XlsxStyles: the style sheet (xl/styles.xml) of a workbook being filled.
//
// Cells refer to cell formats by index. Making a cell bold, coloured or
// centred gives it a format that differs from its old one in just that
// respect; formats and fonts made this way are shared, so a hundred thousand
// coloured lines add one format, not a hundred thousand. Existing formats are
// never changed, so cells that keep their format keep their look.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "store/Status.h"

namespace fa {

class XlsxStyles {
 public:
  XlsxStyles();
  ~XlsxStyles();
  XlsxStyles(const XlsxStyles&) = delete;
  XlsxStyles& operator=(const XlsxStyles&) = delete;

  // Reads a style sheet. It must have fonts and cell formats; on failure the
  // object is left as it was.
  Status parse(const std::string& xml);
  std::string serialize() const;

  // The index of a format like `format` but with the change named. An index
  // outside the known formats counts as format 0.
  int withBold(int format);
  // rgb is the colour as 0xRRGGBB.
  int withFontColour(int format, std::uint32_t rgb);
  int withCentredText(int format);  // horizontally and vertically centred
  int withWrappedText(int format);  // long texts wrap within the column
  // code is a number format such as "#,##0.00"; an equal one in the sheet is
  // reused, else it is added.
  int withNumberFormat(int format, std::string_view code);

 private:
  enum class Change { Bold, FontColour, Centre, Wrap, NumberFormat };
  struct Sheet;

  int derive(int format, Change change, std::uint32_t argument);
  int numberFormatId(std::string_view code);

  std::unique_ptr<Sheet> m_sheet;
  std::map<std::tuple<int, Change, std::uint32_t>, int> m_derived;
  std::map<std::string, int, std::less<>> m_numberFormats;  // code to id, of those looked up
};

}  // namespace fa

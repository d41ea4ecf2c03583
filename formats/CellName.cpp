#include "formats/CellName.h"

namespace fa {

namespace {
// Excel's last column, XFD.
constexpr int kMaxColumn = 16384;
constexpr int kMaxRow = 1048576;
}  // namespace

std::string columnName(int column) {
  std::string name;
  for (; column > 0; column = (column - 1) / 26) {
    name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
  }
  return name;
}

std::string cellName(int row, int column) { return columnName(column) + std::to_string(row); }

std::optional<CellPosition> parseCellName(std::string_view name) {
  std::size_t i = 0;
  long column = 0;
  for (; i < name.size(); ++i) {
    const char c = name[i];
    int letter = 0;
    if (c >= 'A' && c <= 'Z') {
      letter = c - 'A' + 1;
    } else if (c >= 'a' && c <= 'z') {
      letter = c - 'a' + 1;
    } else {
      break;
    }
    column = column * 26 + letter;
    if (column > kMaxColumn) return std::nullopt;
  }
  if (i == 0 || i == name.size() || name[i] == '0') return std::nullopt;
  long row = 0;
  for (; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return std::nullopt;
    row = row * 10 + (name[i] - '0');
    if (row > kMaxRow) return std::nullopt;
  }
  return CellPosition{static_cast<int>(row), static_cast<int>(column)};
}

std::optional<SheetRange> parseRange(std::string_view text) {
  const std::size_t colon = text.find(':');
  const auto first = parseCellName(text.substr(0, colon));
  const auto last = colon == std::string_view::npos ? first : parseCellName(text.substr(colon + 1));
  if (!first || !last || last->row < first->row || last->column < first->column)
    return std::nullopt;
  return SheetRange{first->row, first->column, last->row, last->column};
}

}  // namespace fa

#include "store/Value.h"

namespace fa {

namespace {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return false;
  }
  return true;
}

}  // namespace

int fieldIndex(const Field& field, const std::vector<std::string>& columnNames) {
  const int columns = static_cast<int>(columnNames.size());
  if (field.isPosition()) {
    return field.position() >= 1 && field.position() <= columns ? field.position() - 1 : -1;
  }
  for (int i = 0; i < columns; ++i) {
    if (equalsIgnoringAsciiCase(columnNames[i], field.name())) return i;
  }
  return -1;
}

}  // namespace fa

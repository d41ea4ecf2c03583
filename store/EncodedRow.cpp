#include "store/EncodedRow.h"

#include "store/GbkCodec.h"

namespace fa {

bool EncodedRow::addText(std::string_view utf8) {
  const std::size_t offset = m_bytes.size();
  if (!gbk::appendFromUtf8(utf8, m_bytes)) return false;
  m_values.push_back({Slot::Text, 0, offset, m_bytes.size() - offset});
  return true;
}

void EncodedRow::addReal(double number) { m_values.push_back({Slot::Real, number, 0, 0}); }

void EncodedRow::addNull() { m_values.push_back({Slot::Null, 0, 0, 0}); }

void EncodedRow::clear() {
  m_bytes.clear();
  m_values.clear();
}

}  // namespace fa

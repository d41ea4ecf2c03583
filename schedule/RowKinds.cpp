/*
 * Keeps one byte per row, the kind with the mark in its top bit. append() writes it, and count()
 * and find() compare through kind(), which strips the mark.
 */
#include "schedule/RowKinds.h"

namespace fa {

RowKind RowKinds::kind(int row) const {
  if (row < 0 || row >= rowCount()) return RowKind::None;
  return static_cast<RowKind>(m_rows[static_cast<std::size_t>(row)] & ~kMarkedBit);
}

bool RowKinds::isMarked(int row) const {
  return row >= 0 && row < rowCount() && (m_rows[static_cast<std::size_t>(row)] & kMarkedBit) != 0;
}

int RowKinds::count(RowKind kind) const {
  int n = 0;
  for (int row = 0; row < rowCount(); ++row) n += this->kind(row) == kind;
  return n;
}

int RowKinds::find(RowKind kind, int occurrence) const {
  for (int row = 0; row < rowCount(); ++row) {
    // Only matching rows count down, as && stops at a different kind; a negative occurrence finds
    // nothing.
    if (this->kind(row) == kind && occurrence-- == 0) return row;
  }
  return -1;
}

void RowKinds::append(RowKind kind, bool marked) {
  const bool markable = kind == RowKind::AssetLine && marked;
  m_rows.push_back(
      static_cast<std::uint8_t>(static_cast<std::uint8_t>(kind) | (markable ? kMarkedBit : 0)));
}

}  // namespace fa

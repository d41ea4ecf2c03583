/*
 * Holds the texts of a grid in one byte buffer, each row a run of length-prefixed cells located by
 * its offset and size. A rewritten row goes to the end and its old bytes count as stale until
 * compaction copies the live rows together. The views that get, getRow and decode hand out point
 * into the buffer, so a call that grows or compacts it can leave them dangling.
 */
#include "schedule/RowTexts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace fa {
namespace {

// Has to agree with putVarint byte for byte, since buffers are sized by it: 127 takes one byte,
// 128 two.
std::size_t varintSize(std::size_t n) {
  std::size_t size = 1;
  while (n >= 0x80) {
    n >>= 7;
    ++size;
  }
  return size;
}

// Seven bits a byte, lowest first, the high bit set while more follow: 300 becomes 0xAC 0x02.
char* putVarint(char* out, std::size_t n) {
  while (n >= 0x80) {
    *out++ = static_cast<char>((n & 0x7F) | 0x80);
    n >>= 7;
  }
  *out++ = static_cast<char>(n);
  return out;
}

// Ends only at a byte with a clear high bit, so `in` must stand at the start of a length.
const char* getVarint(const char* in, std::size_t& n) {
  n = 0;
  int shift = 0;
  for (;;) {
    const auto byte = static_cast<unsigned char>(*in++);
    n |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return in;
    shift += 7;
  }
}

// The encoded size of cells, trailing empty ones left out.
template <typename Cells>
std::size_t encodedSize(const Cells& cells, std::size_t& count) {
  // `count` goes on to encode, which must write the same cells: "a", "", "b", "" gives count 3 and
  // size 5.
  count = cells.size();
  while (count > 0 && cells[count - 1].empty()) --count;
  std::size_t size = 0;
  for (std::size_t c = 0; c < count; ++c) size += varintSize(cells[c].size()) + cells[c].size();
  return size;
}

template <typename Cells>
void encode(char* out, const Cells& cells, std::size_t count) {
  for (std::size_t c = 0; c < count; ++c) {
    out = putVarint(out, cells[c].size());
    // An empty cell may have no storage at all: nothing is read from it.
    if (!cells[c].empty()) std::memcpy(out, cells[c].data(), cells[c].size());
    out += cells[c].size();
  }
}

}  // namespace

void RowTexts::ensureCapacity(std::size_t capacity) {
  if (capacity <= m_capacity) return;
  // At least doubling keeps the copying of many small appends cheap.
  capacity = std::max({capacity, m_capacity * 2, std::size_t{4096}});
  char* bigger = static_cast<char*>(std::realloc(m_buffer.get(), capacity));
  if (bigger == nullptr) throw std::bad_alloc();
  // realloc has already freed or moved the old block, so the owner must let go of it without
  // freeing. On failure the old block is still valid and owned.
  m_buffer.release();
  m_buffer.reset(bigger);
  m_capacity = capacity;
}

// The returned pointer holds only until the next growth, which may move the buffer.
char* RowTexts::grow(std::size_t more) {
  ensureCapacity(m_used + more);
  char* end = m_buffer.get() + m_used;
  m_used += more;
  return end;
}

void RowTexts::resize(int rows) {
  // Runs only when shrinking; added rows start with size 0, which reads as empty.
  for (int r = rows; r < this->rows(); ++r) m_stale += m_sizes[r];
  m_offsets.resize(rows, 0);
  m_sizes.resize(rows, 0);
  compactIfWasteful();
}

void RowTexts::reserve(int rows) {
  m_offsets.reserve(rows);
  m_sizes.reserve(rows);
  // A schedule line takes about a hundred bytes; room for them up front
  // spares the copies of a growing buffer. Pages not yet written cost no
  // memory.
  constexpr std::size_t kTypicalRowBytes = 128;
  ensureCapacity(m_used + static_cast<std::size_t>(rows) * kTypicalRowBytes);
}

void RowTexts::clearTexts() {
  std::fill(m_sizes.begin(), m_sizes.end(), 0u);
  std::fill(m_offsets.begin(), m_offsets.end(), 0u);
  // The rows and the allocated buffer stay, ready to be filled again.
  m_used = 0;
  m_stale = 0;
}

void RowTexts::erase(int row) {
  m_stale += m_sizes[row];
  m_offsets.erase(m_offsets.begin() + row);
  m_sizes.erase(m_sizes.begin() + row);
  compactIfWasteful();
}

std::string_view RowTexts::get(int row, int column) const {
  const char* p = m_buffer.get() + m_offsets[row];
  const char* end = p + m_sizes[row];
  // An empty row has p == end and is not read; a column past the stored cells gives an empty view.
  for (int c = 0; p < end; ++c) {
    std::size_t length = 0;
    p = getVarint(p, length);
    if (c == column) return {p, length};
    p += length;
  }
  return {};
}

void RowTexts::getRow(int row, std::span<std::string_view> cells) const {
  const char* p = m_buffer.get() + m_offsets[row];
  const char* end = p + m_sizes[row];
  std::size_t c = 0;
  for (; p < end && c < cells.size(); ++c) {
    std::size_t length = 0;
    p = getVarint(p, length);
    cells[c] = {p, length};
    p += length;
  }
  for (; c < cells.size(); ++c) cells[c] = {};
}

void RowTexts::decode(int row, std::vector<std::string_view>& cells) const {
  // One view for each column, so trailing cells left out of the encoding come back empty.
  cells.assign(m_columns, std::string_view());
  const char* p = m_buffer.get() + m_offsets[row];
  const char* end = p + m_sizes[row];
  for (int c = 0; p < end && c < m_columns; ++c) {
    std::size_t length = 0;
    p = getVarint(p, length);
    cells[c] = {p, length};
    p += length;
  }
}

void RowTexts::store(int row, std::span<const std::string_view> cells) {
  // The cells may point into the buffer, which growing can move: encode
  // them aside first.
  std::size_t count = 0;
  m_scratch.resize(encodedSize(cells, count));
  encode(m_scratch.data(), cells, count);
  // Counted before the size is overwritten below, or the old bytes would be lost to the compaction
  // check.
  m_stale += m_sizes[row];
  const std::size_t offset = m_used;
  if (!m_scratch.empty()) std::memcpy(grow(m_scratch.size()), m_scratch.data(), m_scratch.size());
  m_offsets[row] = m_scratch.empty() ? 0 : offset;
  m_sizes[row] = static_cast<std::uint32_t>(m_scratch.size());
  compactIfWasteful();
}

// Rewrites the whole row. `text` may itself be a view into the buffer, as store encodes aside
// first. `column` must be below the column count.
void RowTexts::set(int row, int column, std::string_view text) {
  std::vector<std::string_view> cells;
  decode(row, cells);
  cells[column] = text;
  store(row, cells);
}

void RowTexts::setRow(int row, std::span<const std::string> texts) {
  std::vector<std::string_view> cells;
  decode(row, cells);
  // Texts beyond the last column are dropped; columns not given keep their text.
  const std::size_t given = std::min<std::size_t>(texts.size(), m_columns);
  for (std::size_t c = 0; c < given; ++c) cells[c] = texts[c];
  store(row, cells);
}

template <typename Text>
void RowTexts::appendCells(std::span<const Text> texts) {
  const std::span<const Text> cells = texts.first(std::min<std::size_t>(texts.size(), m_columns));
  std::size_t count = 0;
  const std::size_t size = encodedSize(cells, count);
  // The texts lie outside the buffer: encode straight into it.
  const std::size_t offset = m_used;
  if (size > 0) encode(grow(size), cells, count);
  m_offsets.push_back(size > 0 ? offset : 0);
  m_sizes.push_back(static_cast<std::uint32_t>(size));
}

void RowTexts::append(std::span<const std::string> texts) { appendCells(texts); }

void RowTexts::append(std::span<const std::string_view> texts) { appendCells(texts); }

void RowTexts::append(std::string_view column0) {
  const std::string_view cells[1] = {column0};
  // The row must exist before store() writes to it; with size 0 it adds nothing stale.
  m_offsets.push_back(0);
  m_sizes.push_back(0);
  if (!column0.empty() && m_columns > 0) store(rows() - 1, cells);
}

void RowTexts::compactIfWasteful() {
  constexpr std::size_t kWorthIt = 1 << 16;
  // Both limits must be met: with 200,000 bytes used, 80,000 stale ones stay, while 100,000
  // trigger the copy.
  if (m_stale < kWorthIt || m_stale * 2 < m_used) return;
  std::unique_ptr<char, FreeDeleter> old = std::move(m_buffer);
  const std::size_t live = m_used - m_stale;
  m_used = m_capacity = m_stale = 0;
  // Allocates room for all live bytes at once, so the grow calls in the loop don't move the new
  // buffer.
  grow(live);
  m_used = 0;
  for (int r = 0; r < rows(); ++r) {
    // Empty rows keep offset 0, which holds for any buffer.
    if (m_sizes[r] == 0) continue;
    const std::size_t offset = m_used;
    std::memcpy(grow(m_sizes[r]), old.get() + m_offsets[r], m_sizes[r]);
    m_offsets[r] = offset;
  }
}

}  // namespace fa

#pragma once
// RowTexts: the cell texts of a grid, packed row by row.
//
// A row is one run of bytes in a shared buffer: for each cell its length
// (LEB128) and its bytes, trailing empty cells left out, so an empty row
// takes no bytes at all. A changed row is written anew at the end of the
// buffer; the space it leaves behind is reclaimed once it makes up half the
// buffer. This keeps a register of 100,000 rows to about a hundred bytes a
// row and one allocation for all of them. Internal to Grid; rows and columns
// are valid indexes (the Grid checks them).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fa {

class RowTexts {
 public:
  explicit RowTexts(int columns) : m_columns(columns) {}

  int rows() const { return static_cast<int>(m_offsets.size()); }
  // Keeps the first rows, adds empty ones at the end.
  void resize(int rows);
  // Room for this many rows (and their texts) without reallocating.
  void reserve(int rows);
  // Every cell empty; the number of rows stays.
  void clearTexts();
  void erase(int row);

  // Valid until the texts next change.
  std::string_view get(int row, int column) const;
  // Columns 0 to cells.size() - 1 of a row in one pass, the empty text
  // beyond its last cell; valid until the texts next change.
  void getRow(int row, std::span<std::string_view> cells) const;
  void set(int row, int column, std::string_view text);
  // Columns 0 to texts.size() - 1 (at most the column count); the rest stay.
  void setRow(int row, std::span<const std::string> texts);
  void append(std::span<const std::string> texts);
  void append(std::span<const std::string_view> texts);
  void append(std::string_view column0);

 private:
  struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
  };
  // Room for `more` bytes at the end of the buffer (realloc: a large buffer
  // grows in place or by remapping, without copying or touching old pages).
  char* grow(std::size_t more);
  void ensureCapacity(std::size_t capacity);
  // The row's cells as views into the buffer, trailing ones empty.
  void decode(int row, std::vector<std::string_view>& cells) const;
  // Writes the encoded cells as the row's new bytes.
  void store(int row, std::span<const std::string_view> cells);
  void compactIfWasteful();
  template <typename Text>
  void appendCells(std::span<const Text> texts);

  int m_columns;
  std::vector<std::uint64_t> m_offsets;
  std::vector<std::uint32_t> m_sizes;
  std::unique_ptr<char, FreeDeleter> m_buffer;
  std::size_t m_used = 0;
  std::size_t m_capacity = 0;
  std::size_t m_stale = 0;  // bytes no row refers to any more
  std::string m_scratch;
};

}  // namespace fa

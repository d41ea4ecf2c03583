#pragma once
// Values that travel between the program and the database file.
//
// Texts are UTF-8 inside the program; the store turns them into GBK bytes on
// the way into the file and back on the way out. Bytes (blobs) pass untouched.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fa {

using Bytes = std::vector<std::uint8_t>;

// A value bound into a statement or kept as a pending field of a table cursor.
// std::monostate stands for SQL NULL; std::string is UTF-8 text.
using Value = std::variant<std::monostate, std::int64_t, double, std::string, Bytes>;

// A column given by name (matched with ASCII letter case ignored) or by
// position counting from 1.
class Field {
 public:
  Field(int position) : m_position(position) {}  // NOLINT: implicit on purpose
  Field(const char* name) : m_name(name) {}      // NOLINT
  Field(std::string_view name) : m_name(name) {}  // NOLINT
  Field(const std::string& name) : m_name(name) {}  // NOLINT

  bool isPosition() const { return m_position > 0 || m_name.empty(); }
  int position() const { return m_position; }
  const std::string& name() const { return m_name; }

 private:
  int m_position = 0;
  std::string m_name;
};

// The index (from 0) of a field among column names given in UTF-8, or -1.
int fieldIndex(const Field& field, const std::vector<std::string>& columnNames);

}  // namespace fa

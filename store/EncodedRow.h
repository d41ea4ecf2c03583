#pragma once
// The values of one statement run, made ready away from the connection: texts
// already in the file's encoding (GBK) in one buffer, numbers as they are. A
// bulk write prepares its rows on another thread and the connection's thread
// binds them without converting or copying (SqliteStatement::run).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fa {

class EncodedRow {
 public:
  // Appends a UTF-8 text as its GBK bytes; false (the row unchanged) when it
  // has no GBK form.
  bool addText(std::string_view utf8);
  void addReal(double number);
  void addNull();

  void clear();

 private:
  friend class SqliteStatement;

  struct Slot {
    enum Kind { Null, Real, Text } kind = Null;
    double real = 0;
    std::size_t offset = 0;  // of a text's bytes in m_bytes
    std::size_t length = 0;
  };

  std::string m_bytes;
  std::vector<Slot> m_values;
};

}  // namespace fa

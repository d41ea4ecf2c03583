#pragma once
// SharedStrings: the shared-string table of a workbook being filled.
//
// Entries read from the template keep their markup (rich text included);
// texts added here are plain. The same plain text is stored once, whatever
// the number of cells showing it.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fa {

class SharedStrings {
 public:
  // Reads a table; false (and nothing changed) when the text is not a
  // well-formed table.
  bool parse(std::string_view xml);

  // The index of a plain text, added when new.
  std::uint32_t add(std::string_view text);
  std::size_t size() const { return m_items.size(); }

  // The table's part; with uses, its count attribute says how many cells
  // refer to it (a table of a template keeps leaving it out). Texts are
  // written with appendCellText.
  std::string xml(std::optional<std::size_t> uses = std::nullopt) const;

 private:
  struct Item {
    std::string text;  // plain text, or the inner markup of <si>
    bool markup = false;
  };
  std::deque<Item> m_items;  // a deque keeps the keys of m_index in place
  std::unordered_map<std::string_view, std::uint32_t> m_index;
};

}  // namespace fa

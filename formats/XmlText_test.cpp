#include "formats/XmlText.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/SheetCells.h"

namespace fa {
namespace {

// A cell's text is written so that a spreadsheet reads back exactly what was
// written: entities for markup, _xHHHH_ for what XML cannot hold, and a text
// that looks like such an escape has its underscore escaped.
TEST(CellText, ReadsBackAsWritten) {
  struct Case {
    std::string text;
    std::string written;
  } cases[] = {
      {"车床", "车床"},
      {"a_x0041_b", "a_x005F_x0041_b"},
      {"_x005F_", "_x005F_x005F_"},
      {"_x00e9__x0041_", "_x005F_x00e9__x005F_x0041_"},
      {"_x0041", "_x0041"},    // no closing underscore: no escape
      {"_x004G_", "_x004G_"},  // not hexadecimal: no escape
      {"A&B<C>D", "A&amp;B&lt;C&gt;D"},
      {"一\r二\t三\n", "一_x000D_二\t三\n"},
      {std::string("a\x01") + "b\x1f\x7f", "a_x0001_b_x001F__x007F_"},
  };
  for (const Case& c : cases) {
    std::string out;
    appendCellText(out, c.text);
    EXPECT_EQ(c.written, out) << c.text;
    EXPECT_EQ(c.text, cellText(cellTextEscapes(c.text))) << c.text;
  }
}

TEST(XmlAttribute, EscapesMarkupAndDropsWhatXmlCannotHold) {
  std::string out;
  appendXmlAttribute(out, "a\"b&c<d>e\rf\x01g_x0041_");
  EXPECT_EQ("a&quot;b&amp;c&lt;d&gt;e&#13;fg_x0041_", out);
}

}  // namespace
}  // namespace fa

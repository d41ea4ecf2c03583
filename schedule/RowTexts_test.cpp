#include "schedule/RowTexts.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fa {
namespace {

using Model = std::vector<std::vector<std::string>>;

void expectSame(const Model& model, const RowTexts& texts, int step) {
  ASSERT_EQ(static_cast<int>(model.size()), texts.rows()) << "step " << step;
  for (int r = 0; r < texts.rows(); ++r) {
    for (int c = 0; c < static_cast<int>(model[r].size()); ++c) {
      ASSERT_EQ(model[r][c], texts.get(r, c)) << "step " << step << " cell " << r << "," << c;
    }
  }
}

// Random edits against a plain table of strings: lengths cross the one-byte
// length prefix (128), rows are rewritten often enough to make the buffer
// compact itself, and a few texts are larger than 64 KiB.
TEST(RowTexts, BehavesLikeATableOfStrings) {
  constexpr int kColumns = 5;
  std::mt19937 random(936);
  std::uniform_int_distribution<int> op(0, 99), smallLength(0, 200), bigLength(0, 70'000),
      column(0, kColumns - 1);
  const auto text = [&](int step) {
    const int length = op(random) < 2 ? bigLength(random) : smallLength(random);
    std::string s(length, static_cast<char>('a' + step % 26));
    if (!s.empty()) s[0] = '\0';  // any byte is text
    return s;
  };
  Model model;
  RowTexts texts(kColumns);
  for (int step = 0; step < 4000; ++step) {
    const int kind = op(random);
    const int rows = static_cast<int>(model.size());
    if (kind < 30 || rows == 0) {
      std::vector<std::string> row(kColumns);
      const int given = column(random) + 1;
      for (int c = 0; c < given; ++c) row[c] = (c % 2 == 0) ? text(step) : std::string();
      texts.append(std::span<const std::string>(row.data(), given));
      model.push_back(row);
    } else if (kind < 35) {
      const std::string first = text(step);
      texts.append(std::string_view(first));
      model.push_back(std::vector<std::string>(kColumns));
      model.back()[0] = first;
    } else if (kind < 70) {
      const int r = static_cast<int>(random() % rows), c = column(random);
      const std::string t = text(step);
      texts.set(r, c, t);
      model[r][c] = t;
    } else if (kind < 80) {
      const int r = static_cast<int>(random() % rows);
      std::vector<std::string> some = {text(step), "", text(step + 1)};
      texts.setRow(r, some);
      for (int c = 0; c < 3; ++c) model[r][c] = some[c];
    } else if (kind < 92) {
      const int r = static_cast<int>(random() % rows);
      texts.erase(r);
      model.erase(model.begin() + r);
    } else if (kind < 99) {
      const int n = static_cast<int>(random() % (rows + 5));
      texts.resize(n);
      model.resize(n, std::vector<std::string>(kColumns));
    } else {
      texts.clearTexts();
      for (auto& row : model) row.assign(kColumns, "");
    }
    if (step % 50 == 0) {
      ASSERT_NO_FATAL_FAILURE(expectSame(model, texts, step));
    }
  }
  expectSame(model, texts, -1);
}

// A row appended from views keeps every byte of each cell, for lengths on
// either side of the ways a short cell is copied (up to 3, 4 to 7, 8 to 16,
// longer), empty cells between them and a text longer than a length byte.
TEST(RowTexts, AppendsViewsAsTheirBytes) {
  std::vector<std::string> cells;
  for (int length : {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 0, 31, 200}) {
    std::string cell;
    for (int i = 0; i < length; ++i) cell += static_cast<char>(length * 7 + i);
    cells.push_back(cell);
  }
  const std::vector<std::string_view> views(cells.begin(), cells.end());
  RowTexts texts(static_cast<int>(cells.size()));
  texts.append(std::span<const std::string_view>(views));
  texts.append(std::span<const std::string_view>(views).first(3));
  std::vector<std::string_view> read(cells.size());
  texts.getRow(0, read);
  for (std::size_t c = 0; c < cells.size(); ++c) {
    EXPECT_EQ(cells[c], texts.get(0, static_cast<int>(c))) << "cell " << c;
    EXPECT_EQ(cells[c], read[c]) << "cell " << c;
    EXPECT_EQ(c < 3 ? cells[c] : "", texts.get(1, static_cast<int>(c))) << "cell " << c;
  }
}

}  // namespace
}  // namespace fa

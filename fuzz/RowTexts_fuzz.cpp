// The packed cell texts of a grid against a plain model (a vector of rows of
// strings): every schedule text, from whatever the register holds, is kept
// there in a length-prefixed encoding that is rewritten, moved and compacted.
//
// The input is a stream of operations (resize, clear, erase, set a cell, set a
// row, append a row) with their rows, columns and texts; texts may be empty or
// long (a piece repeated), so that rewrites leave enough stale bytes for the
// buffer to be compacted. Property: each cell reads exactly as in the model
// (the touched row after every operation, every row after every 16th and at
// the end).

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "schedule/RowTexts.h"

namespace {

constexpr int kColumns = 14;
constexpr int kMaxRows = 64;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool empty() const { return m_pos >= m_size; }
  unsigned byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  // A short piece of the input, repeated up to 256 times.
  std::string text() {
    const unsigned length = byte() % 16;
    const unsigned repeat = 1 + byte();
    std::string piece;
    for (unsigned i = 0; i < length; ++i) piece += static_cast<char>(byte());
    std::string out;
    for (unsigned i = 0; i < repeat && !piece.empty(); ++i) out += piece;
    return out;
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

using Model = std::vector<std::vector<std::string>>;

void checkRow(const fa::RowTexts& texts, const Model& model, int r, int step) {
  for (int c = 0; c < kColumns; ++c) {
    FA_FUZZ_CHECK(texts.get(r, c) == model[r][c], "step %d: cell %d,%d \"%s\", model \"%s\"", step,
                  r, c, fa::fuzz::printable(texts.get(r, c)).c_str(),
                  fa::fuzz::printable(model[r][c]).c_str());
  }
}

// The row an operation touched (-1: none or all), or every row.
void check(const fa::RowTexts& texts, const Model& model, int touched, bool everyRow, int step) {
  FA_FUZZ_CHECK(texts.rows() == static_cast<int>(model.size()), "step %d: %d rows, model %zu", step,
                texts.rows(), model.size());
  if (!everyRow) {
    if (touched >= 0 && touched < texts.rows()) checkRow(texts, model, touched, step);
    return;
  }
  for (int r = 0; r < texts.rows(); ++r) checkRow(texts, model, r, step);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  fa::RowTexts texts(kColumns);
  Model model;
  const std::vector<std::string> emptyRow(kColumns);
  for (int step = 0; !in.empty(); ++step) {
    const int rows = static_cast<int>(model.size());
    int touched = -1;
    switch (in.byte() % 7) {
      case 0: {
        const int n = static_cast<int>(in.byte() % (kMaxRows + 1));
        texts.resize(n);
        model.resize(n, emptyRow);
        break;
      }
      case 1:
        texts.clearTexts();
        for (auto& row : model) row = emptyRow;
        break;
      case 2:
        if (rows == 0) break;
        {
          const int r = static_cast<int>(in.byte() % rows);
          texts.erase(r);
          model.erase(model.begin() + r);
        }
        break;
      case 3:
        if (rows == 0) break;
        {
          const int r = static_cast<int>(in.byte() % rows);
          const int c = static_cast<int>(in.byte() % kColumns);
          const std::string text = in.text();
          texts.set(r, c, text);
          model[r][c] = text;
          touched = r;
        }
        break;
      case 4:
        if (rows == 0) break;
        {
          const int r = static_cast<int>(in.byte() % rows);
          std::vector<std::string> cells(in.byte() % (kColumns + 1));
          for (auto& cell : cells) cell = in.text();
          texts.setRow(r, cells);
          for (std::size_t c = 0; c < cells.size(); ++c) model[r][c] = cells[c];
          touched = r;
        }
        break;
      case 5:
        if (rows >= kMaxRows) break;
        {
          std::vector<std::string> cells(in.byte() % (kColumns + 1));
          for (auto& cell : cells) cell = in.text();
          texts.append(cells);
          std::vector<std::string> row = emptyRow;
          for (std::size_t c = 0; c < cells.size(); ++c) row[c] = cells[c];
          model.push_back(row);
          touched = rows;
        }
        break;
      case 6:
        if (rows >= kMaxRows) break;
        {
          const std::string text = in.text();
          texts.append(std::string_view(text));
          std::vector<std::string> row = emptyRow;
          row[0] = text;
          model.push_back(row);
          touched = rows;
        }
        break;
    }
    // Every row now and then (a rewrite may compact the buffer and move them
    // all) and at the end; the touched row after each operation.
    check(texts, model, touched, step % 16 == 15 || in.empty(), step);
  }
  return 0;
}

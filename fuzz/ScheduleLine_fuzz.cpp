// A schedule line from whatever a register row holds: every stored field is
// outside text (another program may have written the file).
//
// The input's first three bytes choose the selected month and the grid's
// month cap; the rest, split at "\n", gives the name, quantity, 计提日期,
// 原值, 月折旧额, 月折旧额2 and the six department fields. Both passes, the own
// totals, the life status and the date line run on them. Properties: no
// crash, no hang, no undefined behaviour; every finite figure a pass writes is
// an amount text that prints again as itself; the one-step computation gives
// the two passes' texts, marking and sums bit for bit.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "register/Amount.h"
#include "schedule/ScheduleLine.h"

namespace {

constexpr int kCaps[] = {60, 120};

void checkFigures(const fa::ScheduleLine& line, int from, int to, const std::string& input) {
  for (int c = from; c <= to; ++c) {
    const std::string& text = line.texts[c];
    if (text.empty() || text.find_first_of("nN") != std::string::npos) continue;  // inf, nan
    const double value = fa::amountOfText(text);
    FA_FUZZ_CHECK(fa::amountText(value) == text, "input \"%s\": column %d \"%s\"", input.c_str(), c,
                  text.c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const fa::Date selected{1900 + data[0] % 200, 1 + data[1] % 12, 1};
  const int monthCap = kCaps[data[2] % 2];
  const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::string input = fa::fuzz::printable(text);

  std::vector<std::string> fields;
  std::size_t start = 0;
  while (fields.size() < 12) {
    const std::size_t end = text.find('\n', start);
    fields.push_back(
        text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  fields.resize(12);

  fa::AssetTexts asset{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], {}};
  for (int k = 0; k < fa::kDepartmentCount; ++k) asset.departments[k] = fields[6 + k];

  fa::ScheduleLine line;
  fa::FillSums fillSums;
  fa::EvaluationSums evaluationSums;
  fa::fillLine(asset, selected, line, fillSums);
  checkFigures(line, fa::col::kCost, fa::col::kLastDepartment, input);
  fa::evaluateLine(line, selected, monthCap, evaluationSums);
  checkFigures(line, fa::col::kCost, fa::col::kLastDepartment, input);

  fa::ScheduleLine once;
  fa::FillSums fillOnce;
  fa::EvaluationSums evaluationOnce;
  fa::computeLine(asset, selected, monthCap, once, fillOnce, evaluationOnce);
  FA_FUZZ_CHECK(once.texts == line.texts && once.marked == line.marked,
                "input \"%s\": one step differs from two passes", input.c_str());
  const auto same = [](double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
  };
  FA_FUZZ_CHECK(same(fillOnce.cost, fillSums.cost) &&
                    same(fillOnce.accumulated, fillSums.accumulated) &&
                    same(fillOnce.net, fillSums.net),
                "input \"%s\": fill sums differ", input.c_str());
  for (int c = fa::col::kAccumulated; c <= fa::col::kLastDepartment; ++c) {
    FA_FUZZ_CHECK(same(evaluationOnce.at(c), evaluationSums.at(c)),
                  "input \"%s\": sum of column %d differs", input.c_str(), c);
  }
  FA_FUZZ_CHECK(same(evaluationOnce.withoutDepartment, evaluationSums.withoutDepartment),
                "input \"%s\": the sum of lines without a department differs", input.c_str());

  const fa::OwnTotals totals = fa::ownTotals(fillSums, evaluationSums);
  (void)totals;
  const fa::LifeStatus status =
      fa::lifeStatus(fa::dateOfText(line.texts[fa::col::kStartDate]), line.texts[fa::col::kCost],
                     line.texts[fa::col::kMonthly2], selected, monthCap);
  FA_FUZZ_CHECK(!status.text.empty(), "input \"%s\"", input.c_str());
  const std::string dates =
      fa::dateLine(fields[0], fa::dateOfText(fields[2]), fa::dateOfText(fields[2]));
  FA_FUZZ_CHECK(dates.starts_with(fields[0]), "input \"%s\"", input.c_str());
  return 0;
}

#include "register/DepreciationPlan.h"

#include <cmath>

namespace fa {

std::string_view methodName(DepreciationMethod method) {
  return kMethodNames[static_cast<std::size_t>(method)];
}

std::optional<DepreciationMethod> methodOfName(std::string_view name) {
  for (std::size_t m = 0; m < kMethodNames.size(); ++m) {
    if (kMethodNames[m] == name) return static_cast<DepreciationMethod>(m);
  }
  return std::nullopt;
}

std::string residualRateText(int basisPoints) {
  std::string text = std::to_string(basisPoints / 100);
  const int hundredths = basisPoints % 100;
  if (hundredths != 0) {
    text += '.';
    text += static_cast<char>('0' + hundredths / 10);
    if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
  }
  return text;
}

namespace {

// The text with full-width digits, point and percent sign as their ASCII
// forms and the blanks around it taken off.
std::string asciiForm(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // U+FF05 ％, U+FF0E ．, U+FF10 to U+FF19 ０ to ９: EF BC 85 / 8E / 90-99.
    if (i + 2 < text.size() && byte(i) == 0xEF && byte(i + 1) == 0xBC) {
      const unsigned char last = byte(i + 2);
      if (last == 0x85 || last == 0x8E || (last >= 0x90 && last <= 0x99)) {
        out += last == 0x85 ? '%' : last == 0x8E ? '.' : static_cast<char>('0' + last - 0x90);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  const std::size_t first = out.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<int> residualRateOfText(std::string_view typed) {
  std::string text = asciiForm(typed);
  if (!text.empty() && text.back() == '%') text.pop_back();
  int whole = 0, hundredths = 0;
  std::size_t pos = 0, digits = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
    whole = whole * 10 + (text[pos] - '0');
    if (whole > 99) return std::nullopt;
  }
  std::size_t decimals = 0;
  if (pos < text.size() && text[pos] == '.') {
    for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
      if (++decimals > 2) return std::nullopt;
      hundredths += (text[pos] - '0') * (decimals == 1 ? 10 : 1);
    }
  }
  if (digits + decimals == 0 || pos != text.size()) return std::nullopt;
  return whole * 100 + hundredths;
}

std::int64_t residualCents(std::int64_t costCents, int basisPoints) {
  const std::int64_t product = costCents * basisPoints;
  const std::int64_t sign = product < 0 ? -1 : 1;
  return sign * ((sign * product + 5000) / 10000);
}

std::int64_t centsOf(double amount) {
  if (!std::isfinite(amount)) return 0;
  return static_cast<std::int64_t>(std::llround(amount * 100));
}

std::string openingFault(const OpeningBalance& opening, std::int64_t costCents,
                         const AssetPlan& plan) {
  if (!isValidDate(opening.month)) return "期初月份不是有效的月份。";
  if (opening.accumulatedCents < 0) return "期初累计折旧不能小于零。";
  const std::int64_t depreciable = costCents - residualCents(costCents, plan.residualRate);
  if (opening.accumulatedCents > depreciable) {
    return "期初累计折旧不能超过原值减残值。";
  }
  if (opening.months < 0) return "期初已提月数不能小于零。";
  if (opening.months > plan.years * 12) return "期初已提月数不能超过使用年限的月数。";
  if (opening.months == plan.years * 12 && opening.accumulatedCents != depreciable) {
    return "期初已提月数已满使用年限，期初累计折旧应等于原值减残值。";
  }
  return {};
}

}  // namespace fa

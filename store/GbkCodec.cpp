#include "store/GbkCodec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace fa::gbk {

namespace {

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// One iconv descriptor per direction and thread, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts input, appending to output; on a sequence it cannot convert,
  // calls onBad with the output so far and skips one input byte when onBad
  // returns true, else gives up and returns false.
  template <typename OnBad>
  bool convert(std::string_view input, std::string& output, OnBad onBad) {
    if (m_cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[1024];
    while (inLeft > 0) {
      char* out = buffer;
      size_t outLeft = sizeof buffer;
      size_t result = iconv(m_cd, &in, &inLeft, &out, &outLeft);
      output.append(buffer, out - buffer);
      if (result != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (a truncated sequence at the end).
      if (!onBad(output)) return false;
      ++in;
      --inLeft;
      iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    }
    return true;
  }

 private:
  iconv_t m_cd;
};

}  // namespace

std::optional<std::string> fromUtf8(std::string_view utf8) {
  if (isAscii(utf8)) return std::string(utf8);
  thread_local Converter converter("GBK", "UTF-8");
  std::string output;
  if (!converter.convert(utf8, output, [](std::string&) { return false; })) return std::nullopt;
  return output;
}

bool canEncode(std::string_view utf8) { return fromUtf8(utf8).has_value(); }

std::string toUtf8(std::string_view gbk) {
  std::string output;
  appendUtf8(gbk, output);
  return output;
}

void appendUtf8(std::string_view gbk, std::string& out) {
  if (isAscii(gbk)) {
    out += gbk;
    return;
  }
  thread_local Converter converter("UTF-8", "GBK");
  converter.convert(gbk, out, [](std::string& converted) {
    converted += "\xEF\xBF\xBD";  // U+FFFD REPLACEMENT CHARACTER
    return true;
  });
}

}  // namespace fa::gbk

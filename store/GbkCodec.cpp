#include "store/GbkCodec.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>

#include "store/Utf8.h"

namespace fa::gbk {

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

namespace {

// One iconv descriptor per direction and thread, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // What iconv makes of the first character of input: how many bytes it
  // takes (0 when they are not a character or not all there) and its
  // converted bytes (at most `room`).
  std::size_t first(std::string_view input, char* converted, std::size_t room,
                    std::size_t& length) {
    length = 0;
    if (m_cd == reinterpret_cast<iconv_t>(-1)) return 0;
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = converted;
    std::size_t outLeft = room;
    iconv(m_cd, &in, &inLeft, &out, &outLeft);
    length = room - outLeft;
    return input.size() - inLeft;
  }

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

// UTF-8 to GBK by table, as the decoder below does the other way: what iconv
// makes of each character of the Basic Multilingual Plane is asked once and
// kept. A text with anything else in it (a character beyond that plane, a
// byte sequence that is not well-formed UTF-8) goes to iconv whole, so the
// answer is always iconv's.
class Encoder {
 public:
  enum class Result { Encoded, NoForm, AskIconv };

  explicit Encoder(Converter& iconv) : m_iconv(iconv) {}

  // Appends the GBK of the UTF-8 text to out when Encoded.
  Result append(std::string_view text, std::string& out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
      const unsigned char lead = bytes[i];
      if (lead < 0x80) {
        // A run of ASCII bytes is its own GBK.
        std::size_t end = i + 1;
        while (end < size && bytes[end] < 0x80) ++end;
        out.append(text.data() + i, end - i);
        i = end;
        continue;
      }
      char32_t code = 0;
      const std::size_t length = utf8::character(text, i, code);
      if (length == 0 || length == 4) return Result::AskIconv;
      if (!m_table) m_table = std::make_unique<std::array<std::uint32_t, 0x10000>>();
      std::uint32_t& entry = (*m_table)[code];
      if (entry == kUnasked) entry = ask(text.substr(i, length));
      if (entry == kNoForm) return Result::NoForm;
      if (entry == kIconvOnly) return Result::AskIconv;
      const std::size_t encoded = entry >> 16;
      if (encoded == 2) out.push_back(static_cast<char>((entry >> 8) & 0xFF));
      out.push_back(static_cast<char>(entry & 0xFF));
      i += length;
    }
    return Result::Encoded;
  }

 private:
  static constexpr std::uint32_t kUnasked = 0;
  static constexpr std::uint32_t kNoForm = 1;
  static constexpr std::uint32_t kIconvOnly = 2;

  // iconv's GBK for one character: its length (1 or 2) above its bytes.
  std::uint32_t ask(std::string_view character) {
    char converted[8];
    std::size_t length = 0;
    const std::size_t taken = m_iconv.first(character, converted, sizeof converted, length);
    if (taken == 0) return kNoForm;
    if (taken != character.size() || length == 0 || length > 2) return kIconvOnly;
    std::uint32_t entry = static_cast<std::uint32_t>(length) << 16;
    for (std::size_t k = 0; k < length; ++k) {
      entry |= static_cast<std::uint32_t>(static_cast<unsigned char>(converted[k]))
               << (8 * (length - 1 - k));
    }
    return entry;
  }

  Converter& m_iconv;
  std::unique_ptr<std::array<std::uint32_t, 0x10000>> m_table;
};

}  // namespace

bool appendFromUtf8(std::string_view utf8, std::string& out) {
  if (isAscii(utf8)) {
    out.append(utf8);
    return true;
  }
  thread_local Converter converter("GBK", "UTF-8");
  thread_local Encoder encoder(converter);
  const std::size_t start = out.size();
  switch (encoder.append(utf8, out)) {
    case Encoder::Result::Encoded:
      return true;
    case Encoder::Result::NoForm:
      out.resize(start);
      return false;
    case Encoder::Result::AskIconv:
      break;
  }
  out.resize(start);
  if (!converter.convert(utf8, out, [](std::string&) { return false; })) {
    out.resize(start);
    return false;
  }
  return true;
}

std::optional<std::string> fromUtf8(std::string_view utf8) {
  std::string output;
  output.reserve(utf8.size());
  if (!appendFromUtf8(utf8, output)) return std::nullopt;
  return output;
}

bool canEncode(std::string_view utf8) { return fromUtf8(utf8).has_value(); }

std::string toUtf8(std::string_view gbk) {
  std::string output;
  appendUtf8(gbk, output);
  return output;
}

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD REPLACEMENT CHARACTER

// GBK to UTF-8 by table. GBK has no shift states: what iconv makes of a text
// is what it makes of each character in turn, a byte below 0x80 or a lead
// byte with at most one byte after it. So iconv's answer for each byte, and
// for each lead byte with each byte after it, is asked once and kept; a text
// is then decoded by looking its bytes up. A lead byte gets its table once
// it has come up often enough to pay for the 256 questions; until then (and
// for any byte iconv answers unexpectedly) the text goes to iconv whole.
class Decoder {
 public:
  explicit Decoder(Converter& iconv) : m_iconv(iconv) {}

  // Appends the UTF-8 of gbk to out; false (out unchanged) when a byte has
  // no table yet.
  bool append(std::string_view gbk, std::string& out) {
    const std::size_t start = out.size();
    for (std::size_t i = 0; i < gbk.size();) {
      const auto byte = static_cast<unsigned char>(gbk[i]);
      if (byte < 0x80) {
        // A run of ASCII bytes is its own UTF-8.
        std::size_t end = i + 1;
        while (end < gbk.size() && static_cast<unsigned char>(gbk[end]) < 0x80) ++end;
        out.append(gbk.data() + i, end - i);
        i = end;
        continue;
      }
      const Pairs* pairs = pairsOf(byte);
      if (pairs == nullptr) {
        out.resize(start);
        return false;
      }
      // A byte that is a character alone, or no character at all, stands in
      // the table under an empty next byte: the last text byte, say.
      const bool last = i + 1 == gbk.size();
      const Character& c = (*pairs)[last ? 256 : static_cast<unsigned char>(gbk[i + 1])];
      if (c.taken == 0) {
        out += kReplacement;
        ++i;
      } else {
        out.append(c.utf8, c.length);
        i += c.taken;
      }
    }
    return true;
  }

 private:
  struct Character {
    std::uint8_t taken = 0;  // bytes of the text it stands for; 0: none (U+FFFD, one byte)
    std::uint8_t length = 0;
    char utf8[6] = {};
  };
  // For a byte: what it makes followed by each byte, and (at 256) alone.
  using Pairs = std::array<Character, 257>;
  static constexpr int kUsesBeforeTable = 64;

  const Pairs* pairsOf(unsigned char byte) {
    if (m_pairs[byte]) return m_pairs[byte].get();
    if (m_unusual[byte] || ++m_uses[byte] < kUsesBeforeTable) return nullptr;
    auto pairs = std::make_unique<Pairs>();
    for (int next = 0; next <= 256; ++next) {
      const char bytes[2] = {static_cast<char>(byte), static_cast<char>(next)};
      Character& c = (*pairs)[next];
      std::size_t length = 0;
      const std::size_t taken = m_iconv.first(std::string_view(bytes, next == 256 ? 1 : 2), c.utf8,
                                              sizeof c.utf8, length);
      // A byte that is a character alone comes out with the next one after
      // it: keep the first character. Anything else but one character of
      // one or two bytes, or nothing, is left to iconv itself.
      const std::size_t first = characterLength(c.utf8, length);
      if (taken == 2 && first < length &&
          characterLength(c.utf8 + first, length - first) == length - first) {
        length = first;
        c.taken = 1;
      } else if ((taken == 0) != (length == 0) || first != length) {
        m_unusual[byte] = true;
        return nullptr;
      } else {
        c.taken = static_cast<std::uint8_t>(taken);
      }
      c.length = static_cast<std::uint8_t>(length);
    }
    m_pairs[byte] = std::move(pairs);
    return m_pairs[byte].get();
  }

  // The length of the UTF-8 character at the start of utf8, or 0.
  static std::size_t characterLength(const char* utf8, std::size_t length) {
    if (length == 0) return 0;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const std::size_t expected = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return expected <= length ? expected : 0;
  }

  Converter& m_iconv;
  std::array<std::unique_ptr<Pairs>, 256> m_pairs;
  std::array<int, 256> m_uses{};
  std::array<bool, 256> m_unusual{};
};

}  // namespace

void appendUtf8(std::string_view gbk, std::string& out) {
  if (isAscii(gbk)) {
    out += gbk;
    return;
  }
  thread_local Converter converter("UTF-8", "GBK");
  thread_local Decoder decoder(converter);
  if (decoder.append(gbk, out)) return;
  converter.convert(gbk, out, [](std::string& converted) {
    converted += kReplacement;
    return true;
  });
}

}  // namespace fa::gbk

// The GBK codec: texts on their way into the file (UTF-8 to GBK) and out of it
// (GBK, possibly damaged, to UTF-8).
//
// Properties: every decoded text is valid UTF-8 and the same as iconv makes
// of it (U+FFFD for each byte iconv cannot take); a text that encodes decodes
// back to itself (nothing is ever stored mangled); invalid UTF-8 never
// encodes; canEncode agrees with fromUtf8; GBK bytes that decode without a
// replacement character encode back to the same bytes; a text encodes as
// iconv encodes it whole (and not at all when iconv refuses it).

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "store/GbkCodec.h"

namespace {

// iconv on the whole text, U+FFFD for each byte it cannot take.
std::string iconvUtf8(const std::string& gbk) {
  static iconv_t cd = iconv_open("UTF-8", "GBK");
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  char* in = const_cast<char*>(gbk.data());
  std::size_t inLeft = gbk.size();
  while (inLeft > 0) {
    char buffer[256];
    char* o = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(cd, &in, &inLeft, &o, &outLeft);
    out.append(buffer, o - buffer);
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += "\xEF\xBF\xBD";
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

// iconv's GBK of the whole UTF-8 text, or nothing when it refuses it.
std::optional<std::string> iconvGbk(const std::string& utf8) {
  static iconv_t cd = iconv_open("GBK", "UTF-8");
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out(utf8.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* o = out.data();
  std::size_t outLeft = out.size();
  if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string input = fa::fuzz::printable(bytes);

  // Out of the file: the bytes as GBK.
  const std::string decoded = fa::gbk::toUtf8(bytes);
  FA_FUZZ_CHECK(fa::fuzz::isValidUtf8(decoded), "GBK \"%s\" decodes as \"%s\"", input.c_str(),
                fa::fuzz::printable(decoded).c_str());
  const std::string byIconv = iconvUtf8(bytes);
  FA_FUZZ_CHECK(decoded == byIconv, "GBK \"%s\" decodes as \"%s\", iconv makes \"%s\"",
                input.c_str(), fa::fuzz::printable(decoded).c_str(),
                fa::fuzz::printable(byIconv).c_str());
  if (decoded.find("\xEF\xBF\xBD") == std::string::npos) {
    const std::optional<std::string> again = fa::gbk::fromUtf8(decoded);
    FA_FUZZ_CHECK(again && *again == bytes, "GBK \"%s\" decodes as \"%s\" and encodes as \"%s\"",
                  input.c_str(), fa::fuzz::printable(decoded).c_str(),
                  again ? fa::fuzz::printable(*again).c_str() : "(nothing)");
  }

  // Into the file: the bytes as UTF-8.
  const std::optional<std::string> encoded = fa::gbk::fromUtf8(bytes);
  FA_FUZZ_CHECK(encoded.has_value() == fa::gbk::canEncode(bytes), "UTF-8 \"%s\"", input.c_str());
  const std::optional<std::string> encodedByIconv = iconvGbk(bytes);
  FA_FUZZ_CHECK(encoded == encodedByIconv, "UTF-8 \"%s\" encodes as \"%s\", iconv makes \"%s\"",
                input.c_str(), encoded ? fa::fuzz::printable(*encoded).c_str() : "(nothing)",
                encodedByIconv ? fa::fuzz::printable(*encodedByIconv).c_str() : "(nothing)");
  if (!fa::fuzz::isValidUtf8(bytes)) {
    FA_FUZZ_CHECK(!encoded, "invalid UTF-8 \"%s\" encodes as \"%s\"", input.c_str(),
                  fa::fuzz::printable(*encoded).c_str());
  }
  if (encoded) {
    const std::string back = fa::gbk::toUtf8(*encoded);
    FA_FUZZ_CHECK(back == bytes, "UTF-8 \"%s\" encodes as \"%s\" and decodes as \"%s\"",
                  input.c_str(), fa::fuzz::printable(*encoded).c_str(),
                  fa::fuzz::printable(back).c_str());
  }
  return 0;
}

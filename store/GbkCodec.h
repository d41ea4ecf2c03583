#pragma once
// The GBK (code page 936) codec between the program's UTF-8 and the file's GBK.
//
// Pure ASCII passes through unchanged without calling iconv. Thread-safe: each
// thread keeps its own converters.

#include <optional>
#include <string>
#include <string_view>

namespace fa::gbk {

// The GBK bytes of a UTF-8 text, or nothing when some character has no GBK
// form (an emoji, say) or the input is not valid UTF-8. Never a mangled text.
std::optional<std::string> fromUtf8(std::string_view utf8);

// fromUtf8(utf8) appended to out, without a string of its own; false (out
// unchanged) when it has no GBK form.
bool appendFromUtf8(std::string_view utf8, std::string& out);

// True when the text is ASCII only, which is its own GBK form.
bool isAscii(std::string_view text);

// True when every character of the UTF-8 text has a GBK form.
bool canEncode(std::string_view utf8);

// The UTF-8 text of GBK bytes. A byte sequence that is not valid GBK turns
// into U+FFFD for each undecodable byte; the rest is kept.
std::string toUtf8(std::string_view gbk);

// toUtf8(gbk) appended to out, without a string of its own.
void appendUtf8(std::string_view gbk, std::string& out);

}  // namespace fa::gbk

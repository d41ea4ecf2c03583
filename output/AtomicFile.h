#pragma once
// Writing a whole file so that readers only ever see the old or the new
// contents: the bytes go to a temporary file beside the target, which then
// replaces the target. On failure the target is unchanged and no temporary
// file is left behind.

#include <string>
#include <string_view>

#include "output/OutputStatus.h"

namespace fa {

OutputStatus writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace fa

#pragma once
// A new, empty register: the delivered layout with the initial login
// password and the program's logo, as init-db writes it and as the program
// makes one on its first start in the user's data folder or through 新建….

#include <string>

#include "store/Status.h"

namespace fa {

// Writes the register at path, making its folder first when it is missing.
// Never replaces an existing file; on a failure no file is left behind.
Status createEmptyRegister(const std::string& path);

}  // namespace fa

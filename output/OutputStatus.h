#pragma once
// OutputStatus: the outcome of a step of the report output; the store's
// Status under the name the output code has always used.

#include "store/Status.h"

namespace fa {

using OutputStatus = Status;

}  // namespace fa

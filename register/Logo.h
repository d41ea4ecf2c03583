#pragma once

#include "store/Value.h"

namespace fa {

// The PNG bytes of the logo a new database starts with (60 × 43 pixels, the
// size of the logo box above the schedule).
Bytes makeLogo();

}  // namespace fa

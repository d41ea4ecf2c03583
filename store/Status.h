#pragma once
// Status: the outcome of a step of I/O or of a file format that can fail for
// a reason the user should hear. An empty error means success; otherwise
// error is one sentence (no trailing period) that names the file or thing
// concerned. A step that touches several files also names in `file` the one
// that failed, so that a window can say which in its own words.

#include <string>
#include <utility>

namespace fa {

struct Status {
  std::string error;
  std::string file;

  bool ok() const { return error.empty(); }
  static Status success() { return {}; }
  static Status failure(std::string text, std::string file = {}) {
    return {std::move(text), std::move(file)};
  }
};

}  // namespace fa

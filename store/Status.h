#pragma once
// Status: the outcome of a step that can fail for a reason the user should
// hear. An empty error means success; otherwise error is one sentence (no
// trailing period) that names the file or thing concerned.

#include <string>
#include <utility>

namespace fa {

struct Status {
  std::string error;

  bool ok() const { return error.empty(); }
  static Status success() { return {}; }
  static Status failure(std::string text) { return {std::move(text)}; }
};

}  // namespace fa

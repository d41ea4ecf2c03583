#pragma once
// OutputStatus: the outcome of a step of the report output. An empty error
// means success; otherwise error is one sentence for the user (no trailing
// period), naming the file concerned.

#include <string>

namespace fa {

struct OutputStatus {
  std::string error;

  bool ok() const { return error.empty(); }
  static OutputStatus success() { return {}; }
  static OutputStatus failure(std::string text) { return {std::move(text)}; }
};

}  // namespace fa

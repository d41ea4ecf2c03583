#pragma once
// The progress line of a long command (export, pdf) on standard error:
// "fixed-assets-cli pdf: 45%", rewritten in place as the work goes on and
// ended with a line break. Written only when standard error is a terminal, so
// that scripts and logs that collect it see nothing but the command's errors.

#include <string>

#include "store/WorkProgress.h"

namespace fa {

class TerminalProgress {
 public:
  // command: the command's name, as in its error lines.
  explicit TerminalProgress(std::string command);
  ~TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  // What the work reports to; null when nobody watches standard error.
  WorkProgress* progress() { return m_shown ? &m_progress : nullptr; }

 private:
  void show(int percent) const;

  std::string m_command;
  bool m_shown;
  bool m_started = false;
  WorkProgress m_progress;
};

}  // namespace fa

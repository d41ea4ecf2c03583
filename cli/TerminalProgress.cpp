#include "cli/TerminalProgress.h"

#include <unistd.h>

#include <cstdio>

namespace fa {

TerminalProgress::TerminalProgress(std::string command)
    : m_command(std::move(command)),
      m_shown(::isatty(STDERR_FILENO) == 1),
      m_progress([this](int percent) {
        m_started = true;
        show(percent);
      }) {}

TerminalProgress::~TerminalProgress() {
  if (m_started) std::fputc('\n', stderr);
}

void TerminalProgress::show(int percent) const {
  std::fprintf(stderr, "\rfixed-assets-cli %s: %3d%%", m_command.c_str(), percent);
  std::fflush(stderr);
}

}  // namespace fa

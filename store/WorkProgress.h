#pragma once
// WorkProgress: how far a long piece of work has come, and whether whoever
// waits for it asked it to stop.
//
// The work (an export, the pages of a print) runs on one thread and calls
// setTotal once and advance as it goes; it asks stopRequested() between
// steps and, when true, stops and leaves nothing half done. The waiting side
// (a progress dialog on the window's thread, the command-line tool's progress
// line) reads done() and total() at any time and may call requestStop(). All
// of it is safe across threads. An observer, when set before the work starts,
// is called on the working thread whenever the whole percentage changes.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>

namespace fa {

class WorkProgress {
 public:
  using Observer = std::function<void(int percent)>;

  WorkProgress() = default;
  explicit WorkProgress(Observer observer) : m_observer(std::move(observer)) {}
  WorkProgress(const WorkProgress&) = delete;
  WorkProgress& operator=(const WorkProgress&) = delete;

  void setTotal(std::int64_t total) {
    m_total = total;
    report();
  }
  void advance(std::int64_t steps = 1) {
    m_done += steps;
    report();
  }

  std::int64_t done() const { return m_done; }
  std::int64_t total() const { return m_total; }
  // 0 to 100; 0 while the total is not known.
  int percent() const {
    const std::int64_t total = m_total;
    if (total <= 0) return 0;
    const std::int64_t done = m_done;
    return static_cast<int>(std::clamp<std::int64_t>(done, 0, total) * 100 / total);
  }

  void requestStop() { m_stop = true; }
  bool stopRequested() const { return m_stop; }

 private:
  void report() {
    if (!m_observer) return;
    const int now = percent();
    if (now != m_reported) {
      m_reported = now;
      m_observer(now);
    }
  }

  std::atomic<std::int64_t> m_done{0};
  std::atomic<std::int64_t> m_total{0};
  std::atomic<bool> m_stop{false};
  Observer m_observer;
  int m_reported = -1;  // touched by the working thread only
};

// Work that may report progress: a null pointer means nobody is watching.
inline void advance(WorkProgress* progress, std::int64_t steps = 1) {
  if (progress != nullptr) progress->advance(steps);
}
inline bool stopRequested(const WorkProgress* progress) {
  return progress != nullptr && progress->stopRequested();
}

}  // namespace fa

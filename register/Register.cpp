#include "register/Register.h"

#include <ctime>

namespace fa {

namespace {

Moment systemNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
          local.tm_hour,
          local.tm_min,
          local.tm_sec};
}

}  // namespace

Register::Register(RegisterOptions options) : m_options(std::move(options)) {
  m_db.setBusyTimeout(m_options.busyTimeoutMs);
}

Outcome Register::open(const std::string& path, SqliteDB::Mode mode) {
  m_path = path;
  m_mode = mode;
  if (!m_db.open(path, false, mode))
    return Outcome::failed(Outcome::Failure::NotRead, "cannot open " + path);
  return Outcome::done();
}

Outcome Register::reopen() {
  if (m_db.isOpen()) return Outcome::done();
  return open(m_path, m_mode);
}

void Register::close() { m_db.close(); }

void Register::setBusyTimeout(int milliseconds) {
  m_options.busyTimeoutMs = milliseconds;
  m_db.setBusyTimeout(milliseconds);
}

Moment Register::now() const { return m_options.now ? m_options.now() : systemNow(); }

Outcome Register::notWritten() const {
  return Outcome::failed(Outcome::Failure::NotWritten, m_db.errorText());
}

Outcome Register::notRead() const {
  return Outcome::failed(Outcome::Failure::NotRead, m_db.errorText());
}

}  // namespace fa

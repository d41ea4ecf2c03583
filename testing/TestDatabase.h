#pragma once
// Test support: a temporary directory that is removed with everything in it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fa::test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fa-test-XXXXXX").string();
    m_path = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string file(const std::string& name) const { return (m_path / name).string(); }
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Makes a file unwritable for the test's lifetime, also for root (through the
// immutable attribute, where the file system has one). active() tells whether
// it worked.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(std::string path) : m_path(std::move(path)) {
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::replace);
    if (writable()) {
      m_immutable = std::system(("chattr +i '" + m_path + "' 2>/dev/null").c_str()) == 0;
    }
  }
  ~ReadOnlyFile() {
    if (m_immutable) std::system(("chattr -i '" + m_path + "'").c_str());
    std::filesystem::permissions(
        m_path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool active() const { return !writable(); }

 private:
  bool writable() const { return std::ofstream(m_path, std::ios::app).good(); }

  std::string m_path;
  bool m_immutable = false;
};

}  // namespace fa::test

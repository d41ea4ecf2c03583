#pragma once
// ZipPackage: the parts of a zip container (an Office Open XML package) held
// in memory, in their order in the archive.
//
// Part names are the archive's entry names (no leading "/"). Reading leaves
// the package unchanged when it fails; writing produces the archive bytes and
// touches no file, so callers decide how to store them (atomically).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/Status.h"

namespace fa {

struct ZipPart {
  std::string name;
  std::string data;
};

class ZipPackage {
 public:
  // Reads every entry of the archive at path. On failure the package keeps
  // its previous parts and the status names the file and the reason.
  Status read(const std::string& path);

  // The part of that name, or null.
  std::string* find(std::string_view name);
  const std::string* find(std::string_view name) const;
  // Replaces the data of an existing part or appends a new one.
  void put(std::string_view name, std::string data);

  const std::vector<ZipPart>& parts() const { return m_parts; }

 private:
  std::vector<ZipPart> m_parts;
};

// An entry for makeZip: the data is not copied and must live until the call returns.
struct ZipSource {
  std::string_view name;
  std::string_view data;
};

// Told how far the compressing is (0 to 1); returns false to stop it.
using ZipProgress = std::function<bool(double done)>;

// The bytes of a zip archive holding the given entries, deflated, in order.
// On failure (or when onProgress stops it) archive is left unchanged and the
// status tells why.
Status makeZip(const std::vector<ZipSource>& entries, std::string& archive,
               const ZipProgress& onProgress = {});

}  // namespace fa

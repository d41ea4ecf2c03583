#include "register/NewRegister.h"

#include <filesystem>

#include "BuildSettings.h"
#include "register/Logo.h"
#include "store/Schema.h"

namespace fa {

Status createEmptyRegister(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    return Status::failure("cannot make the folder " + folder.string() + ": " + error.message(),
                           path);
  return schema::createDatabase(path, {settings::kInitialPassword, makeLogo()});
}

}  // namespace fa

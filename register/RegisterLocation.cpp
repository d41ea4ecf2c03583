#include "register/RegisterLocation.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fa {

namespace {

namespace fs = std::filesystem;

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// An XDG base folder: the variable when it names an absolute path (the base
// directory rules ignore a relative one), else the default under HOME.
std::string baseFolder(const std::string& given, const std::string& home, const char* fallback) {
  if (!given.empty() && given.front() == '/') return given;
  return (fs::path(home) / fallback).string();
}

bool isDirectory(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

// XDG_DOCUMENTS_DIR of the desktop's user-dirs.dirs: a line
// XDG_DOCUMENTS_DIR="$HOME/文档" (an absolute path, or one below $HOME).
// Empty when the file or the line is missing or the value is of another form.
std::string desktopDocumentsFolder(const UserFolders& user) {
  const fs::path file =
      fs::path(baseFolder(user.configHome, user.home, ".config")) / "user-dirs.dirs";
  std::ifstream in(file);
  const std::string key = "XDG_DOCUMENTS_DIR=";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return {};
    value = value.substr(1, value.size() - 2);
    const std::string homePrefix = "$HOME";
    if (value.rfind(homePrefix, 0) == 0) {
      const std::string rest = value.substr(homePrefix.size());
      if (!rest.empty() && rest.front() != '/') return {};
      value = user.home + rest;
    }
    if (value.empty() || value.front() != '/') return {};
    // A documents folder set to the home folder itself means "none" to the desktop.
    std::error_code error;
    if (fs::equivalent(value, user.home, error)) return {};
    return value;
  }
  return {};
}

bool folderWritable(const std::string& folder) {
  return isDirectory(folder) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

UserFolders UserFolders::fromEnvironment() {
  return {variable("HOME"), variable("XDG_DATA_HOME"), variable("XDG_CONFIG_HOME")};
}

std::string dataFolder(const UserFolders& user) {
  return (fs::path(baseFolder(user.dataHome, user.home, ".local/share")) / "fixed-assets").string();
}

std::string documentsFolder(const UserFolders& user) {
  if (const std::string desktop = desktopDocumentsFolder(user); isDirectory(desktop)) {
    return desktop;
  }
  if (const std::string plain = (fs::path(user.home) / "Documents").string(); isDirectory(plain)) {
    return plain;
  }
  return dataFolder(user);
}

RegisterLocation defaultRegisterLocation(const std::string& programDirectory,
                                         const UserFolders& user) {
  if (folderWritable(programDirectory)) {
    return {(fs::path(programDirectory) / kDefaultRegisterName).string(), programDirectory, false};
  }
  return {(fs::path(dataFolder(user)) / kDefaultRegisterName).string(), documentsFolder(user),
          true};
}

std::string defaultExportDirectory(const std::string& programDirectory, const UserFolders& user) {
  return defaultRegisterLocation(programDirectory, user).exportDirectory;
}

std::string backupPathOf(const std::string& database) {
  fs::path path(database);
  // A register named like a backup keeps its name whole: the backup must never be the register.
  if (path.has_extension() && path.extension() != ".bak") {
    path.replace_extension(".bak");
  } else {
    path += ".bak";
  }
  return path.string();
}

}  // namespace fa

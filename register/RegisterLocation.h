#pragma once
// Where the register, its backup and the exports live.
//
// A copy of the program in a folder its user can write (a portable copy, the
// build's run directory) keeps everything beside the executable, as it always
// has. An installed copy cannot write its own folder: the register and its
// backup then live in the user's data folder ($XDG_DATA_HOME/fixed-assets,
// ~/.local/share/fixed-assets by default) and the exports go to the user's
// documents folder (the desktop's XDG_DOCUMENTS_DIR, else ~/Documents when it
// exists, else the data folder). The program and the tool ask the same rule.
//
// No Qt: the tool's schedule and init-db load none. Nothing here creates a
// folder; the caller makes the data folder when it makes a register there.

#include <string>

namespace fa {

// The parts of the environment the rule reads; tests give their own.
struct UserFolders {
  std::string home;        // $HOME
  std::string dataHome;    // $XDG_DATA_HOME; empty or relative: ~/.local/share
  std::string configHome;  // $XDG_CONFIG_HOME; empty or relative: ~/.config

  static UserFolders fromEnvironment();
};

struct RegisterLocation {
  std::string database;         // test.sdb
  std::string exportDirectory;  // where the exports are written by default
  bool inDataFolder = false;    // true: the program's folder could not be written
};

// The file name of the register a program opens when none is named.
inline constexpr const char* kDefaultRegisterName = "test.sdb";

// ~/.local/share/fixed-assets (or $XDG_DATA_HOME/fixed-assets).
std::string dataFolder(const UserFolders& user);
// The user's documents folder, or the data folder when there is none.
std::string documentsFolder(const UserFolders& user);
// The register and export folder for the program in programDirectory.
RegisterLocation defaultRegisterLocation(const std::string& programDirectory,
                                         const UserFolders& user);
// Where the exports of a program in programDirectory go.
std::string defaultExportDirectory(const std::string& programDirectory, const UserFolders& user);
// The backup beside a register: its name with .bak in place of the last
// extension (test.sdb gives test.bak), or with .bak added when it has none
// or when it is .bak already (the backup is never the register itself).
std::string backupPathOf(const std::string& database);

}  // namespace fa

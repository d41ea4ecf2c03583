#include "register/RegisterLocation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "testing/TestDatabase.h"

namespace fa {
namespace {

namespace fs = std::filesystem;

TEST(RegisterLocation, DataFolderFollowsXdgDataHomeWhenItIsAbsolute) {
  struct Case {
    const char* dataHome;
    const char* want;
  } cases[] = {
      {"", "/home/kj/.local/share/fixed-assets"},
      {"/srv/data", "/srv/data/fixed-assets"},
      {"relative/data", "/home/kj/.local/share/fixed-assets"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.want, dataFolder({"/home/kj", c.dataHome, ""})) << c.dataHome;
  }
}

TEST(RegisterLocation, DocumentsFolderIsTheDesktopsThenDocumentsThenTheDataFolder) {
  struct Case {
    const char* name;
    const char* userDirsLine;  // nullptr: no user-dirs.dirs
    const char* made;          // folder made below home; "" none
    const char* want;          // below home
  } cases[] = {
      {"desktop's folder", "XDG_DOCUMENTS_DIR=\"$HOME/文档\"", "文档", "文档"},
      {"desktop's folder missing", "XDG_DOCUMENTS_DIR=\"$HOME/文档\"", "Documents", "Documents"},
      {"no user-dirs.dirs", nullptr, "Documents", "Documents"},
      {"documents set to home", "XDG_DOCUMENTS_DIR=\"$HOME/\"", "Documents", "Documents"},
      {"nothing at all", nullptr, "", "data/fixed-assets"},
      {"unquoted value", "XDG_DOCUMENTS_DIR=$HOME/文档", "文档", "data/fixed-assets"},
  };
  for (const Case& c : cases) {
    test::TempDir home;
    const UserFolders user{home.path().string(), home.file("data"), home.file("config")};
    if (c.userDirsLine != nullptr) {
      fs::create_directories(home.file("config"));
      test::writeFile(home.file("config/user-dirs.dirs"),
                      std::string("# written by xdg-user-dirs-update\n") + c.userDirsLine + "\n");
    }
    if (*c.made != '\0') fs::create_directories(home.file(c.made));
    EXPECT_EQ(home.file(c.want), documentsFolder(user)) << c.name;
  }
}

TEST(RegisterLocation, AWritableProgramFolderKeepsEverythingBesideTheProgram) {
  test::TempDir program;
  test::TempDir home;
  const RegisterLocation location =
      defaultRegisterLocation(program.path().string(), {home.path().string(), "", ""});
  EXPECT_EQ(program.file("test.sdb"), location.database);
  EXPECT_EQ(program.path().string(), location.exportDirectory);
  EXPECT_FALSE(location.inDataFolder);
}

TEST(RegisterLocation, AProgramFolderThatCannotBeWrittenSendsTheRegisterToTheDataFolder) {
  test::TempDir home;
  fs::create_directories(home.file("Documents"));
  const UserFolders user{home.path().string(), home.file("data"), ""};
  test::TempDir program;
  fs::permissions(program.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const bool rootWrites = ::access(program.path().c_str(), W_OK) == 0;
  for (const std::string& folder : {program.path().string(), home.file("no-such-folder")}) {
    if (folder == program.path().string() && rootWrites) continue;  // root writes any folder
    const RegisterLocation location = defaultRegisterLocation(folder, user);
    EXPECT_EQ(home.file("data/fixed-assets/test.sdb"), location.database) << folder;
    EXPECT_EQ(home.file("Documents"), location.exportDirectory) << folder;
    EXPECT_TRUE(location.inDataFolder) << folder;
  }
  fs::permissions(program.path(), fs::perms::owner_all);
}

TEST(RegisterLocation, TheBackupTakesTheRegistersNameWithBak) {
  struct Case {
    const char* database;
    const char* want;
  } cases[] = {
      {"/a/test.sdb", "/a/test.bak"},
      {"/a/甲公司.sdb", "/a/甲公司.bak"},
      {"/a/b.c/register", "/a/b.c/register.bak"},
      {"/a/archive.2024.db", "/a/archive.2024.bak"},
      {"/a/test.bak", "/a/test.bak.bak"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, backupPathOf(c.database)) << c.database;
}

}  // namespace
}  // namespace fa

/*
 * Checks replacement from the outside: what the target holds afterwards, which permissions it has,
 * and how many entries its directory is left with, since a forgotten temporary file would raise
 * that count. Refused writes are provoked twice, through the options of diskWithRoomFor and on a
 * small mounted disk. Tests that need a step between open() and commit(), or a verify callback,
 * drive AtomicFile directly; the others use writeFileAtomically.
 */
#include "store/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "testing/SmallDisk.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

using test::diskWithRoomFor;

namespace fs = std::filesystem;

std::size_t entriesIn(const fs::path& dir) {
  // The iterator leaves out "." and "..", so a directory holding just the target counts 1.
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
}

TEST(AtomicFile, ReplacesTheTargetAndKeepsItsPermissions) {
  test::TempDir dir;
  const std::string target = dir.file("report.xlsx");
  test::writeFile(target, "old contents");
  // 0640 differs from the 0600 that mkostemp gives, so a match below shows that commit() carried
  // the old mode over.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(writeFileAtomically(target, "new contents").ok());
  EXPECT_EQ("new contents", test::readFile(target));
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
            fs::status(target).permissions());
  EXPECT_EQ(1u, entriesIn(dir.path())) << "no temporary file is left";
}

TEST(AtomicFile, AWriteTheDiskRefusesLeavesTheTargetByteIdentical) {
  const std::string bytes(100000, 'x');
  // From no byte at all to 99999 of the 100000, so the refusal comes at the first byte, in the
  // middle and at the very last one.
  const std::size_t rooms[] = {0, 1, 4095, 4096, 65536, bytes.size() - 1};
  for (const std::size_t room : rooms) {
    // A fresh directory for each room, so the entry count below speaks for this round alone.
    test::TempDir dir;
    const std::string target = dir.file("test.bak");
    test::writeFile(target, "the previous backup");
    const Status status = writeFileAtomically(target, bytes, diskWithRoomFor(room));
    EXPECT_FALSE(status.ok()) << room;
    // The system's reason and the target's path must both reach the caller, since the message is
    // all that explains the failure.
    EXPECT_NE(std::string::npos, status.error.find("No space left on device")) << status.error;
    EXPECT_NE(std::string::npos, status.error.find(target)) << status.error;
    EXPECT_EQ("the previous backup", test::readFile(target)) << room;
    EXPECT_EQ(1u, entriesIn(dir.path())) << room;
  }
}

TEST(AtomicFile, AFailedCheckOfTheFinishedFileLeavesTheTargetAlone) {
  test::TempDir dir;
  const std::string target = dir.file("pages.pdf");
  test::writeFile(target, "good pages");
  std::string checked;
  AtomicFile file(target);
  ASSERT_TRUE(file.open().ok());
  ASSERT_TRUE(file.append("truncated").ok());
  // The lambda records what it could read at the path it was given and then refuses. Its text must
  // come back inside commit()'s own message.
  const Status status = file.commit([&](const std::string& path) {
    checked = test::readFile(path);
    return Status::failure("no trailer");
  });
  EXPECT_EQ("truncated", checked) << "the check sees the finished temporary file";
  EXPECT_NE(std::string::npos, status.error.find("no trailer")) << status.error;
  EXPECT_EQ("good pages", test::readFile(target));
  EXPECT_EQ(1u, entriesIn(dir.path()));
}

// A program that can write in the target's folder swaps the temporary file
// for a link to a file elsewhere: the link is neither written through, nor
// changed in its permissions, nor renamed over the target.
TEST(AtomicFile, ATemporaryFileSwappedForALinkIsNeitherFollowedNorRenamed) {
  test::TempDir dir;
  // A second directory, so that the link leads out of the target's folder.
  test::TempDir other;
  const std::string target = dir.file("pages.pdf");
  const std::string elsewhere = other.file("precious");
  test::writeFile(target, "good pages");
  test::writeFile(elsewhere, "precious bytes");
  // A known mode, so that a chmod done through the temporary name instead of the descriptor would
  // show up below.
  fs::permissions(elsewhere, fs::perms::owner_read | fs::perms::owner_write);
  AtomicFile file(target);
  ASSERT_TRUE(file.open().ok());
  std::string temporary;
  // The random suffix cannot be predicted, but the leading dot tells the temporary file from
  // pages.pdf.
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().filename().string().starts_with(".")) temporary = entry.path().string();
  }
  ASSERT_FALSE(temporary.empty());
  // Removing the name leaves the open descriptor working on the same inode. The append and the
  // size check therefore still succeed, and it is the comparison of the name's identity that stops
  // the commit.
  fs::remove(temporary);
  fs::create_symlink(elsewhere, temporary);
  ASSERT_TRUE(file.append("new pages").ok());
  const Status status = file.commit();
  EXPECT_NE(std::string::npos, status.error.find("已被另一个程序替换")) << status.error;
  EXPECT_EQ("precious bytes", test::readFile(elsewhere));
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, fs::status(elsewhere).permissions());
  EXPECT_EQ("good pages", test::readFile(target));
  // rename moves a link itself, so without that comparison the target would now be the link.
  EXPECT_FALSE(fs::is_symlink(target));
}

// A mode given wins over the target's (the backup takes its database's).
TEST(AtomicFile, AGivenModeIsTheNewFilesWhateverTheTargetHad) {
  test::TempDir dir;
  const std::string target = dir.file("test.bak");
  // The first pass has no target, so the given mode must win over the umask's. The second rewrites
  // the file left by the first and sets it to 0644, which must lose as well.
  for (const bool existed : {false, true}) {
    if (existed) {
      test::writeFile(target, "old");
      fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::others_read);
    }
    AtomicFileOptions options;
    options.mode = 0600;
    ASSERT_TRUE(writeFileAtomically(target, "copy", options).ok());
    struct stat info {};
    ASSERT_EQ(0, ::stat(target.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 07777) << existed;
  }
}

// Whatever is at the target and is not a regular file is refused and left as
// it was: a link is neither followed nor replaced.
TEST(AtomicFile, RefusesTargetsThatAreNotRegularFiles) {
  // make puts the obstacle at path; just the first case uses elsewhere, as the file its link leads
  // to.
  struct Case {
    const char* what;
    bool needsRoot;
    void (*make)(const std::string& path, const std::string& elsewhere);
  };
  const Case cases[] = {
      {"link to a file", false,
       [](const std::string& path, const std::string& elsewhere) {
         fs::create_symlink(elsewhere, path);
       }},
      {"dangling link", false,
       [](const std::string& path, const std::string&) { fs::create_symlink("nowhere", path); }},
      {"directory", false,
       [](const std::string& path, const std::string&) { fs::create_directory(path); }},
      {"pipe", false,
       [](const std::string& path, const std::string&) {
         // A failed ASSERT leaves only this lambda, not the test. The lstat after make() then
         // stops the test if nothing was created.
         ASSERT_EQ(0, ::mkfifo(path.c_str(), 0644));
       }},
      {"character device", true,
       [](const std::string& path, const std::string&) {
         ASSERT_EQ(0, ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)));
       }},
  };
  for (const Case& c : cases) {
    if (c.needsRoot && ::geteuid() != 0) continue;  // only root makes device nodes
    test::TempDir dir;
    const std::string target = dir.file("out.pdf");
    const std::string elsewhere = dir.file("elsewhere");
    test::writeFile(elsewhere, "someone else's file");
    c.make(target, elsewhere);
    // lstat describes the obstacle itself. An unchanged inode and type afterwards mean it was not
    // replaced by a new file under the same name.
    struct stat before {};
    ASSERT_EQ(0, ::lstat(target.c_str(), &before)) << c.what;

    EXPECT_FALSE(checkReplaceable(target).ok()) << c.what;
    const Status status = writeFileAtomically(target, "pages");
    // The refusal must come from the file type check, not from some later error.
    EXPECT_NE(std::string::npos, status.error.find("不是普通文件")) << c.what;
    struct stat after {};
    ASSERT_EQ(0, ::lstat(target.c_str(), &after)) << c.what;
    EXPECT_EQ(before.st_mode, after.st_mode) << c.what;
    EXPECT_EQ(before.st_ino, after.st_ino) << c.what;
    EXPECT_EQ("someone else's file", test::readFile(elsewhere)) << c.what;
    // The obstacle and the elsewhere file.
    EXPECT_EQ(2u, entriesIn(dir.path())) << c.what;
  }
}

TEST(AtomicFile, AFullDiskLeavesTheTargetByteIdentical) {
  // Needs a real filesystem that can run full, so the test is skipped where none can be mounted.
  test::SmallDisk disk(256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.skipReason();
  const std::string target = disk.file("test.bak");
  const std::string previous(64 * 1024, 'p');
  test::writeFile(target, previous);
  // The old file keeps its space until the rename, so the new one has to fit beside it: 65636
  // bytes against the 20480 left free.
  disk.fillLeaving(20 * 1024);
  const Status status = writeFileAtomically(target, std::string(64 * 1024 + 100, 'n'));
  // The reason is not compared here, because a full disk may be reported by the write or only by
  // the fsync.
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(previous, test::readFile(target));
  EXPECT_EQ(2u, entriesIn(disk.path())) << "the target and the filler, no temporary file";
}

}  // namespace
}  // namespace fa

// Two running copies of the program (after login, when nothing stops a second
// one) editing one register: no write is lost, and a write that could not be
// stored is told as such, never as a success.
//
// The copies are fa-register-driver processes over one run directory; the
// test sends each its commands and reads what each one showed.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "testing/DriverProcess.h"

namespace fa {
namespace {

using namespace std::chrono_literals;
using test::DatabaseRows;
using test::DriverProcess;
using test::readFile;
using test::sqlText;
using Fields = std::vector<std::string>;

constexpr auto kAnswerWait = 60s;

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string joined(const Fields& fields) {
  std::string line;
  for (const std::string& field : fields) line += (line.empty() ? "" : " | ") + field;
  return line;
}

const std::string kConfirm = "确认要保存修改后的数据吗？";
// The question before deleting the named asset.
std::string deleteQuestion(const std::string& name) {
  return "确定要删除“" + name + "”吗？数据删除后不可恢复！";
}
const std::string kNotWritten =
    "数据未能写入数据库！数据库可能正被另一个程序使用或无法写入，请稍后再试。";
const std::string kModifyGone = "该资产已不在数据库中（可能已被删除或改名），修改未保存！";
const std::string kDeleteGone = "该资产已不在数据库中（可能已被删除或改名），数据未删除！";
const std::string kDuplicate =
    "该资产名称已经存在！请在名称后面加上序号（如:资产名称02 或 资产名称B）以做区别！";

class TwoCopiesTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ("", test::createSeededDatabase(sdb(), {})); }

  std::string sdb() const { return run.file("test.sdb"); }

  // A copy over dir whose main window is open.
  // lockWaitMs: how long it waits for the other copy's lock; the program's
  // own wait when not given.
  std::unique_ptr<DriverProcess> start(const test::TempDir& dir,
                                       std::optional<int> lockWaitMs = std::nullopt) {
    std::vector<std::string> options;
    if (lockWaitMs) options = {"--lock-wait", std::to_string(*lockWaitMs)};
    auto copy = std::make_unique<DriverProcess>(FA_REGISTER_DRIVER, dir.path().string(),
                                                errors.file("driver.log"), options);
    const auto ready = copy->answer(kAnswerWait);
    EXPECT_TRUE(ready && ready->front() == "ready") << readFile(errors.file("driver.log"));
    return copy;
  }

  // Sends a command and returns the answer (empty fields when none came).
  static Fields ask(DriverProcess& copy, const Fields& command) {
    copy.send(command);
    return answerOf(copy, command.front());
  }

  static Fields answerOf(DriverProcess& copy, const std::string& command) {
    const auto answer = copy.answer(kAnswerWait);
    EXPECT_TRUE(answer && answer->front() == command) << "no answer to " << command;
    return answer ? *answer : Fields(8);
  }

  test::TempDir run;
  test::TempDir errors;
};

TEST_F(TwoCopiesTest, AddsOfDifferentAssetsAtTheSameTimeAreAllStoredAsConfirmed) {
  constexpr int kAdds = 30;
  auto a = start(run);
  auto b = start(run);
  DatabaseRows expected = test::databaseRows(sdb());
  // Every add of both copies is under way before the first answer is read.
  for (int n = 0; n < kAdds; ++n) {
    a->send(test::addCommand("电子设备", "甲机" + twoDigits(n)));
    b->send(test::addCommand("运输设备", "乙机" + twoDigits(n)));
  }
  std::set<std::string> confirmed;
  int failed = 0;
  for (DriverProcess* copy : {a.get(), b.get()}) {
    for (int n = 0; n < kAdds; ++n) {
      const Fields answer = answerOf(*copy, "add");
      ASSERT_EQ(4u, answer.size()) << joined(answer);
      if (answer[2] == "添加成功") {
        EXPECT_EQ("", answer[3]) << joined(answer);
        confirmed.insert(answer[1]);
      } else {
        EXPECT_EQ("添加失败", answer[2]) << joined(answer);
        EXPECT_EQ(kNotWritten, answer[3]) << joined(answer);
        ++failed;
      }
    }
  }
  // The two copies' rows interleave in the table: compared as a set.
  const DatabaseRows after = test::databaseRows(sdb());
  std::set<std::vector<std::string>> stored(after.at("记录表").begin(), after.at("记录表").end());
  for (const std::string& name : confirmed) {
    const std::string category = name.rfind("甲", 0) == 0 ? "电子设备" : "运输设备";
    EXPECT_EQ(1u, stored.count(test::addedRow(category, name)))
        << "confirmed, not stored: " << name;
  }
  EXPECT_EQ(expected.at("记录表").size() + confirmed.size(), after.at("记录表").size())
      << "rows stored that no copy confirmed";
  expected.at("记录表") = after.at("记录表");
  EXPECT_EQ(expected, after) << "other tables changed";
  // Nobody held the register longer than the busy timeout: every add waited its turn.
  EXPECT_EQ(2u * kAdds, confirmed.size());
  std::cout << 2 * kAdds << " adds of two copies at once: " << confirmed.size()
            << " confirmed and stored, " << failed << " told as failed" << std::endl;
}

enum class Lock { Write, Read };
enum class Operation { Add, Departments };

TEST_F(TwoCopiesTest, AWriteWaitsForTheOtherCopysLockAndAFailureIsToldAsOne) {
  const struct {
    const char* what;
    Lock lock;
    int heldMs;  // the writing copy waits kLockWaitMs
    Operation operation;
    bool stored;
  } cases[] = {
      {"add, write lock held 0.3 s", Lock::Write, 300, Operation::Add, true},
      {"add, write lock held 4 s", Lock::Write, 4000, Operation::Add, false},
      {"add, read lock held 4 s", Lock::Read, 4000, Operation::Add, false},
      {"department store, write lock held 0.3 s", Lock::Write, 300, Operation::Departments, true},
      {"department store, write lock held 4 s", Lock::Write, 4000, Operation::Departments, false},
      {"department store, read lock held 4 s", Lock::Read, 4000, Operation::Departments, false},
  };
  // Shorter than the program's 5 s, with the same room on either side: a
  // copy starved of the processor for over 1.7 s could still be told wrong.
  constexpr int kLockWaitMs = 2000;
  const Fields names = {"总经办", "财务部", "研发部", "一车间", "销售部", "后勤部"};
  const Fields renamed = {"总经办2", "财务部2", "研发部2", "一车间2", "销售部2", "后勤部2"};
  auto departments = [](const Fields& names) {
    Fields command = {"departments"};
    command.insert(command.end(), names.begin(), names.end());
    return command;
  };
  // Texts as the copy answers them: joined by "|".
  auto barred = [](const Fields& texts) {
    std::string text;
    for (const std::string& t : texts) text += (text.empty() ? "" : "|") + t;
    return text;
  };

  // The cases run side by side, each with two copies over a register of its own.
  struct Run {
    test::TempDir dir;
    std::unique_ptr<DriverProcess> holder, writer;
    DatabaseRows before;
    Fields answer;
  };
  std::vector<std::unique_ptr<Run>> runs;
  for (const auto& c : cases) {
    auto r = std::make_unique<Run>();
    const std::string file = r->dir.file("test.sdb");
    ASSERT_EQ("", test::createSeededDatabase(file, {}));
    r->before = test::databaseRows(file);
    r->holder = start(r->dir);
    r->writer = start(r->dir, kLockWaitMs);
    if (c.operation == Operation::Departments) ask(*r->writer, {"page", "4"});
    r->holder->send({"hold", c.lock == Lock::Write ? "write" : "read", std::to_string(c.heldMs)});
    EXPECT_EQ((Fields{"holding", "1"}), answerOf(*r->holder, "holding")) << c.what;
    // Sent while the lock is held: the write succeeds only by waiting for it.
    r->writer->send(c.operation == Operation::Add ? test::addCommand("电子设备", "等待中的资产")
                                                  : departments(names));
    runs.push_back(std::move(r));
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    Run& r = *runs[i];
    r.answer = answerOf(*r.writer, cases[i].operation == Operation::Add ? "add" : "departments");
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const auto& c = cases[i];
    Run& r = *runs[i];
    SCOPED_TRACE(c.what);
    EXPECT_EQ((Fields{"hold", "1"}), answerOf(*r.holder, "hold"));
    const DatabaseRows after = test::databaseRows(r.dir.file("test.sdb"));
    DatabaseRows expected = r.before;
    if (c.operation == Operation::Add) {
      if (c.stored) expected.at("记录表").push_back(test::addedRow("电子设备", "等待中的资产"));
      EXPECT_EQ(c.stored ? "添加成功" : "添加失败", r.answer.at(2)) << joined(r.answer);
      EXPECT_EQ(c.stored ? "" : kNotWritten, r.answer.at(3));
    } else {
      if (c.stored) {
        for (int n = 0; n < 6; ++n) expected.at("部门")[n] = {sqlText(names[n])};
      }
      const Fields told = c.stored ? Fields{kConfirm} : Fields{kConfirm, kNotWritten};
      EXPECT_EQ(barred(told), r.answer.at(1));
      // The headings show what the file holds, not what was typed.
      EXPECT_EQ(c.stored ? barred(names) : "办公室|财务部|技术部|生产部|销售部|后勤部",
                r.answer.at(2));
    }
    EXPECT_EQ(expected, after);

    // Once the lock is gone the copy writes again: nothing of the failure stays behind.
    if (c.operation == Operation::Add) {
      EXPECT_EQ("添加成功", ask(*r.writer, test::addCommand("电子设备", "随后的资产")).at(2));
      expected.at("记录表").push_back(test::addedRow("电子设备", "随后的资产"));
    } else {
      EXPECT_EQ(kConfirm, ask(*r.writer, departments(renamed)).at(1));
      for (int n = 0; n < 6; ++n) expected.at("部门")[n] = {sqlText(renamed[n])};
    }
    EXPECT_EQ(expected, test::databaseRows(r.dir.file("test.sdb")));
  }
}

TEST_F(TwoCopiesTest, AModifyRacingADeleteEndsInOneOrderAndTheCopyThatLostIsTold) {
  enum class Order { ModifyFirst, DeleteFirst, Together };
  const Order orders[] = {Order::ModifyFirst, Order::DeleteFirst, Order::Together, Order::Together,
                          Order::Together,    Order::Together,    Order::Together, Order::Together};
  auto a = start(run);
  auto b = start(run);
  int modifiedFirst = 0, deletedFirst = 0;
  for (std::size_t round = 0; round < std::size(orders); ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const std::string name = "争用资产" + twoDigits(static_cast<int>(round));
    ASSERT_EQ("添加成功", ask(*a, test::addCommand("电子设备", name)).at(2));
    const DatabaseRows before = test::databaseRows(sdb());
    ask(*b, {"refresh"});
    ASSERT_NE("-1", ask(*a, {"pick", name}).at(2));
    ASSERT_NE("-1", ask(*b, {"pick", name}).at(2));

    // A renames the asset and changes its quantity; B deletes it by its old name.
    Fields modify = test::addCommand("电子设备", name + "改");
    modify[0] = "modify";
    modify[5] = "9";
    DatabaseRows modified = before;
    std::vector<std::string>& row = modified.at("记录表").back();
    row = test::addedRow("电子设备", name + "改");
    row[test::assetColumn("数量")] = "'9'";
    DatabaseRows deleted = before;
    deleted.at("记录表").pop_back();

    Fields modifyAnswer, deleteAnswer;
    switch (orders[round]) {
      case Order::ModifyFirst:
        modifyAnswer = ask(*a, modify);
        deleteAnswer = ask(*b, {"delete"});
        break;
      case Order::DeleteFirst:
        deleteAnswer = ask(*b, {"delete"});
        modifyAnswer = ask(*a, modify);
        break;
      case Order::Together:
        a->send(modify);
        b->send({"delete"});
        modifyAnswer = answerOf(*a, "modify");
        deleteAnswer = answerOf(*b, "delete");
        break;
    }
    const DatabaseRows after = test::databaseRows(sdb());
    if (after == modified) {
      ++modifiedFirst;
      EXPECT_EQ(kConfirm, modifyAnswer.at(1));
      EXPECT_EQ(deleteQuestion(name) + "|" + kDeleteGone, deleteAnswer.at(1))
          << "a delete that removed nothing was not told";
    } else {
      EXPECT_EQ(deleted, after) << "neither order";
      ++deletedFirst;
      EXPECT_EQ(kConfirm + "|" + kModifyGone, modifyAnswer.at(1))
          << "a modify that stored nothing was not told";
      EXPECT_EQ(deleteQuestion(name), deleteAnswer.at(1));
    }
    if (orders[round] == Order::ModifyFirst) {
      EXPECT_EQ(modified, after);
    } else if (orders[round] == Order::DeleteFirst) {
      EXPECT_EQ(deleted, after);
    }
  }
  std::cout << std::size(orders) << " modify/delete rounds (6 sent at once): " << modifiedFirst
            << " modified first, " << deletedFirst << " deleted first" << std::endl;
}

// A write of another process that does not wait at all: it succeeds only
// while no copy of the program holds a lock on the file. Empty on success.
std::string writeWithoutWaiting(const std::string& path) {
  SqliteDB db;
  if (!db.open(path)) return "cannot open";
  sqlite3* handle = db.connection().get();
  sqlite3_busy_timeout(handle, 0);
  // Rewrites the heading row as it is: a write that changes nothing.
  if (db.execute("BEGIN IMMEDIATE") && db.execute("UPDATE 公司名 SET 标题 = 标题") &&
      db.execute("COMMIT")) {
    return {};
  }
  const std::string error = sqlite3_errmsg(handle);
  db.execute("ROLLBACK");
  return error.empty() ? "failed" : error;
}

TEST_F(TwoCopiesTest, ACopyWaitingForItsOperatorHoldsNoLockOnTheFile) {
  const Fields cases[] = {
      {"page", "1"},
      {"pick", "打印机"},
      test::addCommand("电子设备", "新资产"),
      {"modify", "电子设备", "2024年3月1日", "2024年3月1日", "打印机", "3", "3600", "办公室"},
      {"page", "2"},
      {"choose", "组合框4", "生产设备"},
      {"page", "3"},
      {"page", "4"},
      {"departments", "总经办", "财务部", "研发部", "一车间", "销售部", "后勤部"},
      {"page", "0"},
      {"choose", "组合框1", "运输设备"},
      {"refresh"},
      {"pick", "货车"},
      {"delete"},
  };
  auto copy = start(run);
  EXPECT_EQ("", writeWithoutWaiting(sdb())) << "after the main window opened";
  for (const Fields& command : cases) {
    const Fields answer = ask(*copy, command);
    EXPECT_EQ("", writeWithoutWaiting(sdb()))
        << "after " << joined(command) << ": " << joined(answer);
  }
}

TEST_F(TwoCopiesTest, TwoCopiesAddingOneNameAtOnceStoreItOnce) {
  const struct {
    const char* what;
    bool uniqueIndex;  // a file another tool wrote may lack it
  } cases[] = {{"with the unique index on the name", true}, {"without the unique index", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string file = dir.file("test.sdb");
    ASSERT_EQ("", test::createSeededDatabase(file, {}));
    if (!c.uniqueIndex) {
      SqliteDB db;
      ASSERT_TRUE(db.open(file));
      ASSERT_TRUE(db.execute("DROP INDEX 记录表_固定资产名称"));
    }
    auto a = start(dir);
    auto b = start(dir);
    // Both copies get as far as their write while a third process holds the
    // write lock; once it is gone, the two writes go one after the other.
    sqlite3* holder = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(file.c_str(), &holder, SQLITE_OPEN_READWRITE, nullptr));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    a->send(test::addCommand("电子设备", "同名资产"));
    b->send(test::addCommand("电子设备", "同名资产"));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(holder);
    const Fields answers[] = {answerOf(*a, "add"), answerOf(*b, "add")};

    int stored = 0;
    const DatabaseRows after = test::databaseRows(file);
    for (const auto& row : after.at("记录表")) {
      stored += row[test::assetColumn("固定资产名称")] == sqlText("同名资产");
    }
    EXPECT_EQ(1, stored);
    int confirmed = 0;
    for (const Fields& answer : answers) {
      if (answer.at(2) == "添加成功") {
        ++confirmed;
        EXPECT_EQ("", answer.at(3));
      } else {
        EXPECT_TRUE(answer.at(3) == kDuplicate ||
                    (answer.at(2) == "添加失败" && answer.at(3) == kNotWritten))
            << joined(answer);
      }
    }
    EXPECT_EQ(1, confirmed);
  }
}

}  // namespace
}  // namespace fa

// Killing the program (SIGKILL) at any moment of an asset add, a department
// store or the closing backup loses nothing: test.sdb stays whole and holds
// exactly the state before or after the operation, and test.bak is the
// previous backup or a complete copy of the compacted database.
//
// Each round forks a copy of the program (RegisterDriver.h), lets it open
// its main window, sends the operation and kills the copy after a delay. The
// delays are spread evenly over 1.25 times the length of an uncut operation,
// timed by uncut rounds between the kills, so that the kills fall before,
// inside and after the write. A kill that leaves SQLite's rollback journal
// behind landed inside the write transaction; the next opening of the file
// must undo it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include "register/ChangeLog.h"
#include "register/Register.h"
#include "testing/DriverProcess.h"
#include "testing/MainWindowFixture.h"
#include "testing/RegisterDriver.h"

namespace fa {
namespace {

using namespace std::chrono_literals;
using Duration = std::chrono::microseconds;
using test::DatabaseRows;
using test::DriverProcess;
using test::readFile;
using test::sqlText;

constexpr int kKills = 100;
// An uncut round times the operation again after every so many kills, so
// that the delays follow the machine's load.
constexpr int kKillsBetweenTimings = 10;
constexpr std::uint32_t kSeed = 20240615;
constexpr auto kAnswerWait = 60s;

// The lines of PRAGMA integrity_check, "ok" for a sound file.
std::string integrity(const std::string& path) {
  SqliteDB db;
  if (!db.open(path)) return "cannot open";
  SqliteDataset check = db.query("PRAGMA integrity_check");
  std::string lines;
  while (check.next()) {
    std::string line;
    check.readField(1, line);
    lines += (lines.empty() ? "" : "\n") + line;
  }
  return lines;
}

// The entries of the change log; -1 when it cannot be read.
int logEntries(const std::string& path) {
  Register reg;
  std::vector<LogEntry> entries;
  if (!reg.open(path).ok() || !readChangeLog(reg, {}, entries).ok()) return -1;
  return static_cast<int>(entries.size());
}

// What became of one round.
struct Cut {
  bool answered = false;            // the copy finished the command before the kill
  std::vector<std::string> answer;  // its answer line, when answered
  bool journalLeft = false;         // killed inside a write transaction
  Duration took{0};                 // uncut rounds: from sending to the answer
};

// Where the kills of one scenario landed.
struct Tally {
  int kills = 0;
  int midWrite = 0;  // the rollback journal was left behind
  int oldState = 0;
  int newState = 0;
  int answered = 0;   // the copy had already finished
  Duration uncut{0};  // the median length of an uncut operation
};

std::ostream& operator<<(std::ostream& out, const Tally& t) {
  return out << t.uncut.count() << " µs uncut, " << t.kills << " kills: " << t.midWrite
             << " inside the write transaction (journal "
             << "left, rolled back), " << t.oldState << " left the state before, " << t.newState
             << " the state after (" << t.answered << " of them after the answer)";
}

// What one round left: the copy's end, and which state the file holds.
struct Outcome {
  Cut cut;
  bool oldState = false;
  bool newState = false;
};

class CrashSafetyTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::TempDir scratch;
    ASSERT_EQ("", test::createSeededDatabase(scratch.file("test.sdb"), {}));
    warmUpRegisterDriver(QString::fromStdString(scratch.path().string()));
  }

  std::string sdb() const { return run.file("test.sdb"); }
  std::string bak() const { return run.file("test.bak"); }
  std::string journal() const { return sdb() + "-journal"; }

  // A copy of the program over the run directory, forked from this test: it
  // has loaded everything already, so a round costs only the window's opening.
  std::unique_ptr<DriverProcess> startCopy() {
    const QString directory = QString::fromStdString(run.path().string());
    return std::make_unique<DriverProcess>(
        [directory] { return runRegisterDriver(directory, kBusyTimeoutMs); },
        errors.file("driver.log"));
  }

  // Starts a copy over the run directory, runs the set-up commands, sends
  // command and, with a delay, kills the copy that long after sending it;
  // without one, waits for the answer.
  Cut runRound(const std::vector<std::vector<std::string>>& setUp,
               const std::vector<std::string>& command, std::optional<Duration> delay) {
    Cut cut;
    const std::unique_ptr<DriverProcess> copy = startCopy();
    EXPECT_TRUE(copy->started());
    const auto ready = copy->answer(kAnswerWait);
    EXPECT_TRUE(ready && ready->front() == "ready") << readFile(errors.file("driver.log"));
    for (const auto& step : setUp) {
      copy->send(step);
      const auto done = copy->answer(kAnswerWait);
      EXPECT_TRUE(done && done->front() == step.front()) << step.front();
    }
    const DriverProcess::Clock::time_point sent = DriverProcess::Clock::now();
    copy->send(command);
    std::optional<std::vector<std::string>> answer;
    if (delay) {
      std::this_thread::sleep_for(*delay);
      copy->kill();
      answer = copy->answer(0ms);  // what it wrote before it died
    } else {
      answer = copy->answer(kAnswerWait);
      cut.took = std::chrono::duration_cast<Duration>(DriverProcess::Clock::now() - sent);
      copy->wait();
    }
    cut.answered = answer && answer->front() == command.front();
    if (cut.answered) cut.answer = *answer;
    cut.journalLeft = std::filesystem::exists(journal());
    return cut;
  }

  // Plays the rounds of one scenario: kKills rounds killed after a delay,
  // with uncut rounds, timed, first and after every kKillsBetweenTimings
  // kills. The delays are spread evenly over 1.25 times the median of the
  // last three uncut lengths, each kill at a random place in its own slot.
  // play(round, delay) runs and checks one round (uncut without a delay).
  Tally playRounds(const std::function<Outcome(int, std::optional<Duration>)>& play) {
    std::vector<Duration> uncut;
    Tally tally;
    int killsSinceTiming = 0;
    for (int round = 0; tally.kills < kKills && !HasFailure(); ++round) {
      std::optional<Duration> delay;
      if (uncut.size() >= 3 && killsSinceTiming < kKillsBetweenTimings) {
        std::vector<Duration> recent(uncut.end() - 3, uncut.end());
        std::sort(recent.begin(), recent.end());
        std::uniform_real_distribution<double> place(0, 1);
        const double slot = 1.25 * static_cast<double>(recent[1].count()) / kKills;
        delay = Duration(static_cast<Duration::rep>(slot * (tally.kills + place(random))));
      }
      SCOPED_TRACE(testing::Message() << "seed " << kSeed << ", round " << round << ", kill after "
                                      << (delay ? delay->count() : -1) << " µs");
      const Outcome outcome = play(round, delay);
      EXPECT_TRUE(outcome.oldState || outcome.newState) << "neither the state before nor after";
      if (!delay) {
        EXPECT_TRUE(outcome.cut.answered);
        uncut.push_back(outcome.cut.took);
        killsSinceTiming = 0;
        continue;
      }
      ++killsSinceTiming;
      ++tally.kills;
      tally.midWrite += outcome.cut.journalLeft;
      tally.oldState += outcome.oldState;
      tally.newState += outcome.newState && !outcome.oldState;
      tally.answered += outcome.cut.answered;
    }
    std::sort(uncut.begin(), uncut.end());
    tally.uncut = uncut[uncut.size() / 2];
    return tally;
  }

  test::TempDir run;     // the run directory of the copies
  test::TempDir errors;  // their standard error, and files kept aside
  std::mt19937 random{kSeed};
};

TEST_F(CrashSafetyTest, AnAssetAddKilledAnywhereLeavesTheRegisterWithOrWithoutTheWholeRow) {
  ASSERT_EQ("", test::createSeededDatabase(sdb(), {}));
  DatabaseRows before = test::databaseRows(sdb());
  int entries = logEntries(sdb());
  const Tally tally = playRounds([&](int round, std::optional<Duration> delay) {
    const std::string name = "断电测试" + std::to_string(round);
    Outcome outcome;
    outcome.cut = runRound({}, test::addCommand("电子设备", name), delay);
    EXPECT_EQ("ok", integrity(sdb()));
    const DatabaseRows after = test::databaseRows(sdb());
    DatabaseRows added = before;
    added.at("记录表").push_back(test::addedRow("电子设备", name));
    outcome.oldState = after == before;
    outcome.newState = after == added;
    if (outcome.cut.answered) {
      EXPECT_EQ("添加成功", outcome.cut.answer.at(2));
      EXPECT_EQ(added, after) << "a confirmed add was lost";
    }
    // The log holds an entry exactly for each add in the file.
    entries += outcome.newState ? 1 : 0;
    EXPECT_EQ(entries, logEntries(sdb()));
    before = after;
    return outcome;
  });
  std::cout << "asset add, " << tally << std::endl;
}

TEST_F(CrashSafetyTest, ADepartmentStoreKilledAnywhereLeavesAllSixOldNamesOrAllSixNew) {
  ASSERT_EQ("", test::createSeededDatabase(sdb(), {}));
  DatabaseRows before = test::databaseRows(sdb());
  int entries = logEntries(sdb());
  const char* const kDepartments[] = {"总经办", "财务部", "研发部", "一车间", "销售部", "后勤部"};
  const Tally tally = playRounds([&](int round, std::optional<Duration> delay) {
    std::vector<std::string> command = {"departments"};
    test::TableRows names;
    for (const char* department : kDepartments) {
      command.push_back(department + std::to_string(round));
      names.push_back({sqlText(command.back())});
    }
    Outcome outcome;
    outcome.cut = runRound({{"page", "4"}}, command, delay);
    EXPECT_EQ("ok", integrity(sdb()));
    const DatabaseRows after = test::databaseRows(sdb());
    DatabaseRows stored = before;
    stored.at("部门") = names;
    outcome.oldState = after == before;
    outcome.newState = after == stored;
    if (outcome.cut.answered) {
      EXPECT_EQ(stored, after) << "a confirmed store was lost";
    }
    // The log holds an entry exactly for each store in the file.
    entries += outcome.newState ? 1 : 0;
    EXPECT_EQ(entries, logEntries(sdb()));
    before = after;
    return outcome;
  });
  std::cout << "department store, " << tally << std::endl;
}

// A register with room to compact: assets stored, then every other one deleted.
void makeFragmentedRegister(const std::string& path) {
  ASSERT_EQ("", test::createSeededDatabase(path, {}));
  SqliteDB db;
  ASSERT_TRUE(db.open(path));
  ASSERT_TRUE(db.execute("BEGIN"));
  for (int n = 0; n < 3000; ++n) {
    const std::string name = "生产线设备" + std::to_string(n) + std::string(40, 'x');
    const test::SeedAsset asset{"生产设备", "20200505", "20200505", name.c_str(),
                                "1",        "120000",   900,        1 + n % 6};
    ASSERT_TRUE(test::insertAsset(db, asset)) << n;
  }
  ASSERT_TRUE(db.execute("DELETE FROM 记录表 WHERE _ROWID_ % 2 = 0"));
  ASSERT_TRUE(db.execute("COMMIT"));
}

TEST_F(CrashSafetyTest, TheClosingBackupKilledAnywhereLeavesTheOldBackupOrACompleteNewOne) {
  // Every round starts from the same register and the same previous backup.
  const std::string registerFile = errors.file("register.sdb");
  const std::string previousFile = errors.file("previous.bak");
  makeFragmentedRegister(registerFile);
  ASSERT_EQ("", test::createSeededDatabase(previousFile, {}));
  const std::string registerBytes = readFile(registerFile);
  const std::string previous = readFile(previousFile);
  const DatabaseRows contents = test::databaseRows(registerFile);

  int midCopy = 0;  // compacted, but test.bak not yet replaced
  // Files of the run directory other than test.sdb and test.bak.
  std::vector<std::string> leftovers;
  const Tally tally = playRounds([&](int, std::optional<Duration> delay) {
    for (const auto& entry : std::filesystem::directory_iterator(run.path())) {
      std::filesystem::remove(entry.path());
    }
    std::filesystem::copy_file(registerFile, sdb());
    std::filesystem::copy_file(previousFile, bak());

    Outcome outcome;
    outcome.cut = runRound({}, {"close"}, delay);
    for (const auto& entry : std::filesystem::directory_iterator(run.path())) {
      const std::string file = entry.path().filename().string();
      if (file != "test.sdb" && file != "test.sdb-journal" && file != "test.bak") {
        leftovers.push_back(file);
      }
    }
    EXPECT_EQ("ok", integrity(sdb()));
    EXPECT_EQ(contents, test::databaseRows(sdb()));
    const std::string compacted = readFile(sdb());
    const std::string backup = readFile(bak());
    outcome.oldState = backup == previous;
    outcome.newState = backup == compacted;
    if (!outcome.oldState && !outcome.newState) {
      ADD_FAILURE() << "test.bak (" << backup.size() << " bytes) is neither the previous backup ("
                    << previous.size() << ") nor a copy of test.sdb (" << compacted.size() << ")";
    }
    if (outcome.cut.answered) {
      EXPECT_EQ(compacted, backup) << "the closing finished without a backup of the database";
      EXPECT_LT(compacted.size(), registerBytes.size()) << "the closing did not compact";
    }
    if (delay) {
      midCopy +=
          !outcome.cut.journalLeft && compacted.size() < registerBytes.size() && outcome.oldState;
    }
    return outcome;
  });
  std::cout << "closing backup, " << tally.uncut.count() << " µs uncut, " << tally.kills
            << " kills: " << tally.midWrite << " while compacting (journal left, rolled back), "
            << midCopy << " after it, before test.bak was replaced, " << tally.oldState
            << " left the previous backup, " << tally.newState << " the new one (" << tally.answered
            << " of them after the answer); other files left:";
  for (const std::string& file : leftovers) std::cout << " " << file;
  std::cout << std::endl;
}

}  // namespace
}  // namespace fa

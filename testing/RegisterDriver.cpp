#include "testing/RegisterDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/MainWindow.h"
#include "testing/RecordingMessenger.h"
#include "ui/GridView.h"
#include "ui/Session.h"
#include "ui/TabBand.h"

namespace fa {
namespace {

constexpr int kRecordPage = 1;

std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  while (true) {
    const std::size_t tab = line.find('\t', from);
    fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) return fields;
    from = tab + 1;
  }
}

class RegisterDriver {
 public:
  RegisterDriver(const QString& runDirectory, int lockWaitMs) {
    m_session.assetRegister.setBusyTimeout(lockWaitMs);
    m_session.runDirectory = runDirectory;
    m_session.messenger = &m_messages;
    m_session.now = [] { return QDateTime(QDate(2024, 6, 15), QTime(10, 0)); };
    m_window = std::make_unique<MainWindow>(m_session);
    // Nothing here looks at pixels: a copy that never paints opens in two
    // thirds of the time, which is most of a kill round.
    m_window->setUpdatesEnabled(false);
    m_window->show();
  }

  // Runs one command; false when the driver is to end.
  bool run(const std::vector<std::string>& f) {
    m_messages.shown.clear();
    const std::string& command = f[0];
    if (command == "add" && f.size() == 8) {
      fillRecordPage(f);
      click("按钮3");
      answer({"add", f[4], text<QLabel, &QLabel::text>("标签10"), shownTexts()});
    } else if (command == "pick" && f.size() == 2) {
      answer({"pick", f[1], std::to_string(pick(f[1]))});
    } else if (command == "modify" && f.size() == 8) {
      fillRecordPage(f);
      click("按钮4");
      answer({"modify", shownTexts()});
    } else if (command == "delete") {
      for (QAction* action : m_window->contextMenu()->actions()) {
        if (action->text() == QStringLiteral("删除本条记录")) action->trigger();
      }
      answer({"delete", shownTexts()});
    } else if (command == "page" && f.size() == 2) {
      openPage(std::stoi(f[1]));
      answer({"page", std::to_string(m_window->currentPage())});
    } else if (command == "choose" && f.size() == 3) {
      choose(f[1].c_str(), f[2]);
      answer({"choose", text<QComboBox, &QComboBox::currentText>(f[1].c_str())});
    } else if (command == "refresh") {
      m_window->refreshSchedule();
      answer({"refresh"});
    } else if (command == "departments" && f.size() == 7) {
      for (int n = 1; n <= 6; ++n) type(("部门" + std::to_string(n)).c_str(), f[n]);
      click("按钮1");
      std::string headings;
      for (int column = 6; column <= 11; ++column) {
        headings += (column == 6 ? "" : "|") + m_window->schedule().grid(0).text(1, column);
      }
      answer({"departments", shownTexts(), headings});
    } else if (command == "hold" && f.size() == 3) {
      bool begun = false;
      if (f[1] == "write") {
        begun = m_session.assetRegister.db().execute("BEGIN IMMEDIATE");
      } else {
        // Inside a transaction the read lock lasts until its end.
        begun = m_session.assetRegister.db().execute("BEGIN") &&
                m_session.assetRegister.db().execute("SELECT count(*) FROM 记录表");
      }
      answer({"holding", begun ? "1" : "0"});
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(f[2])));
      answer({"hold", begun && m_session.assetRegister.db().execute("COMMIT") ? "1" : "0"});
    } else if (command == "close") {
      m_window->close();
      answer({"close", shownTexts()});
      return false;
    } else {
      answer({"unknown", command});
    }
    QCoreApplication::processEvents();
    return true;
  }

  static void answer(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
    std::cout << line << std::endl;
  }

 private:
  template <typename T>
  T* control(const char* name) const {
    T* widget = m_window->findChild<T*>(QString::fromUtf8(name));
    if (widget == nullptr) {
      std::cerr << "no control " << name << std::endl;
      std::abort();
    }
    return widget;
  }

  template <typename T, QString (T::*read)() const>
  std::string text(const char* name) const {
    return (control<T>(name)->*read)().toStdString();
  }

  std::string shownTexts() const {
    std::string texts;
    for (const Message& m : m_messages.shown) {
      texts += (texts.empty() ? "" : "|") + m.text.toStdString();
    }
    return texts;
  }

  void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }

  // Typed as the operator would: the box's input rules apply.
  void type(const char* name, const std::string& value) {
    QLineEdit* edit = control<QLineEdit>(name);
    edit->clear();
    edit->insert(QString::fromStdString(value));
  }

  // Chooses an item with the keyboard, which raises the list's "item chosen"
  // event as the mouse would.
  void choose(const char* name, const std::string& item) {
    QComboBox* box = control<QComboBox>(name);
    const int target = box->findText(QString::fromStdString(item), Qt::MatchExactly);
    QTest::keyClick(box, Qt::Key_Home);
    while (target >= 0 && box->currentIndex() < target) QTest::keyClick(box, Qt::Key_Down);
  }

  void openPage(int page) {
    QTabBar* tabs = control<TabBand>("选择夹1")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
  }

  // category received start name quantity cost department, from field 1.
  void fillRecordPage(const std::vector<std::string>& f) {
    if (m_window->currentPage() != kRecordPage) openPage(kRecordPage);
    choose("组合框2", f[1]);
    type("编辑框1", f[2]);
    type("编辑框10", f[3]);
    type("编辑框2", f[4]);
    type("编辑框3", f[5]);
    type("编辑框4", f[6]);
    choose("组合框3", f[7]);
  }

  // Shows the grid that lists name and clicks its line; the row, or -1.
  int pick(const std::string& name) {
    for (int g = 0; g < kScheduleGridCount; ++g) {
      const Schedule& schedule = m_window->schedule();
      const Grid& grid = schedule.grid(g);
      for (int row = 0; row < grid.rowCount(); ++row) {
        if (schedule.rowKind(g, row) != RowKind::AssetLine || grid.text(row, 0) != name) continue;
        choose("组合框1", schedule.categoryName(g));
        QTableView* body = m_window->gridView(g)->bodyTable();
        const QModelIndex cell = body->model()->index(row - grid.headerRows(), 0);
        body->scrollTo(cell);
        QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, body->visualRect(cell).center());
        return grid.cursorRow() == row ? row : -1;
      }
    }
    return -1;
  }

  RecordingMessenger m_messages;
  Session m_session;
  std::unique_ptr<MainWindow> m_window;
};

}  // namespace

void warmUpRegisterDriver(const QString& runDirectory) {
  RegisterDriver driver(runDirectory, kBusyTimeoutMs);
  QCoreApplication::processEvents();
}

int runRegisterDriver(const QString& runDirectory, int lockWaitMs) {
  RegisterDriver driver(runDirectory, lockWaitMs);
  QCoreApplication::processEvents();
  RegisterDriver::answer({"ready"});
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    if (!driver.run(splitFields(line))) break;
  }
  return 0;
}

}  // namespace fa

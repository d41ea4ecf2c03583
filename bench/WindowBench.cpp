// Speed of the schedule on screen with a large register: from a change of the
// month box to the repainted grid, and scrolling the grid a page at a time.
// Runs on Qt's offscreen platform, which paints with the same raster engine
// as a real screen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateEdit>
#include <QScrollBar>
#include <QTableView>
#include <filesystem>

#include "app/MainWindow.h"
#include "bench/BenchRegister.h"
#include "testing/RecordingMessenger.h"
#include "ui/GridView.h"
#include "ui/Session.h"

namespace fa {
namespace {

// A main window over a run directory whose test.sdb is the generated register.
struct WindowFixture {
  explicit WindowFixture(int count) {
    runDirectory = std::filesystem::temp_directory_path() /
                   ("fa-window-bench-" + std::to_string(count));
    std::filesystem::create_directories(runDirectory);
    const std::filesystem::path database = runDirectory / "test.sdb";
    std::filesystem::remove(database);
    std::filesystem::create_symlink(benchRegister(count), database);
    session.runDirectory = QString::fromStdString(runDirectory.string());
    session.messenger = &messages;
    session.now = [] { return QDateTime(QDate(2015, 6, 15), QTime(9, 0)); };
    window = std::make_unique<MainWindow>(session);
    window->show();
    QApplication::processEvents();  // lays the views out
  }
  ~WindowFixture() {
    window.reset();
    std::filesystem::remove_all(runDirectory);
  }

  void repaintGrid() {
    GridView* view = window->gridView(0);
    view->headerTable()->viewport()->repaint();
    view->bodyTable()->viewport()->repaint();
  }

  std::filesystem::path runDirectory;
  RecordingMessenger messages;
  Session session;
  std::unique_ptr<MainWindow> window;
};

void BM_DateChangeToRepaintedGrid(benchmark::State& state) {
  WindowFixture fixture(static_cast<int>(state.range(0)));
  auto* month = fixture.window->findChild<QDateEdit*>(QStringLiteral("日期框1"));
  bool flip = false;
  for (auto _ : state) {
    month->setDate(flip ? QDate(2015, 6, 15) : QDate(2015, 5, 15));
    flip = !flip;
    fixture.repaintGrid();
  }
  state.counters["rows"] = fixture.window->schedule().grid(0).rowCount();
}

void BM_ScrollOnePage(benchmark::State& state) {
  WindowFixture fixture(static_cast<int>(state.range(0)));
  QScrollBar* bar = fixture.window->gridView(0)->bodyTable()->verticalScrollBar();
  if (bar->maximum() <= bar->pageStep()) return state.SkipWithError("nothing to scroll");
  for (auto _ : state) {
    const int next = bar->value() + bar->pageStep();
    bar->setValue(next > bar->maximum() ? 0 : next);
    QApplication::processEvents();
    fixture.repaintGrid();
  }
}

BENCHMARK(BM_DateChangeToRepaintedGrid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOnePage)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fa

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

#pragma once
// The tab band (the form's tab control 选择夹1): a row of tabs over a band
// whose pages each cover the whole band, so that their controls sit at their
// design places in the band's own coordinates, tabs included. Only the
// current page is shown.
//
// A page switch by the keyboard on the tab row leaves the focus there; any
// other switch (a click on a tab, Ctrl+Tab, setCurrentPage) puts it on the
// new page's first control that takes the Tab key, or on the tab row when it
// has none. Ctrl+Tab and Ctrl+Shift+Tab go to the next and the previous page
// from anywhere in the band's window, the last page followed by the first.

#include <QWidget>
#include <vector>

class QTabBar;

namespace fa {

class TabBand final : public QWidget {
  Q_OBJECT

 public:
  explicit TabBand(QWidget* parent = nullptr);

  // Adds a page (a child of this band) under a tab title.
  void addPage(QWidget* page, const QString& title);
  int currentPage() const;
  void setCurrentPage(int index);
  QWidget* page(int index) const { return m_pages.at(index); }
  QTabBar* tabBar() const { return m_tabs; }

 signals:
  void currentPageChanged(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void showOnly(int index);
  // The page `steps` after the current one, wrapping around.
  void stepPage(int steps);
  void focusFirstControl(int index);

  QTabBar* m_tabs;
  std::vector<QWidget*> m_pages;
};

}  // namespace fa

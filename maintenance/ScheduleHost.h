#pragma once
// What the maintenance pages need of the window that shows the schedule.
//
// The main window implements it; tests may implement it with a small fake.
// Pages call it from their handlers on the user-interface thread.

#include <QColor>
#include <QString>

#include "register/DateText.h"
#include "store/Value.h"

class QWidget;

namespace fa {

class Schedule;
struct Session;

class ScheduleHost {
 public:
  virtual ~ScheduleHost() = default;

  virtual Session& session() = 0;
  virtual Schedule& schedule() = 0;
  // The widget message boxes are shown over.
  virtual QWidget* dialogParent() = 0;

  // The page of the tab band now open (0 schedule, 1 asset record, ...).
  virtual int currentPage() const = 0;
  // The date of the month box (日期框1).
  virtual Date selectedDate() const = 0;

  // Puts a category name into the schedule page's category box (组合框1).
  virtual void setChosenCategory(const QString& name) = 0;
  // Sets the month box to today and recomputes the chosen category's schedule.
  virtual void refreshSchedule() = 0;
  // Recomputes the chosen category's schedule for the month box's date.
  virtual void recomputeSchedule() = 0;
  // Chooses in the category box the category whose grid is on screen (a page
  // switch puts the first category there without showing its grid).
  virtual void chooseShownCategory() = 0;
  // Shows what an operation did in the status line at the bottom of the window.
  virtual void showOutcome(const QString& text) = 0;
  // Shows the picked asset's date line and life status (标签24, 标签25) and
  // the sentence that says why its line shows what it shows (标签26).
  virtual void showPickedStatus(const QString& dateLine, const QString& lifeStatus,
                                QColor lifeColour, const QString& explanation) = 0;
  // Shows the report heading and logo above the schedule (标签1, 图片框1).
  virtual void showHeading(const QString& title, const Bytes& logo) = 0;
};

}  // namespace fa

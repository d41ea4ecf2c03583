#pragma once
// Anchored control layout: registered controls follow their container's edges.
//
// A control is registered once with four flags. Its margins inside its
// container are recorded at that moment and never change; every later size
// change of the container places the control again from those records:
//   followRight: keepLeft ? width = W - left - right : left = W - width - right
//   keepTop && followBottom: height = H - top - bottom
//   !keepTop: top = H - height - bottom
// So maximising and restoring returns every control to its exact place.
// Size changes reach the layout through an event filter installed once per
// container. Controls that are not registered never move.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace fa {

class AnchorLayout final : public QObject {
 public:
  struct Record {
    QPointer<QWidget> container;
    QPointer<QWidget> control;
    int left = 0;
    int top = 0;
    int rightMargin = 0;
    int bottomMargin = 0;
    int width = 0;
    int height = 0;
    bool keepLeft = false;
    bool keepTop = false;
    bool followRight = false;
    bool followBottom = false;
  };

  explicit AnchorLayout(QObject* parent = nullptr) : QObject(parent) {}

  void registerControl(QWidget* control, bool keepLeft, bool keepTop, bool followRight,
                       bool followBottom);
  const std::vector<Record>& records() const { return m_records; }

  // Where a record puts its control in a container of the given client size.
  static QRect place(const Record& record, const QSize& containerSize);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<Record> m_records;
  std::vector<QPointer<QWidget>> m_containers;
};

}  // namespace fa

#pragma once
// A drop-down list that tells when its list is about to open.

#include <QComboBox>

namespace fa {

class DropDownList final : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;

  void showPopup() override {
    emit aboutToShowList();
    QComboBox::showPopup();
  }

 signals:
  void aboutToShowList();
};

}  // namespace fa

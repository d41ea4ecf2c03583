#pragma once
// Small factories for the controls of our forms: each control gets its form
// name as objectName, its design place and size, and its caption.

#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace fa {

template <typename Widget>
Widget* placeControl(Widget* widget, const char* name, const QRect& geometry) {
  widget->setObjectName(QString::fromUtf8(name));
  widget->setGeometry(geometry);
  return widget;
}

// Shrinks the font of a caption that would not fit its design width, so that
// no fixed caption is clipped (our CJK face runs a little wider than the
// forms were drawn for).
inline void fitCaption(QWidget* widget, const QString& text) {
  QFont font = widget->font();
  int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
  while (pixels > 9 && QFontMetrics(font).horizontalAdvance(text) > widget->width()) {
    font.setPixelSize(--pixels);
  }
  if (font != widget->font()) widget->setFont(font);
}

inline QLabel* makeLabel(QWidget* parent, const char* name, const QRect& geometry,
                         const QString& text = {}) {
  QLabel* label = placeControl(new QLabel(text, parent), name, geometry);
  if (!text.isEmpty()) fitCaption(label, text);
  return label;
}

// A label without a background of its own (the form's "transparent label").
inline QLabel* makeTransparentLabel(QWidget* parent, const char* name, const QRect& geometry,
                                    const QString& text = {}) {
  QLabel* label = makeLabel(parent, name, geometry, text);
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setAutoFillBackground(false);
  return label;
}

// The items of a list control from texts the register reads.
inline QStringList toQStringList(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts) list << QString::fromStdString(text);
  return list;
}

inline QLineEdit* makeEdit(QWidget* parent, const char* name, const QRect& geometry) {
  return placeControl(new QLineEdit(parent), name, geometry);
}

// A password entry whose characters show as "*".
inline QLineEdit* makePasswordEdit(QWidget* parent, const char* name, const QRect& geometry) {
  QLineEdit* edit = makeEdit(parent, name, geometry);
  edit->setEchoMode(QLineEdit::Password);
  edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
  return edit;
}

// A push button that Return and Enter press when it has the focus, as Space
// does: keyboard users of other desktops press Return on a focused button.
// It never acts as a window's default button.
class PushButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      if (!event->isAutoRepeat()) click();  // a held key presses once
      event->accept();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

inline QPushButton* makeButton(QWidget* parent, const char* name, const QRect& geometry,
                               const QString& text) {
  return placeControl(new PushButton(text, parent), name, geometry);
}

}  // namespace fa

#pragma once
// The interface font: a CJK sans face sized for the forms' pixel geometry.

#include <QFont>
#include <QStringList>

namespace fa {

// Sans faces for the screen, in order of preference.
inline QStringList uiFontFamilies() {
  return {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Microsoft YaHei"),
          QStringLiteral("Noto Sans CJK SC"), QStringLiteral("SimSun")};
}

// 12 pixels fits the forms' 16- to 21-pixel labels and boxes.
inline QFont uiFont() {
  QFont font;
  font.setFamilies(uiFontFamilies());
  font.setPixelSize(12);
  return font;
}

}  // namespace fa

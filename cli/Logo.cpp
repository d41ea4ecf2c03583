#include "cli/Logo.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace fa {

Bytes makeLogo() {
  // A bar chart falling step by step on a blue tile: value written down month by month.
  QImage image(60, 43, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1F, 0x5F, 0xAF));
    painter.drawRoundedRect(QRectF(8, 1, 44, 41), 7, 7);
    painter.setBrush(Qt::white);
    const int heights[] = {30, 24, 18, 12};
    for (int i = 0; i < 4; ++i) {
      painter.drawRect(QRectF(14 + i * 9, 36 - heights[i], 6, heights[i]));
    }
    painter.setBrush(QColor(0xFF, 0xB0, 0x20));
    painter.drawRect(QRectF(13, 37, 34, 2));
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return Bytes(png.begin(), png.end());
}

}  // namespace fa

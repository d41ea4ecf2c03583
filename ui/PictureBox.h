#pragma once
// A picture box that shows the bytes of a picture file (the logo), scaled to
// fit and centred. Bytes that are not a picture show nothing; they are kept
// all the same, so what is stored is what was given.

#include <QLabel>
#include <QPixmap>

#include "store/Value.h"

namespace fa {

class PictureBox final : public QLabel {
 public:
  explicit PictureBox(QWidget* parent = nullptr) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
  }

  void setPictureBytes(const Bytes& bytes) {
    m_bytes = bytes;
    QPixmap picture;
    if (!bytes.empty() && picture.loadFromData(bytes.data(), static_cast<uint>(bytes.size()))) {
      setPixmap(picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
      clear();
    }
  }
  const Bytes& pictureBytes() const { return m_bytes; }

 private:
  Bytes m_bytes;
};

}  // namespace fa

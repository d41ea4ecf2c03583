#include "output/AtomicFile.h"

#include <QSaveFile>
#include <QString>

namespace fa {

OutputStatus writeFileAtomically(const std::string& path, std::string_view bytes) {
  QSaveFile file(QString::fromStdString(path));
  auto failed = [&] {
    const std::string reason = file.errorString().toStdString();
    file.cancelWriting();
    return OutputStatus::failure("cannot write " + path + ": " + reason);
  };
  if (!file.open(QIODevice::WriteOnly)) return failed();
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size())) {
    return failed();
  }
  if (!file.commit())
    return OutputStatus::failure("cannot write " + path + ": " + file.errorString().toStdString());
  return OutputStatus::success();
}

}  // namespace fa

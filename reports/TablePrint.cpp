#include "reports/TablePrint.h"

#include "reports/PdfFile.h"

namespace fa {

TablePrint::TablePrint(const SummaryTable& table, std::string_view heading, std::string title,
                       QImage picture, const QSizeF& pictureSize)
    : m_grid(tableGrid(table, heading)), m_title(std::move(title)), m_layout(m_grid, m_title) {
  m_grid.setPrintTitle(m_title);
  m_layout.setClosingPicture(std::move(picture), pictureSize);
}

Status writeTablePdf(const std::string& path, const SummaryTable& table, std::string_view heading,
                     const std::string& title, QImage picture, const QSizeF& pictureSize) {
  const TablePrint print(table, heading, title, std::move(picture), pictureSize);
  return writePdf(path, print.layout(), title);
}

}  // namespace fa

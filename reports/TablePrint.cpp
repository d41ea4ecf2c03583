#include "reports/TablePrint.h"

#include "reports/PdfFile.h"

namespace fa {

TablePrint::TablePrint(const SummaryTable& table, std::string_view heading, std::string title)
    : m_grid(tableGrid(table, heading)), m_title(std::move(title)), m_layout(m_grid, m_title) {
  m_grid.setPrintTitle(m_title);
}

Status writeTablePdf(const std::string& path, const SummaryTable& table, std::string_view heading,
                     const std::string& title) {
  const TablePrint print(table, heading, title);
  return writePdf(path, print.layout(), title);
}

}  // namespace fa

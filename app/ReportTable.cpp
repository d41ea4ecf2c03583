#include "app/ReportTable.h"

#include <QTableWidget>

namespace fa {

void showReportTable(QTableWidget* table, const SummaryTable& content) {
  table->clear();
  const int columns = static_cast<int>(content.header.size());
  const int rows = columns == 0 ? 0 : static_cast<int>(content.rows.size());
  table->setColumnCount(columns);
  table->setRowCount(rows);
  if (rows == 0) return;
  QStringList header;
  for (const std::string& caption : content.header) header << QString::fromStdString(caption);
  table->setHorizontalHeaderLabels(header);
  const int totalRow = content.lastRowTotal ? rows - 1 : 0;
  for (int r = 0; r < rows; ++r) {
    const std::vector<std::string> cells = content.rowTexts(static_cast<std::size_t>(r));
    const int texts = static_cast<int>(content.rows[static_cast<std::size_t>(r)].texts.size());
    for (int c = 0; c < columns && c < static_cast<int>(cells.size()); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
      if (c == 0) {
        item->setTextAlignment(Qt::AlignCenter);
      } else if (c <= texts) {
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        item->setToolTip(item->text());
      } else {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      if (r == totalRow) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      table->setItem(r, c, item);
    }
  }
}

}  // namespace fa

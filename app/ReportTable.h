#pragma once
// A report table (schedule/SummaryTables.h) in a read-only QTableWidget, as
// the report windows show it: the label centred, the row's texts left-aligned
// and whole on hover, the figures right-aligned as their amount texts (empty
// where the table has no cell), the total row bold (the last, or the first
// where the table says so). An empty table (no header) leaves the widget
// empty.

#include "schedule/SummaryTables.h"

class QTableWidget;

namespace fa {

void showReportTable(QTableWidget* table, const SummaryTable& content);

}  // namespace fa

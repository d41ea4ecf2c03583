#pragma once
// What fixed-assets-cli tax shares with the module that writes its workbook
// and PDF: reading the arguments and computing the table from a register
// opened read-only. No Qt. Its refusals of the arguments are Chinese.
//
//   tax --db PATH --year YYYY [--format tsv|csv] [--xlsx FILE] [--pdf FILE]
//   tax --db PATH --asset NAME [--format tsv|csv]

#include <string>
#include <vector>

#include "cli/SummaryRequest.h"
#include "store/Status.h"
#include "store/WorkProgress.h"

namespace fa {

struct TaxRequest {
  std::string db;
  int year = 0;       // the worksheet's year; 0 with asset
  std::string asset;  // the asset whose years are asked for; empty: the worksheet
  bool csv = false;
  std::string xlsx;  // empty: not asked for
  std::string pdf;   // empty: not asked for
};

// The usage line, both forms.
std::string taxUsage();

// Reads the arguments. A failure is the line to print: what is wrong, with
// the usage when the arguments are. The files named are checked to be
// replaceable; nothing is opened or written.
Status parseTaxRequest(const std::vector<std::string>& args, TaxRequest& request);

// Opens the register read-only (openForReading) and computes the worksheet
// of the year (progress: one step per asset row; a stop fails) or the
// asset's years: the table, the register's heading and logo; the title is
// left to the writer of the files. "没有名为“NAME”的资产！" when no asset has
// the name. The report is complete only on success.
Status loadTaxReport(const TaxRequest& request, SummaryReport& report,
                     WorkProgress* progress = nullptr);

}  // namespace fa

#pragma once

#include <string>
#include <vector>

namespace fa {

// pdf --db PATH --month YYYY-MM --category 1|2|3 --out FILE.pdf: prints the
// pages the program's print preview shows for that month with that category
// shown (A4 landscape) into a PDF file, written atomically. Any failure: one
// line on standard error, exit status 2, no partial file.
int runPdfCommand(const std::vector<std::string>& args);

}  // namespace fa

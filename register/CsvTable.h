#pragma once
// The table of a CSV file (RFC 4180: commas, double quotes, line breaks
// inside quoted fields), read with libcsv, for an import.
//
// The text may be UTF-8, with or without a byte-order mark, or GBK (as the
// spreadsheets of Chinese desktops save it); the encoding is told from the
// bytes: valid UTF-8 is taken as UTF-8, else valid GBK as GBK, else the file
// is refused. The first record is the header; each row's line is its record
// number (the line in the file unless a quoted field holds a line break).
// Pure, thread-safe.

#include <string>
#include <string_view>

#include "register/Import.h"

namespace fa {

// Empty on success; else the reason the file cannot be read, a sentence for
// the user, and `table` is left unchanged.
std::string readCsvTable(std::string_view bytes, ImportTable& table);

// The table as CSV in the form readCsvTable reads back: UTF-8, the header
// first, fields quoted where they need it, lines ended by CRLF; with
// byteOrderMark, led by the UTF-8 mark that spreadsheets need to tell the
// encoding of a file opened by a double click.
std::string csvOfTable(const ImportTable& table, bool byteOrderMark = false);

}  // namespace fa

#pragma once
// CSV files: the table of a CSV file (RFC 4180: commas, double quotes, line breaks
// inside quoted fields), read with libcsv, for an import.
//
// The text may be UTF-8, with or without a byte-order mark, or GBK (as the
// spreadsheets of Chinese desktops save it); the encoding is told from the
// bytes: valid UTF-8 is taken as UTF-8, else valid GBK as GBK, else the file
// is refused. The first record is the header; each row's line is its record
// number (the line in the file unless a quoted field holds a line break). A
// field written after the apostrophe that guards a formula-like text is read
// without it (isGuardedText).
// Pure, thread-safe.

#include <string>
#include <string_view>

#include "formats/TextTable.h"
#include "store/Status.h"

namespace fa {

// Fails with the reason the file cannot be read, a sentence for
// the user, and `table` is left unchanged.
Status readCsvTable(std::string_view bytes, TextTable& table);

// The table as CSV in the form readCsvTable reads back: UTF-8, the header
// first, fields quoted where they need it, lines ended by CRLF; with
// byteOrderMark, led by the UTF-8 mark that spreadsheets need to tell the
// encoding of a file opened by a double click.
std::string csvOfTable(const TextTable& table, bool byteOrderMark = false);

// Whether a file name asks for CSV rather than a workbook: it ends in .csv,
// in any letter case (the register list's and the voucher's exports).
bool isCsvFileName(std::string_view path);

// Appends one RFC 4180 field: a field holding a comma, a quote or a line
// break, or led by a byte-order mark, is quoted, its quotes doubled. A text a spreadsheet would
// take for a formula (needsFormulaGuard) is written after an apostrophe, as spreadsheets themselves
// mark a text; readCsvTable takes it off again.
void appendCsvField(std::string& out, std::string_view field);

// True for a field that starts, after any apostrophes, with = + - @ a tab or
// a carriage return, and is not a negative number (-1,234.50 stays a number).
// A spreadsheet opening the file would run such a text as a formula.
bool needsFormulaGuard(std::string_view field);

// True for a field appendCsvField guarded: an apostrophe before a text that
// needsFormulaGuard. readCsvTable reads it without that apostrophe, so every
// text comes back as it was written, one that starts with apostrophes too.
bool isGuardedText(std::string_view field);

}  // namespace fa

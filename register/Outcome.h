#pragma once
// Outcome: what one operation on the register did, or why it did nothing.
//
// Every operation of the register returns one. A failure leaves the file as
// it was (each write is one transaction) and any destination the operation
// was given unchanged. The windows turn an Outcome into a message through one
// function; the command-line tool into one line of standard error.

#include <string>
#include <utility>

namespace fa {

struct Outcome {
  enum class Failure {
    None,
    NotRead,        // the file could not be read (busy past the timeout, damaged, missing)
    NotWritten,     // the write did not reach the file (busy, read-only, disk full)
    DuplicateName,  // another asset already has the name
    NameNotUnique,  // several rows share the name the operation names; `rows` says how many
    AssetGone,      // no asset of that name any more (another copy deleted or renamed it)
    BadYearsOfUse,  // the category's years of use is not a positive whole number
    BadDisposal,    // a disposal's way, month or proceeds cannot stand; `detail` says which
    Stopped,        // the work was asked to stop before it ended; nothing was written
    Damaged,        // SQLite's check found damage in the file; it was left as it was
    BadPlan,  // an asset's years, rate, method or opening balance cannot stand; `detail` says why
    MonthClosed,  // a closed month would change, or months would close out of order; `detail` says
                  // which
  };

  Failure failure = Failure::None;
  std::string detail;  // the technical reason, for a second line or a log
  int rows = 0;        // rows the operation wrote or found

  bool ok() const { return failure == Failure::None; }
  static Outcome done(int rows = 0) { return {Failure::None, {}, rows}; }
  static Outcome failed(Failure failure, std::string detail = {}, int rows = 0) {
    return {failure, std::move(detail), rows};
  }
};

}  // namespace fa

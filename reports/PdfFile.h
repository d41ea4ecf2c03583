#pragma once
// The print layout's pages as a PDF file that replaces its target only when
// it is complete.
//
// Qt's PDF writer reports no write errors: on a full disk it leaves a short
// file and says nothing. So the pages are painted into memory, must end in a
// complete trailer (a cross-reference table that "startxref" points to, then
// "%%EOF"), and are then written to the target as every replaced file is
// (AtomicFile: a refused write is told in the system's words). On failure the
// target is unchanged and no temporary file is left.
//
// Needs a QGuiApplication (fonts); call from its thread.

#include <string>

#include "reports/PrintLayout.h"
#include "store/AtomicFile.h"
#include "store/Status.h"

namespace fa {

// Whether the file at path ends like a finished PDF: the "startxref" offset
// lies inside the file, points at a cross-reference table, and "%%EOF"
// follows it.
Status checkPdfComplete(const std::string& path);

// Paints every page of layout into the PDF at path; docName is the document
// title its properties carry. With progress, counts the pages; a stop asked
// for leaves the target as it was (the status says "stopped"). options as
// AtomicFile's (tests inject a disk that fills up).
Status writePdf(const std::string& path, const PrintLayout& layout, const std::string& docName,
                WorkProgress* progress = nullptr, AtomicFileOptions options = {});

}  // namespace fa

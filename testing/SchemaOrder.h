#pragma once
// SchemaOrder: checks, for tests, that the XML parts of a written workbook
// give their elements' children in the order the Office Open XML schemas
// (ECMA-376) prescribe. A spreadsheet application that meets a child out of
// order declares the file damaged and offers to repair it, while a reader
// that looks children up by name (ours included) never notices.
//
// The rules cover the elements this program writes or changes: worksheet,
// style sheet, shared strings, workbook, drawing, content types and
// relationships. Elements are matched by namespace, whatever prefix a part
// gives them. Elements without a rule are not checked.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fa::test {

// One line for each child that is out of order, repeated where the schema
// allows it once, or not allowed under its parent at all, naming the part
// and the element; empty when the part follows the schemas (or is not XML,
// which the caller judges). Adds the names of the elements whose children
// were checked ("x:worksheet", "xdr:absoluteAnchor") to `checked`.
std::vector<std::string> schemaOrderFaults(std::string_view partName, std::string_view xml,
                                           std::set<std::string>& checked);

}  // namespace fa::test

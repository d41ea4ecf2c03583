#include "testing/SchemaOrder.h"

#include <pugixml.hpp>
#include <utility>

namespace fa::test {

namespace {

// Namespaces under the short names the rules use.
constexpr std::pair<std::string_view, std::string_view> kNamespaces[] = {
    {"x", "http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
    {"xdr", "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"},
    {"a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
    {"ct", "http://schemas.openxmlformats.org/package/2006/content-types"},
    {"pr", "http://schemas.openxmlformats.org/package/2006/relationships"},
};

// Parent element -> the places of its children, in order, separated by
// blanks. "a|b" is a choice taking one place; a trailing "*" lets the place
// repeat (maxOccurs above 1), otherwise it holds at most one element. A child
// not listed is not allowed. From ECMA-376 Part 1 (sml.xsd,
// dml-spreadsheetDrawing.xsd, dml-main.xsd) and Part 2 (opc-contentTypes.xsd,
// opc-relationships.xsd). The properties parts (docProps) are copied from the
// template untouched and allow any order.
struct Rule {
  std::string_view parent;
  std::string_view places;
};

constexpr Rule kRules[] = {
    // Worksheet (CT_Worksheet and what we write inside it).
    {"x:worksheet",
     "x:sheetPr x:dimension x:sheetViews x:sheetFormatPr x:cols* x:sheetData x:sheetCalcPr "
     "x:sheetProtection x:protectedRanges x:scenarios x:autoFilter x:sortState "
     "x:dataConsolidate x:customSheetViews x:mergeCells x:phoneticPr x:conditionalFormatting* "
     "x:dataValidations x:hyperlinks x:printOptions x:pageMargins x:pageSetup x:headerFooter "
     "x:rowBreaks x:colBreaks x:customProperties x:cellWatches x:ignoredErrors x:smartTags "
     "x:drawing x:legacyDrawing x:legacyDrawingHF x:drawingHF x:picture x:oleObjects "
     "x:controls x:webPublishItems x:tableParts x:extLst"},
    {"x:sheetPr", "x:tabColor x:outlinePr x:pageSetUpPr"},
    {"x:sheetViews", "x:sheetView* x:extLst"},
    {"x:sheetView", "x:pane x:selection* x:pivotSelection* x:extLst"},
    {"x:cols", "x:col*"},
    {"x:sheetData", "x:row*"},
    {"x:row", "x:c* x:extLst"},
    {"x:c", "x:f x:v x:is x:extLst"},
    {"x:mergeCells", "x:mergeCell*"},
    {"x:headerFooter",
     "x:oddHeader x:oddFooter x:evenHeader x:evenFooter x:firstHeader x:firstFooter"},
    // Style sheet (CT_Stylesheet).
    {"x:styleSheet",
     "x:numFmts x:fonts x:fills x:borders x:cellStyleXfs x:cellXfs x:cellStyles x:dxfs "
     "x:tableStyles x:colors x:extLst"},
    {"x:numFmts", "x:numFmt*"},
    {"x:fonts", "x:font*"},
    // The schema lets a font's children come in any order; Excel insists on
    // this one (MS-OI29500, on Part 1 section 18.8.22).
    {"x:font",
     "x:b x:i x:strike x:condense x:extend x:outline x:shadow x:u x:vertAlign x:sz x:color "
     "x:name x:family x:charset x:scheme"},
    {"x:fills", "x:fill*"},
    {"x:fill", "x:patternFill|x:gradientFill"},
    {"x:patternFill", "x:fgColor x:bgColor"},
    {"x:borders", "x:border*"},
    {"x:border", "x:start x:end x:left x:right x:top x:bottom x:diagonal x:vertical x:horizontal"},
    {"x:cellStyleXfs", "x:xf*"},
    {"x:cellXfs", "x:xf*"},
    {"x:xf", "x:alignment x:protection x:extLst"},
    {"x:cellStyles", "x:cellStyle*"},
    {"x:dxfs", "x:dxf*"},
    // Shared strings (CT_Sst, CT_Rst).
    {"x:sst", "x:si* x:extLst"},
    {"x:si", "x:t x:r* x:rPh* x:phoneticPr"},
    // Workbook (CT_Workbook).
    {"x:workbook",
     "x:fileVersion x:fileSharing x:workbookPr x:workbookProtection x:bookViews x:sheets "
     "x:functionGroups x:externalReferences x:definedNames x:calcPr x:oleSize "
     "x:customWorkbookViews x:pivotCaches x:smartTagPr x:smartTagTypes x:webPublishing "
     "x:fileRecoveryPr* x:webPublishObjects x:extLst"},
    {"x:bookViews", "x:workbookView*"},
    {"x:sheets", "x:sheet*"},
    {"x:definedNames", "x:definedName*"},
    // Drawing (CT_Drawing, CT_AbsoluteAnchor, CT_Picture, CT_ShapeProperties, ...).
    {"xdr:wsDr", "xdr:twoCellAnchor|xdr:oneCellAnchor|xdr:absoluteAnchor*"},
    {"xdr:absoluteAnchor",
     "xdr:pos xdr:ext xdr:sp|xdr:grpSp|xdr:graphicFrame|xdr:cxnSp|xdr:pic|xdr:contentPart "
     "xdr:clientData"},
    {"xdr:pic", "xdr:nvPicPr xdr:blipFill xdr:spPr xdr:style"},
    {"xdr:nvPicPr", "xdr:cNvPr xdr:cNvPicPr"},
    {"xdr:cNvPicPr", "a:picLocks a:extLst"},
    {"xdr:blipFill", "a:blip a:srcRect a:tile|a:stretch"},
    {"a:stretch", "a:fillRect"},
    {"xdr:spPr",
     "a:xfrm a:custGeom|a:prstGeom a:noFill|a:solidFill|a:gradFill|a:blipFill|a:pattFill|"
     "a:grpFill a:ln a:effectLst|a:effectDag a:scene3d a:sp3d a:extLst"},
    {"a:xfrm", "a:off a:ext"},
    {"a:prstGeom", "a:avLst"},
    // Package parts: any order, but only these children.
    {"ct:Types", "ct:Default|ct:Override*"},
    {"pr:Relationships", "pr:Relationship*"},
};

const Rule* ruleFor(std::string_view parent) {
  for (const Rule& rule : kRules) {
    if (rule.parent == parent) return &rule;
  }
  return nullptr;
}

// The element's name as the rules write it: the short name of its namespace,
// ":", its local name; "{uri}local" for a namespace the rules do not know.
std::string qualifiedName(const pugi::xml_node& element) {
  const std::string_view name = element.name();
  const std::size_t colon = name.find(':');
  const std::string_view prefix = colon == std::string_view::npos ? "" : name.substr(0, colon);
  const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
  const std::string declaration = prefix.empty() ? "xmlns" : "xmlns:" + std::string(prefix);
  std::string_view uri;
  for (pugi::xml_node node = element; node; node = node.parent()) {
    if (const pugi::xml_attribute attribute = node.attribute(declaration.c_str())) {
      uri = attribute.value();
      break;
    }
  }
  for (const auto& [shortName, known] : kNamespaces) {
    if (known == uri) return std::string(shortName) + ":" + std::string(local);
  }
  return "{" + std::string(uri) + "}" + std::string(local);
}

struct Place {
  int index = -1;
  bool repeats = false;
};

Place placeOf(const Rule& rule, std::string_view child) {
  std::string_view rest = rule.places;
  for (int index = 0; !rest.empty(); ++index) {
    const std::size_t blank = rest.find(' ');
    std::string_view place = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    const bool repeats = place.ends_with('*');
    if (repeats) place.remove_suffix(1);
    while (!place.empty()) {
      const std::size_t bar = place.find('|');
      if (place.substr(0, bar) == child) return {index, repeats};
      place = bar == std::string_view::npos ? std::string_view() : place.substr(bar + 1);
    }
  }
  return {};
}

void check(const pugi::xml_node& element, std::string_view partName,
           std::vector<std::string>& faults, std::set<std::string>& checked) {
  const std::string parent = qualifiedName(element);
  const Rule* rule = ruleFor(parent);
  if (rule) checked.insert(parent);
  int lastPlace = -1;
  std::string last;
  for (const pugi::xml_node child : element.children()) {
    if (child.type() != pugi::node_element) continue;
    check(child, partName, faults, checked);
    if (!rule) continue;
    const std::string name = qualifiedName(child);
    const Place place = placeOf(*rule, name);
    const std::string where = std::string(partName) + ": in " + parent + ", ";
    if (place.index < 0) {
      faults.push_back(where + name + " is not allowed");
      continue;
    }
    if (place.index < lastPlace) {
      faults.push_back(where + name + " comes after " + last);
    } else if (place.index == lastPlace && !place.repeats) {
      faults.push_back(where + name + " follows " + last + " where only one is allowed");
    }
    if (place.index >= lastPlace) {
      lastPlace = place.index;
      last = name;
    }
  }
}

}  // namespace

std::vector<std::string> schemaOrderFaults(std::string_view partName, std::string_view xml,
                                           std::set<std::string>& checked) {
  pugi::xml_document document;
  std::vector<std::string> faults;
  if (!document.load_buffer(xml.data(), xml.size())) return faults;
  for (const pugi::xml_node element : document.children()) {
    if (element.type() == pugi::node_element) check(element, partName, faults, checked);
  }
  return faults;
}

}  // namespace fa::test

#include "formats/CoreProperties.h"

#include <cstdio>
#include <pugixml.hpp>

#include "formats/DrawingPart.h"
#include "formats/PackageParts.h"

namespace fa {

namespace {

// "2026-05-04T08:30:00Z": the W3CDTF form of a moment, in UTC to the second.
std::string w3cdtf(std::chrono::system_clock::time_point moment) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(moment);
  const auto day = std::chrono::floor<std::chrono::days>(seconds);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss time(seconds - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", int(date.year()),
                unsigned(date.month()), unsigned(date.day()), long(time.hours().count()),
                long(time.minutes().count()), long(time.seconds().count()));
  return text;
}

}  // namespace

std::string corePropertiesXml(const std::string* xml, const DocumentProperties& properties) {
  pugi::xml_document core;
  if (!xml || !opc::parseXml(core, *xml) || !core.document_element()) {
    core.reset();
    opc::appendDeclaration(core);
    core.append_child("cp:coreProperties").append_attribute("xmlns:cp") =
        "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
  }
  pugi::xml_node root = core.document_element();
  const std::string dc = namespacePrefix(root, "http://purl.org/dc/elements/1.1/", "dc");
  const std::string cp = namespacePrefix(
      root, "http://schemas.openxmlformats.org/package/2006/metadata/core-properties", "cp");
  const std::string dcterms = namespacePrefix(root, "http://purl.org/dc/terms/", "dcterms");
  const std::string xsi = namespacePrefix(root, "http://www.w3.org/2001/XMLSchema-instance", "xsi");
  auto set = [&](const std::string& name, const std::string& value, bool dated) {
    pugi::xml_node element = root.child(name.c_str());
    if (!element) element = root.append_child(name.c_str());
    element.text().set(value.c_str());
    if (dated) {
      const std::string type = xsi + "type";
      if (!element.attribute(type.c_str())) element.append_attribute(type.c_str());
      element.attribute(type.c_str()) = (dcterms + "W3CDTF").c_str();
    }
  };
  const std::string made = w3cdtf(properties.made);
  set(dc + "creator", properties.creator, false);
  set(cp + "lastModifiedBy", properties.creator, false);
  set(dcterms + "created", made, true);
  set(dcterms + "modified", made, true);
  return opc::xmlText(core);
}

}  // namespace fa

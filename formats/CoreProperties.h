#pragma once
// The core document properties of a workbook (docProps/core.xml): who made
// it and when.

#include <chrono>
#include <string>

namespace fa {

// Who made a workbook and when, for its document properties.
struct DocumentProperties {
  std::string creator;  // also the last to modify it
  std::chrono::system_clock::time_point made;
};

// The core properties part `xml` (null or unreadable: a new one) with the
// creator, the last modifier and the times of creation and last change set
// to `properties` (UTC, to the second); the part's other properties stay.
std::string corePropertiesXml(const std::string* xml, const DocumentProperties& properties);

}  // namespace fa

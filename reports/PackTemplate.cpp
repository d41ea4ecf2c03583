// fa-pack-template OUT DIR PART...: zips the parts of the report template,
// kept readable in the source tree, into the workbook the program opens.
// Every part must be well-formed XML; comments and indentation are dropped,
// so that the workbook carries exactly what a spreadsheet application expects.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/PackageParts.h"
#include "formats/ZipPackage.h"
#include "store/AtomicFile.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: fa-pack-template OUT.xlsx DIR PART...\n");
    return 2;
  }
  const std::string out = argv[1];
  const std::string dir = argv[2];
  std::vector<std::string> names;
  std::vector<std::string> texts;
  for (int i = 3; i < argc; ++i) {
    const std::string path = dir + "/" + argv[i];
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    pugi::xml_document document;
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "fa-pack-template: cannot read %s\n", path.c_str());
      return 1;
    }
    const pugi::xml_parse_result parsed = document.load_buffer(
        text.data(), text.size(),
        pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single);
    if (!parsed) {
      std::fprintf(stderr, "%s: offset %td: %s\n", path.c_str(), parsed.offset,
                   parsed.description());
      return 1;
    }
    names.push_back(argv[i]);
    texts.push_back(fa::opc::xmlText(document));
  }
  std::vector<fa::ZipSource> entries;
  for (std::size_t i = 0; i < names.size(); ++i) entries.push_back({names[i], texts[i]});
  std::string archive;
  fa::Status status = fa::makeZip(entries, archive);
  if (status.ok()) status = fa::writeFileAtomically(out, archive);
  if (!status.ok()) {
    std::fprintf(stderr, "fa-pack-template: %s\n", status.error.c_str());
    return 1;
  }
  return 0;
}

#include "formats/DrawingPart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "formats/PackageParts.h"

namespace fa {

namespace {

constexpr const char* kDrawingNamespace =
    "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
constexpr const char* kDrawingMLNamespace = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr double kEmuPerPoint = 12700;

void setEmu(pugi::xml_node node, const char* name, double points) {
  node.append_attribute(name) = std::to_string(std::llround(points * kEmuPerPoint)).c_str();
}

std::uint32_t bigEndian(std::string_view bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::uint32_t littleEndian(std::string_view bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The size in the first start-of-frame segment of a JPEG.
std::optional<PixelSize> jpegSize(std::string_view bytes) {
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
    const unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const std::size_t length = bigEndian(bytes, at + 2, 2);
    const bool startOfFrame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      if (at + 9 > bytes.size()) return std::nullopt;
      return PixelSize{static_cast<int>(bigEndian(bytes, at + 7, 2)),
                       static_cast<int>(bigEndian(bytes, at + 5, 2))};
    }
    if (length < 2) return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PixelSize> pictureSize(std::string_view bytes) {
  std::optional<PixelSize> size;
  switch (pictureFormat(bytes)) {
    case PictureFormat::Png:
      if (bytes.size() >= 24)
        size = PixelSize{static_cast<int>(bigEndian(bytes, 16, 4)),
                         static_cast<int>(bigEndian(bytes, 20, 4))};
      break;
    case PictureFormat::Gif:
      if (bytes.size() >= 10)
        size = PixelSize{static_cast<int>(littleEndian(bytes, 6, 2)),
                         static_cast<int>(littleEndian(bytes, 8, 2))};
      break;
    case PictureFormat::Jpeg:
      size = jpegSize(bytes);
      break;
    case PictureFormat::Bmp:
      // A negative height means rows stored top-down.
      if (bytes.size() >= 26)
        size = PixelSize{static_cast<std::int32_t>(littleEndian(bytes, 18, 4)),
                         std::abs(static_cast<std::int32_t>(littleEndian(bytes, 22, 4)))};
      break;
    case PictureFormat::Unknown:
      break;
  }
  if (size && (size->width <= 0 || size->height <= 0)) size.reset();
  return size;
}

PicturePlacement fitInside(const PicturePlacement& box, const PixelSize& size) {
  if (size.width <= 0 || size.height <= 0) return box;
  const double scale = std::min(box.width / size.width, box.height / size.height);
  const double width = size.width * scale;
  const double height = size.height * scale;
  return {box.left + (box.width - width) / 2, box.top + (box.height - height) / 2, width, height};
}

PictureFormat pictureFormat(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return PictureFormat::Png;
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return PictureFormat::Gif;
  if (bytes.starts_with("\xFF\xD8\xFF")) return PictureFormat::Jpeg;
  if (bytes.size() > 14 && bytes.starts_with("BM")) return PictureFormat::Bmp;
  return PictureFormat::Unknown;
}

PictureKind pictureKind(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
      return {"png", "image/png"};
    case PictureFormat::Gif:
      return {"gif", "image/gif"};
    case PictureFormat::Jpeg:
      return {"jpeg", "image/jpeg"};
    case PictureFormat::Bmp:
      return {"bmp", "image/bmp"};
    case PictureFormat::Unknown:
      break;
  }
  return {"", ""};
}

std::string namespacePrefix(pugi::xml_node element, const char* uri, const std::string& preferred) {
  for (const pugi::xml_attribute attribute : element.attributes()) {
    const std::string_view name = attribute.name();
    if (std::string_view(attribute.value()) != uri) continue;
    if (name == "xmlns") return "";
    if (name.starts_with("xmlns:")) return std::string(name.substr(6)) + ":";
  }
  element.append_attribute(("xmlns:" + preferred).c_str()) = uri;
  return preferred + ":";
}

void makeDrawing(pugi::xml_document& drawing) {
  drawing.reset();
  opc::appendDeclaration(drawing);
  pugi::xml_node root = drawing.append_child("xdr:wsDr");
  root.append_attribute("xmlns:xdr") = kDrawingNamespace;
  root.append_attribute("xmlns:a") = kDrawingMLNamespace;
}

void addPictureAnchor(pugi::xml_document& drawing, const std::string& imageRelationshipId,
                      const PicturePlacement& placement) {
  pugi::xml_node root = drawing.document_element();
  const std::string xdr = namespacePrefix(root, kDrawingNamespace, "xdr");
  const std::string a = namespacePrefix(root, kDrawingMLNamespace, "a");
  const std::string r = namespacePrefix(root, opc::kRelationshipsNamespace, "r");
  int pictureId = 1;
  for (const pugi::xpath_node& shape : drawing.select_nodes("//*[@id]")) {
    pictureId = std::max(pictureId, shape.node().attribute("id").as_int() + 1);
  }
  auto add = [](pugi::xml_node parent, const std::string& prefix, const char* name) {
    return parent.append_child((prefix + name).c_str());
  };
  // The anchor and the shape both carry the position and then the size, in
  // that order, as the schema requires. They are appended in separate
  // statements: the arguments of one call are evaluated in no set order.
  auto place = [&](pugi::xml_node parent, const std::string& prefix, const char* positionName) {
    pugi::xml_node position = add(parent, prefix, positionName);
    setEmu(position, "x", placement.left);
    setEmu(position, "y", placement.top);
    pugi::xml_node size = add(parent, prefix, "ext");
    setEmu(size, "cx", placement.width);
    setEmu(size, "cy", placement.height);
  };

  pugi::xml_node anchor = add(root, xdr, "absoluteAnchor");
  place(anchor, xdr, "pos");
  pugi::xml_node pic = add(anchor, xdr, "pic");
  pugi::xml_node names = add(pic, xdr, "nvPicPr");
  pugi::xml_node name = add(names, xdr, "cNvPr");
  name.append_attribute("id") = pictureId;
  name.append_attribute("name") = ("图片 " + std::to_string(pictureId)).c_str();
  add(add(names, xdr, "cNvPicPr"), a, "picLocks").append_attribute("noChangeAspect") = "1";
  pugi::xml_node fill = add(pic, xdr, "blipFill");
  add(fill, a, "blip").append_attribute((r + "embed").c_str()) = imageRelationshipId.c_str();
  add(add(fill, a, "stretch"), a, "fillRect");
  pugi::xml_node shape = add(pic, xdr, "spPr");
  pugi::xml_node transform = add(shape, a, "xfrm");
  place(transform, a, "off");
  pugi::xml_node geometry = add(shape, a, "prstGeom");
  geometry.append_attribute("prst") = "rect";
  add(geometry, a, "avLst");
  add(anchor, xdr, "clientData");
}

}  // namespace fa

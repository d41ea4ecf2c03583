#pragma once
// The drawing part of a worksheet (xl/drawings/drawingN.xml) and the
// pictures in it. A picture refers to its image through a relationship of
// the drawing part, whose id the caller supplies.

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace fa {

// Where a picture stands on the sheet, in points from the sheet's top-left
// corner, independent of column widths and row heights.
struct PicturePlacement {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// The kinds of picture a workbook can hold, recognised by their first bytes.
enum class PictureFormat { Unknown, Png, Gif, Jpeg, Bmp };
PictureFormat pictureFormat(std::string_view bytes);

// A picture's size in pixels as its header gives it; nullopt when the header
// is cut short or names no size.
struct PixelSize {
  int width = 0;
  int height = 0;
};
std::optional<PixelSize> pictureSize(std::string_view bytes);

// The largest placement of a picture of that size inside box that keeps the
// picture's shape, centred in the box.
PicturePlacement fitInside(const PicturePlacement& box, const PixelSize& size);

struct PictureKind {
  const char* extension;  // "" for Unknown
  const char* contentType;
};
PictureKind pictureKind(PictureFormat format);

// The prefix (with its colon) under which an element knows a namespace;
// declared there under the preferred prefix when missing.
std::string namespacePrefix(pugi::xml_node element, const char* uri, const std::string& preferred);

// An empty drawing part.
void makeDrawing(pugi::xml_document& drawing);

// Appends a picture anchored at an absolute position: it then stands where
// asked whatever the column widths come to in the application showing it.
void addPictureAnchor(pugi::xml_document& drawing, const std::string& imageRelationshipId,
                      const PicturePlacement& placement);

}  // namespace fa

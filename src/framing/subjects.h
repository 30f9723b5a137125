#pragma once

// What a picture shows that its crop should keep in view. Boxes are kept in
// fractions of the picture's width and height, so one analysis serves the
// picture at whatever size it is decoded or shown, mirrored or not.

#include <optional>
#include <vector>

namespace fotelle::framing {

// A rectangle in fractions of a picture (0..1 each way).
struct Box {
  double left = 0, top = 0, width = 0, height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
  friend bool operator==(const Box&, const Box&) = default;
};

struct Subjects {
  // Frontal and profile faces, largest first.
  std::vector<Box> faces;
  // The most salient region: looked for only when no face was found, and
  // absent when nothing stands out (an even sky, noise).
  std::optional<Box> salient;

  bool empty() const { return faces.empty() && !salient; }
  friend bool operator==(const Subjects&, const Subjects&) = default;
};

// The same subjects in the picture mirrored left to right and/or top to
// bottom (a flipped layer shows its picture so).
Subjects Mirrored(const Subjects& subjects, bool horizontally, bool vertically);

}  // namespace fotelle::framing

#pragma once

// Automatic collage layouts: where each photo of a selection goes on a page.
// Pure computation on photo shapes, no pictures and no Qt: the same page,
// shapes and options always give the same layout, so a seed the user keeps
// gives back the collage they liked.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fotelle::layout {

enum class Mode {
  // Justified rows: rows of the page's full width, each photo as tall as its
  // row-mates; rows are stretched to fill the page's height by cropping.
  Rows,
  // The same turned a quarter: columns of the page's full height.
  Columns,
  // A slicing tree of the page: every photo keeps its whole picture and its
  // aspect; the page is filled as far as the shapes allow, the rest is left
  // evenly around the collage.
  Mosaic,
  // Equal cells; each photo is cropped to its cell (or block of cells).
  Grid,
};

// A photo as the layout sees it: its upright aspect (width / height, after the
// EXIF orientation) and its weight, the share of the page it asks for against
// the others (1 for every photo but a "hero", which asks for more).
struct PhotoShape {
  double aspect = 1.0;
  double weight = 1.0;
};

struct Options {
  Mode mode = Mode::Rows;
  int spacing = 0;  // page pixels between neighbouring photos
  int margin = 0;   // page pixels between the photos and the page's edges
  // No seed: the photos keep the user's order. A seed shuffles them, the
  // same way for the same seed (the mosaic grows its tree in that order, so
  // its shape changes too).
  std::optional<uint64_t> seed;
  // Rows and columns: the largest part of a photo's width or height that may
  // be cut off to fill the page. Where that is not enough the collage is
  // narrower (or shorter) than the page and centred on it. From 0 to 0.9.
  double maxCrop = 0.2;
};

// A rectangle of whole page pixels; right and bottom are exclusive.
struct PixelRect {
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The part of a photo a frame shows, in fractions of the upright photo's
// width and height (0..1). Its aspect in photo pixels is always the frame's,
// so no photo is ever stretched; in the mosaic it is the whole photo but for
// the fraction of a page pixel that whole-pixel frames cost.
struct CropBox {
  double left = 0, top = 0, width = 1, height = 1;
  friend bool operator==(const CropBox&, const CropBox&) = default;
};

struct Placement {
  PixelRect frame;
  CropBox crop;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// One placement per photo, in the order the photos were given. No two frames
// overlap, every frame lies inside the page less its margin, and neighbours
// are exactly `spacing` apart.
struct Layout {
  std::vector<Placement> photos;
  friend bool operator==(const Layout&, const Layout&) = default;
};

// Why no layout could be made: no photos, a shape or option that is no
// number or out of range, or a page too small for the photos with that
// spacing and margin. The text says which, in the program's English.
class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// The one a user meets with sound input: a page too small for the photos with
// that spacing and margin (an editor says so in its own words).
class PageTooSmallError : public LayoutError {
 public:
  using LayoutError::LayoutError;
};

// The layout of `photos` on a page of `pageWidth` x `pageHeight` pixels.
// Throws LayoutError (PageTooSmallError for a page too small).
Layout ComputeLayout(int pageWidth, int pageHeight, const std::vector<PhotoShape>& photos,
                     const Options& options);

// The mode a name gives ("rows", "columns", "mosaic", "grid"; any case).
std::optional<Mode> ModeNamed(const std::string& name);

}  // namespace fotelle::layout

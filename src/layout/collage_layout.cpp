/*
 * Checks a request, fixes the order the photos are laid in, hands them to the code of one mode and
 * returns the placements in the caller's order. The input check comes first, because the modes
 * divide by aspects and weights and rely on their ranges. A seed only changes the order the mode
 * sees; the result is mapped back through the same permutation. A mode reports photos that do not
 * fit by returning nothing, which becomes an exception here.
 */
#include "layout/collage_layout.h"

#include "layout/detail/layout_parts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>

namespace fotelle::layout {

namespace {

// Shapes beyond these are no photos (and would overflow the sums).
constexpr double kMaxAspect = 10000;
constexpr double kMaxWeight = 100;
constexpr int kMaxSpacing = 100000;

// SplitMix64: a small generator whose sequence is fixed by its definition,
// unlike the standard library's distributions, so a seed shuffles the same
// way on every build.
class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number below `bound`, without the bias of a plain remainder.
  uint64_t below(uint64_t bound) {
    // The largest multiple of `bound` that fits in 64 bits; draws from it upwards are thrown away
    // so every remainder is equally likely. For a bound of 10 the limit ends in 610 and the six
    // top values, ending in 610 to 615, are drawn again. `bound` must not be 0.
    const uint64_t limit = ~uint64_t(0) - (~uint64_t(0) % bound);
    uint64_t v = next();
    while (v >= limit) v = next();
    return v % bound;
  }

 private:
  uint64_t state_;
};

// Entry i is the index of the photo laid out in place i. The test is for a seed being present, so
// a seed of 0 shuffles too.
std::vector<int> orderOf(size_t count, const std::optional<uint64_t>& seed) {
  std::vector<int> order(count);
  std::iota(order.begin(), order.end(), 0);
  if (!seed) return order;
  SeededRandom random(*seed);
  // Fisher-Yates from the back: each place swaps with one at or before it, so the result stays a
  // permutation.
  for (size_t i = count; i > 1; --i) std::swap(order[i - 1], order[random.below(i)]);
  return order;
}

void check(const std::vector<PhotoShape>& photos, const Options& o, int pageWidth, int pageHeight) {
  if (photos.empty()) throw LayoutError("There are no photos to lay out.");
  if (pageWidth < 1 || pageHeight < 1) throw LayoutError("The page has no size.");
  for (const PhotoShape& p : photos) {
    // Written as a negated range so that NaN, for which every comparison is false, is refused as
    // well.
    if (!(p.aspect >= 1 / kMaxAspect && p.aspect <= kMaxAspect)) {
      throw LayoutError("A photo's width to height must be between 1:10000 and 10000:1.");
    }
    if (!(p.weight > 0 && p.weight <= kMaxWeight)) {
      throw LayoutError("A photo's weight must be above 0 and at most 100.");
    }
  }
  if (o.spacing < 0 || o.spacing > kMaxSpacing || o.margin < 0 || o.margin > kMaxSpacing) {
    throw LayoutError("The spacing and the margin must be from 0 to 100000 pixels.");
  }
  // The upper bound keeps 1 - maxCrop at 0.1 or more; justifiedRows divides by it.
  if (!(o.maxCrop >= 0 && o.maxCrop <= 0.9)) {
    throw LayoutError("The largest crop must be from 0 to 0.9 of a photo.");
  }
}

[[noreturn]] void tooSmall(size_t photos, const Options& o) {
  throw PageTooSmallError("The page is too small for " + std::to_string(photos) +
                          (photos == 1 ? " photo" : " photos") + " with a spacing of " +
                          std::to_string(o.spacing) + " and a margin of " +
                          std::to_string(o.margin) + " pixels.");
}

// The columns are rows of the page turned a quarter.
std::optional<std::vector<Placement>> justifiedColumns(const detail::ContentBox& box,
                                                       std::vector<PhotoShape> photos, int spacing,
                                                       double maxCrop) {
  // `photos` is a copy, so the caller's shapes stay upright: 1.5 becomes about 0.667 here only.
  for (PhotoShape& p : photos) p.aspect = 1 / p.aspect;
  const detail::ContentBox turned{box.top, box.left, box.height, box.width};
  std::optional<std::vector<Placement>> placed =
      detail::justifiedRows(turned, photos, spacing, maxCrop);
  if (!placed) return placed;
  for (Placement& p : *placed) {
    // Turns the result back by swapping the axes: a frame of left 10, top 0, 30 x 40 becomes left
    // 0, top 10, 40 x 30. The crop must swap with it, or its fractions would cut the wrong side.
    p.frame = {p.frame.top, p.frame.left, p.frame.height, p.frame.width};
    p.crop = {p.crop.top, p.crop.left, p.crop.height, p.crop.width};
  }
  return placed;
}

}  // namespace

Layout ComputeLayout(int pageWidth, int pageHeight, const std::vector<PhotoShape>& photos,
                     const Options& options) {
  check(photos, options, pageWidth, pageHeight);
  const int64_t margins = int64_t(options.margin) * 2;
  // A page 100 wide with a margin of 50 has nothing left and throws; a margin of 49 leaves 2
  // pixels.
  if (pageWidth - margins < 1 || pageHeight - margins < 1) tooSmall(photos.size(), options);
  const detail::ContentBox box{options.margin, options.margin, int(pageWidth - margins),
                               int(pageHeight - margins)};

  const std::vector<int> order = orderOf(photos.size(), options.seed);
  std::vector<PhotoShape> ordered;
  ordered.reserve(photos.size());
  for (int i : order) ordered.push_back(photos[size_t(i)]);

  std::optional<std::vector<Placement>> placed;
  switch (options.mode) {
    case Mode::Rows:
      placed = detail::justifiedRows(box, ordered, options.spacing, options.maxCrop);
      break;
    case Mode::Columns:
      placed = justifiedColumns(box, ordered, options.spacing, options.maxCrop);
      break;
    case Mode::Mosaic:
      placed = detail::slicingMosaic(box, ordered, options.spacing);
      break;
    case Mode::Grid:
      placed = detail::cellGrid(box, ordered, options.spacing);
      break;
  }
  if (!placed) tooSmall(photos.size(), options);

  Layout layout;
  layout.photos.resize(photos.size());
  // With order {2, 0, 1} the first placement belongs to photo 2.
  for (size_t i = 0; i < order.size(); ++i) layout.photos[size_t(order[i])] = (*placed)[i];
  return layout;
}

std::optional<Mode> ModeNamed(const std::string& name) {
  std::string lower(name);
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (lower == "rows") return Mode::Rows;
  if (lower == "columns") return Mode::Columns;
  if (lower == "mosaic") return Mode::Mosaic;
  if (lower == "grid") return Mode::Grid;
  return std::nullopt;
}

}  // namespace fotelle::layout

// The grid: equal cells in rows and columns, filled in reading order. A
// heavier photo takes a square block of cells (weight 4: two by two), put at
// the first place in reading order where it fits. The number of columns is
// the one whose cells crop the photos least and leave fewest cells empty.

#include "layout/detail/layout_parts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fotelle::layout::detail {

namespace {

struct Packing {
  int columns = 0, rows = 0;
  std::vector<int> row, column, span;  // each photo's first cell and its block's side
};

int spanOf(const PhotoShape& p, int columns) {
  return std::clamp(int(std::lround(std::sqrt(p.weight))), 1, columns);
}

Packing pack(const std::vector<PhotoShape>& photos, int columns) {
  Packing p;
  p.columns = columns;
  std::vector<char> taken;  // row-major, grown a row at a time
  const auto isTaken = [&](int r, int c) {
    const size_t at = size_t(r) * size_t(columns) + size_t(c);
    return at < taken.size() && taken[at] != 0;
  };
  int firstFree = 0;  // no free cell before this one
  for (const PhotoShape& photo : photos) {
    const int span = spanOf(photo, columns);
    for (int cell = firstFree;; ++cell) {
      const int r = cell / columns, c = cell % columns;
      if (c + span > columns) continue;
      bool free = true;
      for (int dr = 0; dr < span && free; ++dr)
        for (int dc = 0; dc < span && free; ++dc) free = !isTaken(r + dr, c + dc);
      if (!free) continue;
      taken.resize(std::max(taken.size(), size_t(r + span) * size_t(columns)), 0);
      for (int dr = 0; dr < span; ++dr)
        for (int dc = 0; dc < span; ++dc)
          taken[size_t(r + dr) * size_t(columns) + size_t(c + dc)] = 1;
      p.row.push_back(r);
      p.column.push_back(c);
      p.span.push_back(span);
      p.rows = std::max(p.rows, r + span);
      break;
    }
    while (size_t(firstFree) < taken.size() && taken[size_t(firstFree)] != 0) ++firstFree;
  }
  return p;
}

// The edges of `count` equal parts of `length` from `start`, `spacing` apart:
// ends[i] is where part i ends; part i + 1 starts a spacing after it.
std::vector<int> partEnds(int start, int length, int count, int spacing) {
  const double part = (double(length) - double(count - 1) * spacing) / count;
  std::vector<int> ends(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    ends[size_t(i)] =
        i + 1 == count ? start + length : toPixel(start + (i + 1) * part + i * spacing);
  }
  return ends;
}

}  // namespace

std::optional<std::vector<Placement>> cellGrid(const ContentBox& box,
                                               const std::vector<PhotoShape>& photos, int spacing) {
  const int n = int(photos.size());
  double bestScore = std::numeric_limits<double>::infinity();
  Packing best;
  for (int columns = 1; columns <= n; ++columns) {
    Packing p = pack(photos, columns);
    const double cellWidth = (double(box.width) - double(columns - 1) * spacing) / columns;
    const double cellHeight = (double(box.height) - double(p.rows - 1) * spacing) / p.rows;
    if (cellWidth < 1 || cellHeight < 1) continue;
    double crop = 0, cells = 0;
    for (int i = 0; i < n; ++i) {
      const int s = p.span[size_t(i)];
      const double shown =
          (s * cellWidth + (s - 1) * spacing) / (s * cellHeight + (s - 1) * spacing);
      crop += 1 - std::min(shown / photos[size_t(i)].aspect, photos[size_t(i)].aspect / shown);
      cells += double(s) * s;
    }
    const double score = crop / n + (1 - cells / (double(columns) * p.rows));
    if (score < bestScore) {
      bestScore = score;
      best = std::move(p);
    }
  }
  if (best.columns == 0) return std::nullopt;

  const std::vector<int> xEnds = partEnds(box.left, box.width, best.columns, spacing);
  const std::vector<int> yEnds = partEnds(box.top, box.height, best.rows, spacing);
  const auto startOf = [&](const std::vector<int>& ends, int start, int i) {
    return i == 0 ? start : ends[size_t(i) - 1] + spacing;
  };
  std::vector<Placement> placed(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int r = best.row[size_t(i)], c = best.column[size_t(i)], s = best.span[size_t(i)];
    const int left = startOf(xEnds, box.left, c), top = startOf(yEnds, box.top, r);
    const PixelRect frame{left, top, xEnds[size_t(c + s - 1)] - left,
                          yEnds[size_t(r + s - 1)] - top};
    if (frame.width < 1 || frame.height < 1) return std::nullopt;
    placed[size_t(i)] = {frame, centredCrop(frame, photos[size_t(i)].aspect)};
  }
  return placed;
}

}  // namespace fotelle::layout::detail

// Justified rows: the photos in order are cut into rows (a linear partition
// of their aspect ratios), each row as wide as the box, its photos of one
// height; the rows are then stretched together to the box's height, which
// crops each photo a little.

#include "layout/detail/layout_parts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fotelle::layout::detail {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Row {
  int begin = 0, end = 0;  // photos [begin, end)
  double aspects = 0;      // the sum of their aspects
  int count() const { return end - begin; }
};

// How a partition into rows fills the box.
struct RowFit {
  std::vector<Row> rows;
  double width = 0;    // of every row, at most the box's
  double stretch = 1;  // row heights times this fill the height
  double height = 0;   // of the whole block, at most the box's
  double score = kInfinity;
};

// The best partition of the photos into each number of rows up to `maxRows`:
// the one with the smallest sum of squared row sums, which for a fixed number
// of rows is the one closest to rows of equal sums. A photo's weight counts
// in its row's sum, so a heavy photo shares its row with fewer others, and
// that row is taller. parts[k] lists the rows for k rows.
std::vector<std::vector<Row>> partitions(const std::vector<PhotoShape>& photos, int maxRows) {
  const int n = int(photos.size());
  std::vector<double> prefix(size_t(n) + 1, 0), aspects(size_t(n) + 1, 0);
  for (int i = 0; i < n; ++i) {
    prefix[size_t(i) + 1] = prefix[size_t(i)] + photos[size_t(i)].aspect * photos[size_t(i)].weight;
    aspects[size_t(i) + 1] = aspects[size_t(i)] + photos[size_t(i)].aspect;
  }
  const size_t stride = size_t(n) + 1;
  std::vector<double> cost(size_t(maxRows + 1) * stride, kInfinity);
  std::vector<int> from(size_t(maxRows + 1) * stride, 0);
  cost[0] = 0;
  for (int k = 1; k <= maxRows; ++k) {
    const double* before = &cost[size_t(k - 1) * stride];
    for (int i = k; i <= n; ++i) {
      double best = kInfinity;
      int bestFrom = k - 1;
      for (int p = k - 1; p < i; ++p) {
        const double sum = prefix[size_t(i)] - prefix[size_t(p)];
        const double c = before[p] + sum * sum;
        if (c < best) {
          best = c;
          bestFrom = p;
        }
      }
      cost[size_t(k) * stride + size_t(i)] = best;
      from[size_t(k) * stride + size_t(i)] = bestFrom;
    }
  }
  std::vector<std::vector<Row>> parts(size_t(maxRows) + 1);
  for (int k = 1; k <= maxRows; ++k) {
    std::vector<Row>& rows = parts[size_t(k)];
    rows.resize(size_t(k));
    int end = n;
    for (int j = k; j >= 1; --j) {
      const int begin = from[size_t(j) * stride + size_t(end)];
      rows[size_t(j) - 1] = {begin, end, aspects[size_t(end)] - aspects[size_t(begin)]};
      end = begin;
    }
  }
  return parts;
}

// Fits rows into the box: rows as wide as the box, stretched to its height
// as far as the crop allows; where rows are too tall even then, narrower and
// centred. The score is the crop taken plus the part of the box left empty.
RowFit fitRows(std::vector<Row> rows, const ContentBox& box, int spacing, double maxCrop) {
  RowFit fit;
  const int k = int(rows.size());
  const double available = double(box.height) - double(k - 1) * spacing;
  if (available < k) return fit;
  // A row's height at a width: its photos' widths are their aspects times it.
  const auto heightAt = [&](const Row& row, double width) {
    return (width - double(row.count() - 1) * spacing) / row.aspects;
  };
  double width = box.width, natural = 0;
  for (const Row& row : rows) {
    if (box.width - double(row.count() - 1) * spacing < row.count()) return fit;
    natural += heightAt(row, width);
  }
  double stretch = available / natural;
  const double crop = 1 - std::min(stretch, 1 / stretch);
  if (crop > maxCrop) {
    if (stretch > 1) {
      stretch = 1 / (1 - maxCrop);  // the rows stay shorter than the box
    } else {
      // Too tall even cropped: narrower rows, centred.
      stretch = 1 - maxCrop;
      double spaces = 0, inverse = 0;
      for (const Row& row : rows) {
        spaces += double(row.count() - 1) * spacing / row.aspects;
        inverse += 1 / row.aspects;
      }
      width = (available / stretch + spaces) / inverse;
      for (const Row& row : rows) {
        if (width - double(row.count() - 1) * spacing < row.count()) return fit;
      }
    }
  }
  double height = double(k - 1) * spacing;
  for (const Row& row : rows) height += heightAt(row, width) * stretch;
  height = std::min(height, double(box.height));
  fit.rows = std::move(rows);
  fit.width = width;
  fit.stretch = stretch;
  fit.height = height;
  const double empty = 1 - (width * height) / (double(box.width) * box.height);
  fit.score = (1 - std::min(stretch, 1 / stretch)) + empty;
  return fit;
}

}  // namespace

std::optional<std::vector<Placement>> justifiedRows(const ContentBox& box,
                                                    const std::vector<PhotoShape>& photos,
                                                    int spacing, double maxCrop) {
  const int n = int(photos.size());
  double aspects = 0;
  for (const PhotoShape& p : photos) aspects += p.aspect;
  // Rows of the box's width at a height that fills the box: about
  // sqrt(height * aspects / width) of them. Twice as many and more are tried
  // (spacing and uneven photos move the best number), never more than photos.
  const double guess = std::sqrt(double(box.height) * aspects / double(box.width));
  const int maxRows = std::clamp(int(std::ceil(2 * guess)) + 2, 1, n);

  RowFit best;
  const std::vector<std::vector<Row>> parts = partitions(photos, maxRows);
  for (int k = 1; k <= maxRows; ++k) {
    RowFit fit = fitRows(parts[size_t(k)], box, spacing, maxCrop);
    if (fit.score < best.score) best = std::move(fit);
  }
  if (best.rows.empty()) return std::nullopt;

  // Whole pixels: each edge is rounded once from its exact position and the
  // next photo starts a whole spacing after it, so gaps are exact.
  std::vector<Placement> placed(static_cast<size_t>(n));
  const double x0 = box.left + (box.width - best.width) / 2;
  const double y0 = box.top + (box.height - best.height) / 2;
  double y = y0;
  int top = toPixel(y0);
  for (size_t r = 0; r < best.rows.size(); ++r) {
    const Row& row = best.rows[r];
    const double rowHeight = (best.width - double(row.count() - 1) * spacing) / row.aspects;
    y += rowHeight * best.stretch;
    const int bottom = r + 1 == best.rows.size() ? toPixel(y0 + best.height) : toPixel(y);
    if (bottom - top < 1) return std::nullopt;
    double x = x0;
    int left = toPixel(x0);
    for (int i = row.begin; i < row.end; ++i) {
      x += photos[size_t(i)].aspect * rowHeight;
      const int right = i + 1 == row.end ? toPixel(x0 + best.width) : toPixel(x);
      if (right - left < 1) return std::nullopt;
      Placement& p = placed[size_t(i)];
      p.frame = {left, top, right - left, bottom - top};
      p.crop = centredCrop(p.frame, photos[size_t(i)].aspect);
      x += spacing;
      left = right + spacing;
    }
    y += spacing;
    top = bottom + spacing;
  }
  return placed;
}

}  // namespace fotelle::layout::detail

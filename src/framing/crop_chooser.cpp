#include "framing/crop_chooser.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fotelle::framing {

namespace {

// More faces than this say nothing more about where the crop goes, and the
// search for the largest group grows with the cube of their number.
constexpr size_t kMaxFaces = 64;
// Rounding slack when a box touches a window's edge.
constexpr double kSlack = 1e-6;

// A rectangle in picture pixels.
struct Area {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  double centreX() const { return (left + right) / 2; }
  double centreY() const { return (top + bottom) / 2; }
};

Area inPixels(const Box& b, QSize picture) {
  return {b.left * picture.width(), b.top * picture.height(), b.right() * picture.width(),
          b.bottom() * picture.height()};
}

Area clipped(Area a, QSize picture) {
  a.left = std::clamp(a.left, 0.0, double(picture.width()));
  a.right = std::clamp(a.right, a.left, double(picture.width()));
  a.top = std::clamp(a.top, 0.0, double(picture.height()));
  a.bottom = std::clamp(a.bottom, a.top, double(picture.height()));
  return a;
}

Area withHeadroom(const Area& face, QSize picture) {
  return clipped(
      {face.left - kRoomBeside * face.width(), face.top - kHeadroomAbove * face.height(),
       face.right + kRoomBeside * face.width(), face.bottom + kRoomBelow * face.height()},
      picture);
}

Area unionOf(const std::vector<Area>& areas, const std::vector<int>& members) {
  Area u = areas[size_t(members.front())];
  for (int i : members) {
    const Area& a = areas[size_t(i)];
    u = {std::min(u.left, a.left), std::min(u.top, a.top), std::max(u.right, a.right),
         std::max(u.bottom, a.bottom)};
  }
  return u;
}

// The start of a window of `size` on an axis of `side` pixels: as near
// `wanted` as the picture allows, and showing [lo, hi] whole when that fits.
double placeOnAxis(double wanted, double lo, double hi, double size, double side) {
  double first = 0, last = std::max(0.0, side - size);
  if (hi - lo <= size + kSlack) {
    first = std::max(first, hi - size);
    last = std::min(last, lo);
  }
  return first > last ? first : std::clamp(wanted, first, last);
}

int wholePixels(double start, int side, int size) {
  return std::clamp(int(std::lround(start)), 0, std::max(0, side - size));
}

bool holds(double x, double y, double w, double h, const Area& a) {
  return a.left >= x - kSlack && a.top >= y - kSlack && a.right <= x + w + kSlack &&
         a.bottom <= y + h + kSlack;
}

// Where a window's edge may go so that it meets some box's edge: the only
// places where the set of boxes it holds can change.
std::vector<double> edgeStarts(const std::vector<Area>& boxes, bool horizontal, double size,
                               double side) {
  std::vector<double> starts;
  const double last = std::max(0.0, side - size);
  for (const Area& a : boxes) {
    const double lo = horizontal ? a.left : a.top, hi = horizontal ? a.right : a.bottom;
    starts.push_back(std::clamp(lo, 0.0, last));
    starts.push_back(std::clamp(hi - size, 0.0, last));
  }
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  return starts;
}

// The most boxes one window of w x h holds at once; ties go to the larger
// faces, then to the group nearer the picture's middle. Empty when no window
// holds even one.
std::vector<int> largestGroup(const std::vector<Area>& boxes, const std::vector<Area>& faces,
                              QSize picture, double w, double h) {
  std::vector<int> best;
  double bestArea = 0, bestDistance = 0;
  const double midX = picture.width() / 2.0, midY = picture.height() / 2.0;
  for (double x : edgeStarts(boxes, true, w, picture.width())) {
    for (double y : edgeStarts(boxes, false, h, picture.height())) {
      std::vector<int> members;
      double area = 0;
      for (size_t i = 0; i < boxes.size(); ++i) {
        if (!holds(x, y, w, h, boxes[i])) continue;
        members.push_back(int(i));
        area += faces[i].width() * faces[i].height();
      }
      if (members.empty() || members.size() < best.size()) continue;
      const Area u = unionOf(boxes, members);
      const double distance = std::hypot(u.centreX() - midX, u.centreY() - midY);
      const bool better = members.size() > best.size() || area > bestArea * (1 + 1e-9) ||
                          (area >= bestArea * (1 - 1e-9) && distance < bestDistance - kSlack);
      if (!better) continue;
      best = std::move(members);
      bestArea = area;
      bestDistance = distance;
    }
  }
  return best;
}

QPoint placeOnFaces(std::vector<Area> faces, QSize picture, QSize window) {
  std::stable_sort(faces.begin(), faces.end(), [](const Area& a, const Area& b) {
    return a.width() * a.height() > b.width() * b.height();
  });
  if (faces.size() > kMaxFaces) faces.resize(kMaxFaces);
  const double w = window.width(), h = window.height();
  std::vector<Area> heads;
  for (const Area& f : faces) heads.push_back(withHeadroom(f, picture));

  // Whole heads first; a window too small for any head with its room still
  // keeps as many faces as it can.
  const std::vector<Area>* kept = &heads;
  std::vector<int> group = largestGroup(heads, faces, picture, w, h);
  if (group.empty()) {
    kept = &faces;
    group = largestGroup(faces, faces, picture, w, h);
  }
  Area shown, middle;
  if (group.empty()) {
    // Even the largest face is larger than the window: its middle stays.
    shown = middle = faces.front();
  } else {
    shown = unionOf(*kept, group);
    middle = unionOf(faces, group);
  }
  const double x =
      placeOnAxis(middle.centreX() - w / 2, shown.left, shown.right, w, picture.width());
  const double y =
      placeOnAxis(middle.centreY() - kFaceLine * h, shown.top, shown.bottom, h, picture.height());
  return {wholePixels(x, picture.width(), window.width()),
          wholePixels(y, picture.height(), window.height())};
}

}  // namespace

Subjects Mirrored(const Subjects& subjects, bool horizontally, bool vertically) {
  const auto mirror = [&](Box b) {
    if (horizontally) b.left = 1 - b.right();
    if (vertically) b.top = 1 - b.bottom();
    return b;
  };
  Subjects out;
  for (const Box& f : subjects.faces) out.faces.push_back(mirror(f));
  if (subjects.salient) out.salient = mirror(*subjects.salient);
  return out;
}

QPoint PlaceCrop(const Subjects& subjects, QSize picture, QSize window) {
  window = window.boundedTo(picture);
  if (picture.isEmpty() || window.isEmpty()) return {0, 0};
  std::vector<Area> faces;
  for (const Box& f : subjects.faces) {
    const Area a = clipped(inPixels(f, picture), picture);
    if (a.width() > 0 && a.height() > 0) faces.push_back(a);
  }
  if (!faces.empty()) return placeOnFaces(std::move(faces), picture, window);
  if (subjects.salient) {
    const Area s = clipped(inPixels(*subjects.salient, picture), picture);
    if (s.width() > 0 && s.height() > 0) {
      const double w = window.width(), h = window.height();
      const double x = placeOnAxis(s.centreX() - w / 2, s.left, s.right, w, picture.width());
      const double y = placeOnAxis(s.centreY() - h / 2, s.top, s.bottom, h, picture.height());
      return {wholePixels(x, picture.width(), window.width()),
              wholePixels(y, picture.height(), window.height())};
    }
  }
  return {(picture.width() - window.width()) / 2, (picture.height() - window.height()) / 2};
}

QRect ChooseCrop(const Subjects& subjects, QSize picture, double aspect) {
  if (picture.isEmpty() || !(aspect > 0) || !std::isfinite(aspect)) return {};
  int w = picture.width(), h = picture.height();
  // The largest rectangle of the aspect: the whole width or the whole height.
  if (double(w) / h > aspect) {
    w = std::clamp(int(std::lround(h * aspect)), 1, picture.width());
  } else {
    h = std::clamp(int(std::lround(w / aspect)), 1, picture.height());
  }
  return {PlaceCrop(subjects, picture, {w, h}), QSize(w, h)};
}

}  // namespace fotelle::framing

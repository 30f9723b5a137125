// The no-crop mosaic: a slicing tree (Atkins, "Adaptive photo collection page
// layout", ICIP 2004). Each inner node cuts its box in two, side by side or
// one above the other; a leaf is a photo at its own aspect. With a fixed
// spacing a node's width is a linear function of its height, w = a * h + b,
// worked out from the leaves up, so the tree's shape is known before any box
// is. The tree is grown one photo at a time, each put where the page is
// filled best with the most even photo areas, then its cuts are turned where
// that helps.

#include "layout/detail/layout_parts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fotelle::layout::detail {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Up to this many nodes every node is tried for a new photo; beyond it only
// the largest photos (to split them) and the nodes near the root (to shape
// the page), so 500 photos take a fraction of a second, not seconds.
constexpr int kFullSearchNodes = 64;
constexpr int kLargestLeaves = 24;
constexpr int kShapingDepth = 4;
// How much uneven areas weigh against an unfilled page.
constexpr double kBalanceWeight = 0.5;
constexpr int kTurnPasses = 3;

struct Node {
  int first = -1, second = -1, parent = -1;
  int photo = -1;           // a leaf's photo, -1 for a cut
  bool sideBySide = false;  // a cut: the children share the height (else the width)
  double a = 0, b = 0;      // width = a * height + b
  bool leaf() const { return photo >= 0; }
};

class SlicingTree {
 public:
  SlicingTree(const std::vector<PhotoShape>& photos, int spacing, const ContentBox& box)
      : photos_(photos), spacing_(spacing), box_(box), area_(photos.size(), 0) {}

  void start(int photo) {
    nodes_.push_back(leaf(photo));
    root_ = 0;
  }

  // The whole tree at once, from the root down: the photos in order are
  // halved by weight, each half given its share of the box, and each cut
  // turned the way whose result is closer to the box's shape. Halving keeps
  // the areas even where the greedy growth can leave one photo large.
  void startHalving() {
    std::vector<double> prefix(photos_.size() + 1, 0);
    for (size_t i = 0; i < photos_.size(); ++i) prefix[i + 1] = prefix[i] + photos_[i].weight;
    prefix_ = std::move(prefix);
    root_ = buildHalves(0, int(photos_.size()), double(box_.width) / box_.height);
  }

  // Adds the photo where the tree scores best; false when it fits nowhere.
  bool grow(int photo) {
    const std::vector<int> candidates = candidateNodes();
    const int fresh = int(nodes_.size());
    nodes_.push_back(leaf(photo));
    nodes_.push_back(Node{});
    const int cut = fresh + 1;
    double best = kInfinity;
    int bestAt = -1;
    bool bestSide = false;
    for (int at : candidates) {
      for (bool side : {true, false}) {
        attach(cut, at, fresh, side);
        const double s = score();
        if (s < best) {
          best = s;
          bestAt = at;
          bestSide = side;
        }
        detach(cut, at);
      }
    }
    if (bestAt < 0) return false;
    attach(cut, bestAt, fresh, bestSide);
    return true;
  }

  // Turns single cuts while that scores better.
  void turnCuts() {
    double current = score();
    for (int pass = 0; pass < kTurnPasses; ++pass) {
      bool changed = false;
      for (int i = 0; i < int(nodes_.size()); ++i) {
        if (nodes_[size_t(i)].leaf()) continue;
        nodes_[size_t(i)].sideBySide = !nodes_[size_t(i)].sideBySide;
        updateUp(i);
        const double s = score();
        if (s < current) {
          current = s;
          changed = true;
        } else {
          nodes_[size_t(i)].sideBySide = !nodes_[size_t(i)].sideBySide;
          updateUp(i);
        }
      }
      if (!changed) break;
    }
  }

  double finalScore() { return score(); }

  // The tree's boxes in whole pixels, centred in the content box.
  std::optional<std::vector<Placement>> place() const {
    double w = 0, h = 0;
    if (!rootSize(w, h)) return std::nullopt;
    const double x = box_.left + (box_.width - w) / 2, y = box_.top + (box_.height - h) / 2;
    const int left = toPixel(x), top = toPixel(y);
    const PixelRect pixels{left, top, std::max(toPixel(x + w) - left, 1),
                           std::max(toPixel(y + h) - top, 1)};
    std::vector<Placement> placed(photos_.size());
    if (!placeNode(root_, {x, y, w, h, pixels}, placed)) return std::nullopt;
    return placed;
  }

 private:
  Node leaf(int photo) const {
    Node n;
    n.photo = photo;
    n.a = photos_[size_t(photo)].aspect;
    return n;
  }

  void combine(Node& n) const {
    const Node& f = nodes_[size_t(n.first)];
    const Node& s = nodes_[size_t(n.second)];
    if (n.sideBySide) {
      n.a = f.a + s.a;
      n.b = f.b + s.b + spacing_;
    } else {
      // h = (w - bf) / af + (w - bs) / as + spacing, solved for w.
      n.a = f.a * s.a / (f.a + s.a);
      n.b = n.a * (f.b / f.a + s.b / s.a - spacing_);
    }
  }

  void updateUp(int i) {
    for (; i >= 0; i = nodes_[size_t(i)].parent) {
      if (!nodes_[size_t(i)].leaf()) combine(nodes_[size_t(i)]);
    }
  }

  // Where [begin, end) is halved by weight (each half keeps a photo).
  int halfway(int begin, int end) const {
    const double middle = (prefix_[size_t(begin)] + prefix_[size_t(end)]) / 2;
    int k = begin + 1;
    while (k < end - 1 && prefix_[size_t(k)] < middle) ++k;
    // The nearer of the two neighbouring splits.
    if (k > begin + 1 && middle - prefix_[size_t(k - 1)] < prefix_[size_t(k)] - middle) {
      --k;
    }
    return k;
  }

  // The children's shares of a box of shape `target` (width / height) cut
  // side by side or one above the other, by their weights.
  void childTargets(int begin, int k, int end, bool side, double target, double& first,
                    double& second) const {
    const double share = (prefix_[size_t(k)] - prefix_[size_t(begin)]) /
                         (prefix_[size_t(end)] - prefix_[size_t(begin)]);
    first = side ? target * share : target / share;
    second = side ? target * (1 - share) : target / (1 - share);
  }

  // The shape (width / height without spacing) the halving gives [begin, end)
  // for a box of shape `target`, choosing each cut's way.
  double halvedShape(int begin, int end, double target) const {
    if (end - begin == 1) return photos_[size_t(begin)].aspect;
    const int k = halfway(begin, end);
    double best = 0, bestDistance = kInfinity;
    for (bool side : {true, false}) {
      double t1 = 0, t2 = 0;
      childTargets(begin, k, end, side, target, t1, t2);
      const double a1 = halvedShape(begin, k, t1), a2 = halvedShape(k, end, t2);
      const double a = side ? a1 + a2 : a1 * a2 / (a1 + a2);
      const double distance = std::abs(std::log(a / target));
      if (distance < bestDistance) {
        bestDistance = distance;
        best = a;
      }
    }
    return best;
  }

  int buildHalves(int begin, int end, double target) {
    if (end - begin == 1) {
      nodes_.push_back(leaf(begin));
      return int(nodes_.size()) - 1;
    }
    const int k = halfway(begin, end);
    bool bestSide = true;
    double bestDistance = kInfinity;
    for (bool side : {true, false}) {
      double t1 = 0, t2 = 0;
      childTargets(begin, k, end, side, target, t1, t2);
      const double a1 = halvedShape(begin, k, t1), a2 = halvedShape(k, end, t2);
      const double a = side ? a1 + a2 : a1 * a2 / (a1 + a2);
      const double distance = std::abs(std::log(a / target));
      if (distance < bestDistance) {
        bestDistance = distance;
        bestSide = side;
      }
    }
    double t1 = 0, t2 = 0;
    childTargets(begin, k, end, bestSide, target, t1, t2);
    const int first = buildHalves(begin, k, t1);
    const int second = buildHalves(k, end, t2);
    Node cut;
    cut.first = first;
    cut.second = second;
    cut.sideBySide = bestSide;
    combine(cut);
    nodes_.push_back(cut);
    const int at = int(nodes_.size()) - 1;
    nodes_[size_t(first)].parent = at;
    nodes_[size_t(second)].parent = at;
    return at;
  }

  // Puts `cut` where `at` was, with `at` and `fresh` under it.
  void attach(int cut, int at, int fresh, bool side) {
    Node& c = nodes_[size_t(cut)];
    c.first = at;
    c.second = fresh;
    c.sideBySide = side;
    c.parent = nodes_[size_t(at)].parent;
    if (c.parent < 0) {
      root_ = cut;
    } else {
      Node& p = nodes_[size_t(c.parent)];
      (p.first == at ? p.first : p.second) = cut;
    }
    nodes_[size_t(at)].parent = cut;
    nodes_[size_t(fresh)].parent = cut;
    updateUp(cut);
  }

  void detach(int cut, int at) {
    const int parent = nodes_[size_t(cut)].parent;
    nodes_[size_t(at)].parent = parent;
    if (parent < 0) {
      root_ = at;
    } else {
      Node& p = nodes_[size_t(parent)];
      (p.first == cut ? p.first : p.second) = at;
      updateUp(parent);
    }
  }

  std::vector<int> candidateNodes() {
    std::vector<int> all;
    for (int i = 0; i < int(nodes_.size()); ++i) all.push_back(i);
    if (int(all.size()) <= kFullSearchNodes) return all;
    score();  // the leaves' areas as the tree stands
    std::vector<int> leaves, picked;
    std::vector<int> depth(nodes_.size(), 0);
    collect(root_, 0, depth, leaves);
    const auto larger = [&](int x, int y) {
      const double ax =
          area_[size_t(nodes_[size_t(x)].photo)] / photos_[size_t(nodes_[size_t(x)].photo)].weight;
      const double ay =
          area_[size_t(nodes_[size_t(y)].photo)] / photos_[size_t(nodes_[size_t(y)].photo)].weight;
      return ax != ay ? ax > ay : x < y;
    };
    const size_t keep = std::min(leaves.size(), size_t(kLargestLeaves));
    std::partial_sort(leaves.begin(), leaves.begin() + std::ptrdiff_t(keep), leaves.end(), larger);
    picked.assign(leaves.begin(), leaves.begin() + std::ptrdiff_t(keep));
    for (int i : all) {
      if (depth[size_t(i)] <= kShapingDepth &&
          std::find(picked.begin(), picked.end(), i) == picked.end()) {
        picked.push_back(i);
      }
    }
    return picked;
  }

  void collect(int i, int d, std::vector<int>& depth, std::vector<int>& leaves) const {
    depth[size_t(i)] = d;
    const Node& n = nodes_[size_t(i)];
    if (n.leaf()) {
      leaves.push_back(i);
      return;
    }
    collect(n.first, d + 1, depth, leaves);
    collect(n.second, d + 1, depth, leaves);
  }

  // The root's size fitted into the content box, keeping its shape.
  bool rootSize(double& w, double& h) const {
    const Node& r = nodes_[size_t(root_)];
    h = box_.height;
    w = r.a * h + r.b;
    if (w > box_.width) {
      w = box_.width;
      h = (w - r.b) / r.a;
    }
    return w >= 1 && h >= 1;
  }

  // The part of the box left empty plus how uneven the photos' areas are
  // against their weights: mean(v) * mean(1 / v) - 1 over the areas v, which
  // is 0 for equal areas and grows as fast for a photo a tenth of the others
  // as for one ten times them, so no photo is left tiny; infinite when a
  // photo would be under a pixel.
  double score() {
    double w = 0, h = 0;
    if (!rootSize(w, h) || !areas(root_, w, h)) return kInfinity;
    double sum = 0, inverses = 0;
    int count = 0;
    for (size_t i = 0; i < area_.size(); ++i) {
      if (area_[i] <= 0) continue;  // not in the tree yet
      const double v = area_[i] / photos_[i].weight;
      sum += v;
      inverses += 1 / v;
      ++count;
    }
    const double unevenness = sum * inverses / (double(count) * count) - 1;
    const double empty = 1 - w * h / (double(box_.width) * box_.height);
    return empty + kBalanceWeight * unevenness;
  }

  bool areas(int i, double w, double h) {
    if (w < 1 || h < 1) return false;
    const Node& n = nodes_[size_t(i)];
    if (n.leaf()) {
      area_[size_t(n.photo)] = w * h;
      return true;
    }
    const Node& f = nodes_[size_t(n.first)];
    const Node& s = nodes_[size_t(n.second)];
    if (n.sideBySide) {
      return areas(n.first, f.a * h + f.b, h) && areas(n.second, s.a * h + s.b, h);
    }
    return areas(n.first, w, (w - f.b) / f.a) && areas(n.second, w, (w - s.b) / s.a);
  }

  // A box both exact and in whole pixels.
  struct Box {
    double x, y, w, h;  // exact
    PixelRect pixels;   // each edge rounded from the exact one
  };

  // Each cut is put at its exact position rounded, and the second part
  // starts a whole spacing after it, so gaps are exact and no rounding is
  // carried from a cut into the cuts below it.
  bool placeNode(int i, const Box& r, std::vector<Placement>& placed) const {
    const Node& n = nodes_[size_t(i)];
    const PixelRect& p = r.pixels;
    if (n.leaf()) {
      placed[size_t(n.photo)] = {p, centredCrop(p, photos_[size_t(n.photo)].aspect)};
      return true;
    }
    const Node& f = nodes_[size_t(n.first)];
    const Node& s = nodes_[size_t(n.second)];
    if (n.sideBySide) {
      const double wf = f.a * r.h + f.b, ws = s.a * r.h + s.b;
      const int available = p.width - spacing_;
      if (wf <= 0 || ws <= 0 || available < 2) return false;
      const int first = std::clamp(toPixel(r.x + wf) - p.left, 1, available - 1);
      return placeNode(n.first, {r.x, r.y, wf, r.h, {p.left, p.top, first, p.height}}, placed) &&
             placeNode(n.second,
                       {r.x + wf + spacing_,
                        r.y,
                        ws,
                        r.h,
                        {p.left + first + spacing_, p.top, available - first, p.height}},
                       placed);
    }
    const double hf = (r.w - f.b) / f.a, hs = (r.w - s.b) / s.a;
    const int available = p.height - spacing_;
    if (hf <= 0 || hs <= 0 || available < 2) return false;
    const int first = std::clamp(toPixel(r.y + hf) - p.top, 1, available - 1);
    return placeNode(n.first, {r.x, r.y, r.w, hf, {p.left, p.top, p.width, first}}, placed) &&
           placeNode(n.second,
                     {r.x,
                      r.y + hf + spacing_,
                      r.w,
                      hs,
                      {p.left, p.top + first + spacing_, p.width, available - first}},
                     placed);
  }

  const std::vector<PhotoShape>& photos_;
  int spacing_;
  ContentBox box_;
  std::vector<Node> nodes_;
  int root_ = -1;
  std::vector<double> area_;    // each photo's area at the last score, 0 when not placed
  std::vector<double> prefix_;  // the halving's running sums of weights
};

}  // namespace

std::optional<std::vector<Placement>> slicingMosaic(const ContentBox& box,
                                                    const std::vector<PhotoShape>& photos,
                                                    int spacing) {
  // Two trees, grown photo by photo and halved from the root, each with its
  // cuts turned where that helps: the better one is laid out.
  SlicingTree grown(photos, spacing, box);
  grown.start(0);
  bool grew = true;
  for (int i = 1; i < int(photos.size()) && grew; ++i) grew = grown.grow(i);
  SlicingTree halved(photos, spacing, box);
  halved.startHalving();
  halved.turnCuts();
  const double halvedScore = halved.finalScore();
  double grownScore = kInfinity;
  if (grew) {
    grown.turnCuts();
    grownScore = grown.finalScore();
  }
  if (grownScore == kInfinity && halvedScore == kInfinity) return std::nullopt;
  return grownScore < halvedScore ? grown.place() : halved.place();
}

}  // namespace fotelle::layout::detail

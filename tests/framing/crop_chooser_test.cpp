// The crop chooser on made-up detections: where a slot's crop goes for faces
// at the edge, a face larger than the slot, faces too far apart for one crop,
// a crowd, a salient region, and nothing at all.

#include "framing/crop_chooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fotelle::framing {
namespace {

// A box given in pixels of the picture, as fractions.
Box px(QSize picture, double left, double top, double width, double height) {
  return {left / picture.width(), top / picture.height(), width / picture.width(),
          height / picture.height()};
}

QRectF inPixels(const Box& b, QSize picture) {
  return {b.left * picture.width(), b.top * picture.height(), b.width * picture.width(),
          b.height * picture.height()};
}

bool holds(const QRect& crop, const QRectF& box) {
  return box.left() >= crop.left() - 0.5 && box.top() >= crop.top() - 0.5 &&
         box.right() <= crop.left() + crop.width() + 0.5 &&
         box.bottom() <= crop.top() + crop.height() + 0.5;
}

int facesHeld(const QRect& crop, const Subjects& s, QSize picture) {
  int n = 0;
  for (const Box& f : s.faces) n += holds(crop, inPixels(f, picture)) ? 1 : 0;
  return n;
}

TEST(CropChooserTest, PlacesTheCropOnWhatThePictureShows) {
  const QSize wide(1200, 800), tall(800, 1200);
  struct Case {
    std::string name;
    QSize picture;
    Subjects subjects;
    double aspect;
    QPoint expected;  // the crop's top-left
  } cases[] = {
      // Nothing found: the centred crop as it has always been cut.
      {"nothing, tall slot", wide, {}, 1.0 / 3, {466, 0}},
      {"nothing, wide slot", tall, {}, 3.0, {0, 466}},
      // A face at the right edge: the crop goes as far right as it can.
      {"face at the right edge", wide, {{px(wide, 1100, 300, 100, 100)}, {}}, 1.0 / 3, {933, 0}},
      // A face at the top: the crop is at the top, its room above cut by the
      // picture's edge.
      {"face at the top edge", tall, {{px(tall, 300, 0, 100, 100)}, {}}, 3.0, {0, 0}},
      // Room to spare: the face's middle 40 % down the crop (350 - 0.4 x 267).
      {"face with room above", tall, {{px(tall, 300, 300, 100, 100)}, {}}, 3.0, {0, 243}},
      // A face wider than the slot keeps its middle (850) in the middle.
      {"face larger than the slot", wide, {{px(wide, 600, 150, 500, 500)}, {}}, 1.0 / 3, {717, 0}},
      // Two faces too far apart for one square: the larger one wins.
      {"two distant faces",
       wide,
       {{px(wide, 100, 300, 100, 100), px(wide, 1000, 300, 150, 150)}, {}},
       1.0,
       {400, 0}},
      // Two faces of one size: the one nearer the picture's middle.
      {"two distant faces of one size",
       wide,
       {{px(wide, 20, 300, 100, 100), px(wide, 900, 300, 100, 100)}, {}},
       1.0,
       {400, 0}},
      // Two faces that fit together: both, about their middle (x 390).
      {"two faces side by side",
       wide,
       {{px(wide, 300, 300, 80, 80), px(wide, 400, 300, 80, 80)}, {}},
       1.0 / 3,
       {257, 0}},
      // No face: the salient region in the middle of the crop.
      {"salient region", wide, {{}, px(wide, 100, 200, 150, 150)}, 1.0, {0, 0}},
      {"salient region on the right", wide, {{}, px(wide, 900, 200, 150, 150)}, 1.0 / 3, {842, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect crop = ChooseCrop(c.subjects, c.picture, c.aspect);
    EXPECT_EQ(crop.topLeft(), c.expected);
    EXPECT_TRUE(QRect(QPoint(0, 0), c.picture).contains(crop));
    EXPECT_NEAR(double(crop.width()) / crop.height(), c.aspect, 0.01);
  }
}

TEST(CropChooserTest, KeepsRoomAboveAHeadWhereThePictureHasIt) {
  const QSize tall(800, 1200);
  const Box face = px(tall, 300, 500, 100, 100);
  const QRect crop = ChooseCrop({{face}, {}}, tall, 3.0);
  EXPECT_LE(crop.top(), 500 - kHeadroomAbove * 100) << "the hair stays in";
  EXPECT_GE(crop.bottom(), 600 + kRoomBelow * 100);
}

// A crowd in a panorama: the crop holds as many faces as any crop of its
// size could, found here by trying every position.
TEST(CropChooserTest, ACrowdGetsTheLargestGroupThatFits) {
  const QSize panorama(8000, 400);
  Subjects crowd;
  for (int i = 0; i < 40; ++i) {
    // Irregular gaps, two rows, faces of a few sizes.
    const double x = 40 + i * 190 + (i % 3) * 30, y = i % 2 ? 80 : 180, side = 50 + (i % 4) * 10;
    crowd.faces.push_back(px(panorama, x, y, side, side));
  }
  const QRect crop = ChooseCrop(crowd, panorama, 1.0);
  ASSERT_EQ(crop.size(), QSize(400, 400));
  EXPECT_TRUE(QRect(QPoint(0, 0), panorama).contains(crop));
  // Each face with its room round the head (none of it leaves the picture).
  Subjects heads;
  for (const Box& f : crowd.faces) {
    heads.faces.push_back({f.left - kRoomBeside * f.width, f.top - kHeadroomAbove * f.height,
                           f.width * (1 + 2 * kRoomBeside),
                           f.height * (1 + kHeadroomAbove + kRoomBelow)});
  }
  int best = 0;
  for (int x = 0; x + 400 <= panorama.width(); ++x) {
    best = std::max(best, facesHeld(QRect(x, 0, 400, 400), heads, panorama));
  }
  EXPECT_EQ(facesHeld(crop, heads, panorama), best);
  EXPECT_GE(best, 2);
}

TEST(CropChooserTest, DegenerateInputsGiveASoundCrop) {
  const Subjects face{{{0.4, 0.4, 0.2, 0.2}}, {}};
  EXPECT_EQ(ChooseCrop(face, QSize(0, 0), 1.0), QRect());
  EXPECT_EQ(ChooseCrop(face, QSize(100, 100), 0.0), QRect());
  EXPECT_EQ(ChooseCrop(face, QSize(100, 100), std::nan("")), QRect());
  // A 1 x 1 picture, a slot of any shape: the whole pixel.
  EXPECT_EQ(ChooseCrop(face, QSize(1, 1), 20.0), QRect(0, 0, 1, 1));
  // Boxes past the picture's edge (a damaged cache could not give them, a
  // caller might) are cut to it.
  const Subjects outside{{{1.5, -0.5, 0.8, 0.8}}, Box{-1, -1, 3, 3}};
  const QRect crop = ChooseCrop(outside, QSize(300, 100), 1.0);
  EXPECT_TRUE(QRect(0, 0, 300, 100).contains(crop));
  // A window larger than the picture is the picture.
  EXPECT_EQ(PlaceCrop(face, QSize(50, 40), QSize(80, 80)), QPoint(0, 0));
}

}  // namespace
}  // namespace fotelle::framing

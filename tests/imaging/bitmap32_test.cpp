#include "imaging/bitmap32.h"
#include "imaging/picture_error.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace fotelle {
namespace {

TEST(ToPixelTest, SwapsRedAndBlueAndMakesOpaque) {
  EXPECT_EQ(ToPixel(0x000000FF), 0xFFFF0000u);  // Windows red
  EXPECT_EQ(ToPixel(0x00FF0000), 0xFF0000FFu);  // Windows blue
  EXPECT_EQ(ToPixel(0x00123456), 0xFF563412u);
  EXPECT_EQ(ToPixel(0x01000000), 0xFF000000u);  // the high byte never leaks into alpha
}

TEST(ToPixelTest, NegativeValuesNameSystemColours) {
  EXPECT_EQ(ToPixel(int32_t(0x8000000F)), 0xFFF0F0F0u);  // button face
  EXPECT_EQ(ToPixel(int32_t(0x80000005)), 0xFFFFFFFFu);  // window
  EXPECT_EQ(ToPixel(int32_t(0x8000000D)), 0xFF0078D7u);  // highlight
  EXPECT_EQ(ToPixel(int32_t(0x800000FF)), 0xFF000000u);  // unknown index: black
}

TEST(Bitmap32Test, CopiesSharePixelsUntilOneIsWritten) {
  Bitmap32 a(64, 64, 0xFF102030u);
  Bitmap32 b = a;
  EXPECT_TRUE(b.sharesPixelsWith(a));
  b.setPixel(3, 4, 0x11223344u);
  EXPECT_FALSE(b.sharesPixelsWith(a));
  EXPECT_EQ(a.pixel(3, 4), 0xFF102030u);
  EXPECT_EQ(b.pixel(3, 4), 0x11223344u);
}

TEST(Bitmap32Test, LargeBuffersAlsoShareAndDetach) {
  // Large pictures take a different allocator; copy-on-write must hold there too.
  Bitmap32 a(2000, 1500, 0xFF000000u);
  Bitmap32 b = a;
  b.bits()[0] = 0xFFFFFFFFu;
  EXPECT_EQ(a.pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(b.pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(b.pixel(1999, 1499), 0xFF000000u);
}

// Saves keep a file while its picture's key is the one they wrote, so every
// way of writing pixels must give a new key, shared or not, small or large.
TEST(Bitmap32Test, EveryWriteGivesANewContentKey) {
  for (const int side : {8, 1200}) {
    SCOPED_TRACE(side);
    Bitmap32 a(side, side, 0xFF000000u);
    const Bitmap32 copy = a;
    EXPECT_EQ(copy.contentKey(), a.contentKey());
    std::vector<qint64> keys{a.contentKey()};
    const std::function<void(Bitmap32&)> writes[] = {[](Bitmap32& b) { b.bits()[0] = 1; },  // detaches from the copy
                                                     [](Bitmap32& b) { b.bits()[0] = 2; },  // sole owner
                                                     [](Bitmap32& b) { b.row(1)[0] = 3; },
                                                     [](Bitmap32& b) { b.setPixel(2, 2, 4); },
                                                     [](Bitmap32& b) { b.clear(5); },
                                                     [](Bitmap32& b) { b.setSize(b.width() / 2, b.height()); }};
    for (const auto& write : writes) {
      write(a);
      EXPECT_EQ(std::count(keys.begin(), keys.end(), a.contentKey()), 0);
      keys.push_back(a.contentKey());
    }
    EXPECT_EQ(copy.contentKey(), keys.front()) << "the copy's pixels did not change";
    EXPECT_EQ(Bitmap32().contentKey(), 0);
  }
}

TEST(Bitmap32Test, SetSizeKeepsAnUnsharedBufferOfTheSameSize) {
  Bitmap32 a(10, 10, 0);
  const uint32_t* before = a.constBits();
  a.setSize(10, 10);
  EXPECT_EQ(a.constBits(), before);
  Bitmap32 copy = a;
  a.setSize(10, 10);  // shared: must not write into the copy's pixels later
  a.clear(0xFFFFFFFFu);
  EXPECT_EQ(copy.pixel(0, 0), 0u);
}

TEST(Bitmap32Test, RowsAreContiguous) {
  Bitmap32 a(7, 3, 0);  // an odd width must not pad rows
  a.setPixel(0, 1, 42);
  EXPECT_EQ(a.constBits()[7], 42u);
  EXPECT_EQ(a.image().bytesPerLine(), 28);
}

TEST(Bitmap32Test, ZeroSideMakesEmpty) {
  Bitmap32 a(5, 5, 0);
  a.setSize(0, 5);
  EXPECT_TRUE(a.empty());
  a.clear(1);  // no effect, no crash
  EXPECT_EQ(a.pixelCount(), 0);
}

TEST(Bitmap32Test, RefusesPicturesBeyondTheLimit) {
  Bitmap32 a;
  EXPECT_THROW(a.setSize(kMaxPictureSide + 1, 1), PictureError);
  EXPECT_THROW(a.setSize(100000, 100000), PictureError);
  EXPECT_THROW(checkPictureSize(-1, 5), PictureError);
  EXPECT_NO_THROW(checkPictureSize(65535, 4096));
}

TEST(Bitmap32Test, TakesOverQImagesOfOtherFormats) {
  QImage rgb(2, 1, QImage::Format_RGB888);
  rgb.setPixel(0, 0, qRgb(1, 2, 3));
  rgb.setPixel(1, 0, qRgb(250, 251, 252));
  Bitmap32 b(rgb);
  EXPECT_EQ(b.pixel(0, 0), 0xFF010203u);
  EXPECT_EQ(b.pixel(1, 0), 0xFFFAFBFCu);
}

}  // namespace
}  // namespace fotelle

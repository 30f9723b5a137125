/*
 * Checks thumbnail decoding and the reading of picture facts on pictures encoded in memory, so no
 * file on disk is needed. The reduction factor and the turning by orientation are first tested
 * alone with exact numbers. The JPEG tests then give the embedded thumbnail and the picture
 * different colours and mark one corner, so that a pixel's colour tells which source was used and
 * how it was turned. The rest covers facts, the choice of format, and data that must be refused or
 * worked around.
 */
#include "browse/thumb_decoder.h"

#include "browse/thumb_item.h"
#include "imaging/bmp_codec.h"
#include "imaging/gif_codec.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_error.h"
#include "imaging/png_codec.h"
#include "support/exif_jpeg.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fotelle {
namespace {

// Pixels are 0xAARRGGBB; the leading FF makes each of these colours fully opaque.
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

// The span borrows the array's bytes without copying them, so the QByteArray must outlive it.
std::span<const uint8_t> bytesOf(const QByteArray& b) {
  return {reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())};
}

// JPEG colours move a little; a channel is "on" above the middle.
bool near(uint32_t pixel, uint32_t expected) {
  // A channel may be off by up to 59 of 255, so full blue can never pass for full green.
  auto close = [](int a, int b) { return std::abs(a - b) < 60; };
  return close(redOf(pixel), redOf(expected)) && close(greenOf(pixel), greenOf(expected)) &&
         close(blueOf(pixel), blueOf(expected));
}

TEST(ThumbDecoderTest, ScaleDenomIsTheLargestReductionCoveringTheBox) {
  // The larger side decides, and 8 is the highest reduction expected. 4000 / 8 = 500 just covers a
  // box of 500; for 600 it falls short, so 4000 / 4 = 1000 is taken. 2000 in a box of 100 still
  // gives 8, although the result, 250, is more than twice the box.
  struct Case {
    int w, h, box, denom;
  } cases[] = {
      {4000, 3000, 500, 8}, {4000, 3000, 600, 4}, {4001, 3001, 500, 8},  // sizes round up
      {1000, 750, 500, 2},  {1000, 750, 501, 1},  {300, 200, 500, 1},    // never enlarged
      {3000, 4000, 500, 8}, {8000, 100, 500, 8},  {2000, 1500, 100, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(thumbScaleDenom(c.w, c.h, c.box), c.denom) << c.w << "x" << c.h << " in " << c.box;
  }
}

TEST(ThumbDecoderTest, OrientationTurnsThePictureUpright) {
  // Stored pixel (x, y) of a W x H picture shows at these places (EXIF's table).
  const Bitmap32 stored = [] {
    // Red holds x and green holds y, so all six pixels differ and a misplaced one is noticed: (2,
    // 1) is stored as red 2, green 1.
    Bitmap32 b(3, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) b.setPixel(x, y, argb(255, uint32_t(x), uint32_t(y), 0));
    return b;
  }();
  const int W = 3, H = 2;
  for (int o = 1; o <= 8; ++o) {
    const Bitmap32 shown = orientedBy(stored, o);
    // Orientations 5 to 8 exchange rows and columns, so 3 x 2 comes out as 2 x 3. The size is
    // asserted before the pixels are read, since the places computed below are valid only for that
    // size.
    const bool swapped = o >= 5;
    ASSERT_EQ(shown.width(), swapped ? H : W) << o;
    ASSERT_EQ(shown.height(), swapped ? W : H) << o;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        int X = x, Y = y;
        // For orientation 6 the stored corner (0, 0) goes to X = 2 - 1 - 0 = 1, Y = 0, the top
        // right: a quarter turn clockwise. For 8 it goes to X = 0, Y = 3 - 1 - 0 = 2, the bottom
        // left: a quarter turn the other way. Orientation 1 takes the default and stays in place.
        switch (o) {
          case 2:
            X = W - 1 - x;
            break;
          case 3:
            X = W - 1 - x;
            Y = H - 1 - y;
            break;
          case 4:
            Y = H - 1 - y;
            break;
          case 5:
            X = y;
            Y = x;
            break;
          case 6:
            X = H - 1 - y;
            Y = x;
            break;
          case 7:
            X = H - 1 - y;
            Y = W - 1 - x;
            break;
          case 8:
            X = y;
            Y = W - 1 - x;
            break;
          default:
            break;
        }
        EXPECT_EQ(shown.pixel(X, Y), stored.pixel(x, y)) << "orientation " << o;
      }
    }
  }
}

// One JPEG to build, and the thumbnail expected from it for a box of 100.
struct JpegCase {
  const char* name;
  int orientation;
  QSize exifThumb;  // empty: none
  QSize expected;   // thumbnail size
  bool fromExif;
  QPoint redAt;  // where the marked corner ends up
};

class JpegThumbTest : public testing::TestWithParam<JpegCase> {};

TEST_P(JpegThumbTest, EmbeddedThumbnailOrScaledDecode) {
  const JpegCase& c = GetParam();
  test::ExifSpec exif;
  exif.orientation = c.orientation;
  if (!c.exifThumb.isEmpty()) {
    // The embedded thumbnail is green where the picture is blue, to tell them apart.
    exif.thumbnail = encodeJpeg(
        test::markedPicture(c.exifThumb.width(), c.exifThumb.height(), kGreen, kRed), 90);
  }
  const QByteArray file = test::jpegWithExif(test::markedPicture(800, 600, kBlue, kRed), exif);
  const DecodedThumb t = decodeThumbnail(bytesOf(file), ".jpg", 100);
  EXPECT_EQ(QSize(t.thumb.width(), t.thumb.height()), c.expected);
  EXPECT_EQ(t.fromExifThumbnail, c.fromExif);
  // The facts give the size of the full picture as stored: 800 x 600 even where the thumbnail is
  // turned to 75 x 100 or taken from the EXIF data.
  EXPECT_EQ(t.facts.width, 800);
  EXPECT_EQ(t.facts.height, 600);
  // The reduction is checked only where the picture itself was decoded: 800 / 8 = 100 just covers
  // the box.
  if (!c.fromExif) {
    EXPECT_EQ(t.scaleDenom, 8);
  }
  const uint32_t base = c.fromExif ? kGreen : kBlue;
  EXPECT_TRUE(near(t.thumb.pixel(c.redAt.x(), c.redAt.y()), kRed));
  // The diagonally opposite corner keeps the base colour.
  EXPECT_TRUE(near(
      t.thumb.pixel(t.thumb.width() - 1 - c.redAt.x(), t.thumb.height() - 1 - c.redAt.y()), base));
  for (int y = 0; y < t.thumb.height(); ++y) {
    for (int x = 0; x < t.thumb.width(); ++x) ASSERT_EQ(alphaOf(t.thumb.pixel(x, y)), 255);
  }
}

// Each sampled point lies two pixels in from the marked corner, carried through the orientation.
// Under 6, (2, 2) of a 100 x 75 thumbnail lands at x = 75 - 1 - 2 = 72, y = 2. The embedded 160 x
// 114 fits the box as 100 x 71 (114 * 100 / 160 = 71.25), so under 8 its (2, 2) lands at x = 2, y
// = 100 - 1 - 2 = 97.
INSTANTIATE_TEST_SUITE_P(
    Kinds, JpegThumbTest,
    testing::Values(JpegCase{"Plain", 0, {}, {100, 75}, false, {2, 2}},
                    JpegCase{"PlainTurned", 6, {}, {75, 100}, false, {72, 2}},
                    JpegCase{"ExifThumb", 1, {160, 120}, {100, 75}, true, {2, 2}},
                    // 160 x 114 is 1.404 against 1.333: within 0.08, still used.
                    JpegCase{"ExifThumbNearAspect", 8, {160, 114}, {71, 100}, true, {2, 97}},
                    // A square thumbnail of a 4:3 photo would be distorted: decode instead.
                    JpegCase{"ExifThumbWrongAspect", 3, {120, 120}, {100, 75}, false, {97, 72}},
                    // A small embedded thumbnail is taken as it is, never enlarged.
                    JpegCase{"SmallExifThumb", 1, {40, 30}, {40, 30}, true, {2, 2}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ThumbDecoderTest, ExifFactsAreRead) {
  test::ExifSpec exif;
  exif.dateTimeOriginal = "2021:07:14 18:30:05";
  exif.xpTitle = QString::fromUtf8("Été");
  exif.xpAuthor = "Ana";
  exif.xpComment = "At the lake";
  exif.xResolution = 240;
  const QByteArray file = test::jpegWithExif(Bitmap32(64, 48, kBlue), exif);
  // The full decode and the facts-only read must agree, so both results go through the same
  // checks.
  for (const PictureFacts& f : {decodeThumbnail(bytesOf(file), ".jpg", 500).facts,
                                readPictureFacts(bytesOf(file), ".jpg")}) {
    EXPECT_EQ(f.width, 64);
    EXPECT_EQ(f.height, 48);
    EXPECT_EQ(f.res, 240);
    EXPECT_EQ(fromDays(f.exifDate), QDateTime(QDate(2021, 7, 14), QTime(18, 30, 5)));
    EXPECT_EQ(f.title, QString::fromUtf8("Été"));
    EXPECT_EQ(f.author, "Ana");
    EXPECT_EQ(f.comment, "At the lake");
  }
  // Without EXIF the JFIF density serves.
  const QByteArray plain = encodeJpeg(Bitmap32(8, 8, kBlue), 90, 300);
  EXPECT_EQ(readPictureFacts(bytesOf(plain), ".jpg").res, 300);
  EXPECT_EQ(readPictureFacts(bytesOf(plain), ".jpg").exifDate, 0);
}

TEST(ThumbDecoderTest, FormatsByExtensionOrContent) {
  Bitmap32 half(40, 20, 0x00000000u);  // left half transparent, right half opaque red
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) half.setPixel(x, y, kRed);
  const QByteArray png = encodePng(half);
  const QByteArray jpeg = encodeJpeg(Bitmap32(40, 20, kBlue));
  // Here ext is what the decoder is told and data what it gets. Between .jpg and .png the content
  // wins, but .frm needs PNG and .msk needs JPEG: DamagedFilesAreRefused holds the reverse
  // pairings.
  struct Case {
    const char* what;
    QByteArray data;
    const char* ext;
    uint32_t left;
  } cases[] = {
      {"frame as PNG", png, ".frm", 0xFFFFFFFFu},  // transparency goes onto white
      {"PNG by content", png, ".jpg", 0xFFFFFFFFu},
      {"mask as JPEG", jpeg, ".msk", kBlue},
      {"JPEG by content", jpeg, ".png", kBlue},
      {"GIF", encodeGif(Bitmap32(40, 20, kBlue)), ".gif", kBlue},
      {"BMP", encodeBmp(Bitmap32(40, 20, kBlue)), ".bmp", kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedThumb t = decodeThumbnail(bytesOf(c.data), c.ext, 10);
    EXPECT_EQ(QSize(t.thumb.width(), t.thumb.height()), QSize(10, 5));
    EXPECT_EQ(t.facts.width, 40);
    // (0, 2) is in the middle row at the left edge, away from the red half, which starts at x = 5
    // once 40 pixels are reduced to 10.
    EXPECT_TRUE(near(t.thumb.pixel(0, 2), c.left)) << std::hex << t.thumb.pixel(0, 2);
    EXPECT_EQ(alphaOf(t.thumb.pixel(0, 2)), 255);
  }
}

QByteArray progressiveHugeHeader() {
  return QByteArray::fromHex(
      "ffd8ffdb0043000101010101010101010101010101010101010101010101010101010101010101010101"
      "0101010101010101010101010101010101010101010101010101010101ffc2001108ffdcffdc03012200"
      "021100031100ffc4001f0000010501010101010100000000000000000102030405060708090a0bffda00"
      "0c0301000200030000000000000000000000000000000000000000000000000000000000000000000000"
      "000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "00000000000000000000000000000000000000000000000000000000000000000000ffd9");
}

TEST(ThumbDecoderTest, DamagedFilesAreRefused) {
  const QByteArray jpeg = test::jpegWithExif(Bitmap32(64, 48, kBlue), {});
  const QByteArray png = encodePng(Bitmap32(8, 8, kBlue));
  struct Case {
    const char* what;
    QByteArray data;
    const char* ext;
  } cases[] = {
      {"empty", {}, ".jpg"},
      {"text", "just some words", ".jpg"},
      {"JPEG cut in its scan", jpeg.left(jpeg.size() * 2 / 3), ".jpg"},
      {"JPEG cut in its headers", jpeg.left(30), ".jpg"},
      {"PNG cut", png.left(png.size() / 2), ".png"},
      {"JPEG data as a frame", jpeg, ".frm"},
      {"PNG data as a mask", png, ".msk"},
      // 246 bytes declaring 65500 x 65500 progressive: the coefficients of the
      // whole picture would be kept, however small the thumbnail is scaled.
      {"progressive header of a huge picture", progressiveHugeHeader(), ".jpg"},
  };
  for (const Case& c : cases) {
    // The refusal must be a PictureError; a returned thumbnail or another exception type fails the
    // case, and the loop still goes on to the next one.
    EXPECT_THROW(decodeThumbnail(bytesOf(c.data), c.ext, 100), PictureError) << c.what;
  }
}

TEST(ThumbDecoderTest, ABrokenEmbeddedThumbnailFallsBackToThePicture) {
  test::ExifSpec exif;
  // Only the first 200 bytes of the thumbnail are embedded, while the picture around it stays
  // whole.
  exif.thumbnail = encodeJpeg(Bitmap32(160, 120, kGreen)).left(200);
  const QByteArray file = test::jpegWithExif(Bitmap32(800, 600, kBlue), exif);
  const DecodedThumb t = decodeThumbnail(bytesOf(file), ".jpg", 100);
  EXPECT_FALSE(t.fromExifThumbnail);
  // Blue comes from the 800 x 600 picture; green here would mean that the embedded thumbnail had
  // been used.
  EXPECT_TRUE(near(t.thumb.pixel(50, 30), kBlue));
}

}  // namespace
}  // namespace fotelle

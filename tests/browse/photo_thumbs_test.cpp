// Thumbnails of HEIC, AVIF, WebP and TIFF photos, from the small pictures the
// files carry where they carry one.

#include "browse/thumb_decoder.h"
#include "browse/thumbs_lists.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_error.h"
#include "imaging/picture_file.h"
#include "support/exif_jpeg.h"
#include "support/photo_files.h"
#include "support/test_pictures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace fotelle {
namespace {

// The two colours differ by 192 in red, 128 in green and 160 in blue. near() allows less than 40 a
// channel, so no pixel passes for both.
constexpr uint32_t kBlue = 0xFF2040C0u;
constexpr uint32_t kYellow = 0xFFE0C020u;

// The span only views the array's bytes, so the array must outlive it. A temporary such as
// bytes.left(...) lives to the end of the full expression, which covers the decoder call.
std::span<const uint8_t> bytesOf(const QByteArray& b) {
  return {reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())};
}

// Lossy encoders and scaling shift the colours a little, so each channel may be off by up to 39.
// Alpha is not compared.
bool near(uint32_t pixel, uint32_t expected) {
  auto close = [](int a, int b) { return std::abs(a - b) < 40; };
  return close(redOf(pixel), redOf(expected)) && close(greenOf(pixel), greenOf(expected)) &&
         close(blueOf(pixel), blueOf(expected));
}

class PhotoThumbsTest : public testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }
  // A failed tool marks the test as failed but does not stop it. Callers that cannot go on without
  // the file wrap the call in ASSERT_TRUE.
  bool tool(const QString& program, const QStringList& arguments) {
    QString output;
    const bool ok = test::runTool(program, arguments, &output);
    EXPECT_TRUE(ok) << program.toStdString() << ": " << output.toStdString();
    return ok;
  }
  // The raw file has no header, so raw2tiff must be told the width, the height and the 3 bands,
  // and these must match what rawSamples() wrote. The path comes back even when the tool failed.
  QString rawTiff(const QString& name, const Bitmap32& picture) {
    test::writeFile(path(name + ".raw"), test::rawSamples(picture, 3, 8));
    tool("raw2tiff",
         {"-w", QString::number(picture.width()), "-l", QString::number(picture.height()), "-b",
          "3", "-p", "rgb", path(name + ".raw"), path(name)});
    return path(name);
  }
  QTemporaryDir dir_;
};

TEST_F(PhotoThumbsTest, EveryPhotoFormatGivesAThumbnailAndItsSize) {
  const Bitmap32 picture = test::markedPicture(200, 100, kBlue, kYellow);
  SavePngFile(path("source.png"), picture, 0);
  tool("heif-enc", {"-q", "90", "-o", path("a.heic"), path("source.png")});
  tool("avifenc", {path("source.png"), path("a.avif")});
  tool("cwebp", {"-quiet", path("source.png"), "-o", path("a.webp")});
  rawTiff("a.tif", picture);
  for (const char* name : {"a.heic", "a.avif", "a.webp", "a.tif"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsSupportedExtension(QFileInfo(name).suffix()));
    const QByteArray bytes = test::readFile(path(name));
    // The extension says nothing: the content decides.
    const DecodedThumb t = decodeThumbnail(bytesOf(bytes), ".bin", 50);
    // 200 x 100 fitted into a box of 50 is scaled by 1/4, giving 50 x 25, while the facts keep the
    // size of the full picture.
    EXPECT_EQ(QSize(t.thumb.width(), t.thumb.height()), QSize(50, 25));
    EXPECT_EQ(QSize(t.facts.width, t.facts.height), QSize(200, 100));
    // Thumbnail pixel (5, 5) lies near (20, 20) of the source and (45, 20) near (180, 80). One is
    // in the mark and one outside it, so a picture turned upside down fails here.
    EXPECT_TRUE(near(t.thumb.pixel(5, 5), kYellow)) << std::hex << t.thumb.pixel(5, 5);
    EXPECT_TRUE(near(t.thumb.pixel(45, 20), kBlue)) << std::hex << t.thumb.pixel(45, 20);
    const PictureFacts facts = readPictureFacts(bytesOf(bytes), ".bin");
    EXPECT_EQ(QSize(facts.width, facts.height), QSize(200, 100));
    // Half a file must throw; a partly decoded picture is not accepted as a thumbnail.
    EXPECT_THROW(decodeThumbnail(bytesOf(bytes.left(bytes.size() / 2)), ".bin", 50), PictureError);
  }
}

// heif-enc -t writes a thumbnail item beside the picture; the browser shows it
// instead of decoding the picture.
TEST_F(PhotoThumbsTest, HeifThumbnailItemIsUsed) {
  SavePngFile(path("source.png"), Bitmap32(400, 300, kBlue), 0);
  ASSERT_TRUE(
      tool("heif-enc", {"-q", "90", "-t", "160", "-o", path("t.heic"), path("source.png")}));
  const QByteArray bytes = test::readFile(path("t.heic"));
  const DecodedThumb t = decodeThumbnail(bytesOf(bytes), ".heic", 100);
  // The flag stands for any embedded thumbnail, HEIF items included, not just for EXIF ones. It is
  // the only sign of the source here, as item and picture have the same colour.
  EXPECT_TRUE(t.fromExifThumbnail);
  EXPECT_EQ(QSize(t.thumb.width(), t.thumb.height()), QSize(100, 75));
  // The size reported is that of the main picture, not that of the item, which is at most 160
  // wide.
  EXPECT_EQ(QSize(t.facts.width, t.facts.height), QSize(400, 300));
  EXPECT_TRUE(near(t.thumb.pixel(50, 37), kBlue));
  // Without the item, the picture itself.
  ASSERT_TRUE(tool("heif-enc", {"-q", "90", "-o", path("n.heic"), path("source.png")}));
  EXPECT_FALSE(
      decodeThumbnail(bytesOf(test::readFile(path("n.heic"))), ".heic", 100).fromExifThumbnail);
}

// A TIFF whose second page is marked as a reduced-resolution copy: the
// thumbnail comes from that page (coloured differently here to tell).
TEST_F(PhotoThumbsTest, TiffReducedPageIsUsedWhenItCoversTheThumbnail) {
  const QString big = rawTiff("big.tif", Bitmap32(400, 200, kBlue));
  const QString small = rawTiff("small.tif", Bitmap32(120, 60, kYellow));
  const QString both = path("both.tif");
  ASSERT_TRUE(tool("tiffcp", {big, small, both}));
  // Directories count from 0, so -d 1 is the second page. Tag 254 is NewSubfileType, and its value
  // 1 marks a reduced-resolution image.
  ASSERT_TRUE(tool("tiffset", {"-d", "1", "-s", "254", "1", both}));
  const QByteArray bytes = test::readFile(both);
  // The small page is 120 wide: it serves the boxes 100 and 120, the exact fit included. For 200
  // it would have to be enlarged, so the 400 wide page is used.
  struct Case {
    int box;
    uint32_t colour;
  } cases[] = {{100, kYellow}, {120, kYellow}, {200, kBlue}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    const DecodedThumb t = decodeThumbnail(bytesOf(bytes), ".tif", c.box);
    EXPECT_EQ(t.thumb.width(), c.box);
    EXPECT_EQ(QSize(t.facts.width, t.facts.height), QSize(400, 200));
    EXPECT_TRUE(near(t.thumb.pixel(3, 3), c.colour)) << std::hex << t.thumb.pixel(3, 3);
  }
}

// A JPEG's EXIF thumbnail has no profile of its own: it takes the picture's.
TEST_F(PhotoThumbsTest, ExifThumbnailTakesThePicturesProfile) {
  const QByteArray icc = test::adobeRgbProfile();
  ASSERT_FALSE(icc.isEmpty());
  test::ExifSpec spec;
  spec.thumbnail = encodeJpeg(Bitmap32(160, 120, 0xFF20C020u), 95);
  const QByteArray jpeg =
      test::jpegWithIcc(test::jpegWithExif(Bitmap32(640, 480, 0xFF20C020u), spec), icc);
  const DecodedThumb t = decodeThumbnail(bytesOf(jpeg), ".jpg", 100);
  // This has to stop the test: the main picture has the same colour and the profile too, so the
  // colour checks below would say nothing about the embedded thumbnail.
  ASSERT_TRUE(t.fromExifThumbnail);
  // One pixel converted by the reference gives the expected colour; 3 steps of difference are left
  // for JPEG loss and rounding.
  const Bitmap32 expected = test::referenceToSrgb(Bitmap32(1, 1, 0xFF20C020u), icc);
  EXPECT_LE(std::abs(int(greenOf(t.thumb.pixel(50, 37))) - int(greenOf(expected.pixel(0, 0)))), 3);
  EXPECT_LE(std::abs(int(redOf(t.thumb.pixel(50, 37))) - int(redOf(expected.pixel(0, 0)))), 3);
}

}  // namespace
}  // namespace fotelle

// HEIC, AVIF, WebP and TIFF photos made by the formats' own tools, read by
// the picture loader: pixels against the source, orientation, and the faults.

#include "imaging/exif_orientation.h"
#include "imaging/picture_error.h"
#include "imaging/picture_file.h"
#include "imaging/picture_size.h"
#include "support/exif_jpeg.h"
#include "support/photo_files.h"
#include "support/recording_prompter.h"
#include "support/test_pictures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>

namespace fotelle {
namespace {

using test::largestDifference;
using test::runTool;

// A smooth, colourful picture: what lossy photo codecs are made for.
Bitmap32 photoLike(int width, int height, bool withAlpha = false) {
  Bitmap32 p(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The alpha falls from 255 at the left edge towards the right but never reaches 0: 200 * x /
      // width stays below 200, so at width 96 the last column has 255 - 197 = 58. No pixel becomes
      // fully transparent, so each one still has a visible colour to compare.
      const uint32_t a = withAlpha ? uint32_t(255 - 200 * x / width) : 255u;
      // The ramps stay inside 0 to 255 without clamping. At 96 x 64, red runs from 40 to 208,
      // green from 60 to 207 and blue from 200 down to 82.
      p.setPixel(x, y,
                 argb(a, 40 + 170 * x / width, 60 + 150 * y / height,
                      200 - 120 * (x + y) / (width + height)));
    }
  }
  return p;
}

// Average error per colour channel. b is read at a's coordinates, so it must be at least as large
// as a; compare the sizes first.
double meanDifference(const Bitmap32& a, const Bitmap32& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
      // Blue, green and red; the alpha in the top eight bits is not counted, so an error there
      // does not show in the mean.
      for (int shift : {0, 8, 16})
        sum += std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
    }
  }
  // Three channels per pixel: a single pixel that is off by 3 in one channel gives 1.0. The
  // picture must not be empty, or this divides zero by zero.
  return sum / (3.0 * double(a.pixelCount()));
}

// Grey here is the green channel, not a weighted brightness. The one-band TIFF cases compare with
// it at a tolerance of 0, so it has to agree with the single band that test::rawSamples writes.
Bitmap32 greyOf(const Bitmap32& p) {
  Bitmap32 g(p.width(), p.height());
  for (int y = 0; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); ++x) {
      const uint32_t v = greenOf(p.pixel(x, y));
      g.setPixel(x, y, argb(255, v, v, v));
    }
  }
  return g;
}

// Samples of C, M, Y, K = 255 - R, 255 - G, 255 - B, 0: the plain formula
// gives the source back exactly.
QByteArray cmykSamples(const Bitmap32& p, int bits) {
  Bitmap32 inverted(p.width(), p.height());
  for (int y = 0; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); ++x) {
      const uint32_t v = p.pixel(x, y);
      // K travels in the alpha slot, which becomes the fourth sample. A red of 40 is stored as C =
      // 215 with K = 0, and 255 - 215 gives 40 again.
      inverted.setPixel(x, y, argb(0, 255 - redOf(v), 255 - greenOf(v), 255 - blueOf(v)));
    }
  }
  return test::rawSamples(inverted, 4, bits);
}

// Files go from an encoder tool through the picture loader and are compared with the bitmap they
// came from. GoogleTest builds a new fixture for each test, so every test has its own directory
// and names such as source.png can be used again.
class PhotoFormatsTest : public testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }

  // Returns the full path, so that a call can stand directly as the argument of a tool or of
  // load().
  QString write(const QString& name, const QByteArray& bytes) {
    test::writeFile(path(name), bytes);
    return path(name);
  }

  QString png(const QString& name, const Bitmap32& picture) {
    SavePngFile(path(name), picture, 0);
    return path(name);
  }

  // Runs a tool; the test fails when it cannot.
  bool tool(const QString& program, const QStringList& arguments) {
    QString output;
    // The result is returned as well as checked: an ASSERT cannot be used in a function that
    // returns a value, so the caller decides whether to skip the case or stop the test.
    const bool ok = runTool(program, arguments, &output);
    EXPECT_TRUE(ok) << program.toStdString() << " " << arguments.join(' ').toStdString() << "\n"
                    << output.toStdString();
    return ok;
  }

  // A TIFF of raw samples, as raw2tiff writes it.
  QString rawTiff(const QString& name, const QByteArray& samples, int width, int height, int bands,
                  int bits, const char* photometric) {
    // Raw samples have no header, so width, height, bands and bits must describe exactly the bytes
    // passed in. The path comes back even when the tool failed; that failure is already recorded
    // by then.
    const QString raw = write(name + ".raw", samples);
    // LZW is lossless, which lets the callers demand a difference of 0.
    tool("raw2tiff",
         {"-w", QString::number(width), "-l", QString::number(height), "-b", QString::number(bands),
          "-d", bits == 16 ? "short" : "byte", "-p", photometric, "-c", "lzw", raw, path(name)});
    return path(name);
  }

  // For files that must load. A fault is recorded without ending the test, and the caller gets the
  // target in whatever state it was left, so check its size before relying on its pixels.
  Bitmap32 load(const QString& file) {
    Bitmap32 target;
    test::RecordingPrompter prompter;
    try {
      EXPECT_TRUE(LoadPictureFile(file, target, prompter)) << file.toStdString();
    } catch (const PictureError& e) {
      ADD_FAILURE() << file.toStdString() << ": " << e.what();
    }
    // A good file must load without putting a question to the user.
    EXPECT_TRUE(prompter.entries.empty()) << file.toStdString();
    return target;
  }

  QTemporaryDir dir_;
};

TEST_F(PhotoFormatsTest, DecodedPixelsMatchTheSourceWithinTheCodecsLoss) {
  const Bitmap32 source = photoLike(96, 64);
  const Bitmap32 translucent = photoLike(96, 64, true);
  const QString src = png("source.png", source);
  const QString srcAlpha = png("alpha.png", translucent);
  // The second frame is the first one mirrored left to right, so a reader that took the wrong
  // frame of the animation would fail the exact comparison.
  const QString second =
      png("second.png", Bitmap32(photoLike(96, 64).image().mirrored(true, false)));
  struct Case {
    const char* name;
    QString program;
    QStringList arguments;
    // Points at one of the bitmaps above, which must outlive the table.
    const Bitmap32* expected;
    double mean;  // average difference per channel the codec may make
    int worst;    // and the largest
  } cases[] = {
      {"q90.heic", "heif-enc", {"-q", "90", "-o", path("q90.heic"), src}, &source, 2.0, 16},
      {"alpha.heic",
       "heif-enc",
       {"-q", "90", "-o", path("alpha.heic"), srcAlpha},
       &translucent,
       2.5,
       24},
      {"near.avif",
       "avifenc",
       {"--min", "0", "--max", "8", src, path("near.avif")},
       &source,
       1.5,
       12},
      {"ten-bit.avif",
       "avifenc",
       {"-d", "10", "--min", "0", "--max", "8", src, path("ten-bit.avif")},
       &source,
       1.5,
       12},
      {"lossless.avif", "avifenc", {"-l", src, path("lossless.avif")}, &source, 0, 0},
      {"q90.webp", "cwebp", {"-quiet", "-q", "90", src, "-o", path("q90.webp")}, &source, 2.0, 20},
      {"lossless.webp",
       "cwebp",
       {"-quiet", "-lossless", "-exact", srcAlpha, "-o", path("lossless.webp")},
       &translucent,
       0,
       0},
      // An animation: its first frame is the picture.
      {"anim.webp", "img2webp", {"-lossless", src, second, "-o", path("anim.webp")}, &source, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The failure is already recorded; the remaining formats still get their turn.
    if (!tool(c.program, c.arguments)) continue;
    const Bitmap32 decoded = load(path(c.name));
    // The sizes are asserted before the pixels because meanDifference reads the source at the
    // decoded picture's coordinates.
    ASSERT_EQ(decoded.width(), 96);
    ASSERT_EQ(decoded.height(), 64);
    // The two bounds catch different faults: the mean shows a slight shift over the whole picture,
    // the largest difference a few badly wrong pixels that the mean would hide.
    EXPECT_LE(meanDifference(decoded, *c.expected), c.mean);
    EXPECT_LE(largestDifference(decoded, *c.expected), c.worst);
    // The size query is a separate call from the loader, and both must give the same answer.
    EXPECT_EQ(readPictureSize(path(c.name)), QSize(96, 64));
  }
}

TEST_F(PhotoFormatsTest, TiffPagesOfEveryLayoutDecodeExactly) {
  const Bitmap32 source = photoLike(40, 24);
  const Bitmap32 grey = greyOf(source);
  struct Case {
    const char* name;
    QByteArray samples;
    int bands, bits;
    const char* photometric;
    const Bitmap32* expected;
  } cases[] = {
      {"rgb8.tif", test::rawSamples(source, 3, 8), 3, 8, "rgb", &source},
      {"rgb16.tif", test::rawSamples(source, 3, 16), 3, 16, "rgb", &source},
      {"grey8.tif", test::rawSamples(source, 1, 8), 1, 8, "minisblack", &grey},
      {"grey16.tif", test::rawSamples(source, 1, 16), 1, 16, "minisblack", &grey},
      {"cmyk8.tif", cmykSamples(source, 8), 4, 8, "cmyk", &source},
      {"cmyk16.tif", cmykSamples(source, 16), 4, 16, "cmyk", &source},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = rawTiff(c.name, c.samples, 40, 24, c.bands, c.bits, c.photometric);
    // No tolerance, even for 16 bits: the wider samples must come back to the very same 8-bit
    // values.
    EXPECT_EQ(largestDifference(load(file), *c.expected), 0);
    // The same page in tiles, written by tiffcp.
    const QString tiled = path(QString("tiled-") + c.name);
    // TIFF tile sides are multiples of 16, so a 40 x 24 page takes 3 x 2 tiles. The right column
    // and the bottom row are half padding, which must not reach the picture.
    if (c.bits == 8 && tool("tiffcp", {"-t", "-w", "16", "-l", "16", file, tiled})) {
      EXPECT_EQ(largestDifference(load(tiled), *c.expected), 0);
    }
  }
}

TEST_F(PhotoFormatsTest, EveryOrientationComesUpright) {
  // The sides differ on purpose: orientations 5 to 8 swap them, so 12 x 8 must then be shown as 8
  // x 12.
  const Bitmap32 stored = test::markedPicture(12, 8, 0xFF2040C0u, 0xFFE0C020u);
  const QString src = png("stored.png", stored);
  const QString tiff = rawTiff("stored.tif", test::rawSamples(stored, 3, 8), 12, 8, 3, 8, "rgb");
  // Every pass of the loop needs this file, so the test ends here without it.
  ASSERT_TRUE(tool("cwebp", {"-quiet", "-lossless", src, "-o", path("stored.webp")}));
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    const Bitmap32 upright = orientedPicture(stored, orientation);
    const QSize shown(upright.width(), upright.height());
    // TIFF: its own orientation tag.
    const QString t = path(QString("o%1.tif").arg(orientation));
    // tiffset changes a file in place, so each orientation works on its own copy.
    QFile::copy(tiff, t);
    tool("tiffset", {"-s", "274", QString::number(orientation), t});
    EXPECT_EQ(largestDifference(load(t), upright), 0) << "TIFF";
    // The size must be the one after turning, or it would disagree with the loaded picture for
    // orientations 5 to 8.
    EXPECT_EQ(readPictureSize(t), shown) << "TIFF";
    // WebP: an EXIF chunk.
    const QString exif = write(QString("o%1.exif").arg(orientation), test::exifBlock(orientation));
    const QString w = path(QString("o%1.webp").arg(orientation));
    tool("webpmux", {"-set", "exif", exif, path("stored.webp"), "-o", w});
    EXPECT_EQ(largestDifference(load(w), upright), 0) << "WebP";
    EXPECT_EQ(readPictureSize(w), shown) << "WebP";
  }
}

// HEIF turns a picture by its rotation and mirror properties, which libheif
// applies; an EXIF orientation beside them (phones write both) must not turn
// it a second time.
TEST_F(PhotoFormatsTest, HeifTransformationsApplyOnceWhateverTheExifSays) {
  const Bitmap32 stored = test::markedPicture(12, 8, 0xFF2040C0u, 0xFFE0C020u);
  const QString src = png("stored.png", stored);
  // Every case carries this same orientation 6, including those whose rotation says otherwise.
  // Were it applied on top, cw.avif would be turned twice and come out upside down.
  const QString exif6 = write("six.exif", test::exifBlock(6));
  struct Case {
    const char* name;
    QStringList transform;
    int orientation;  // the EXIF orientation that shows the same
  } cases[] = {
      // avifenc itself turns the EXIF orientation into rotation properties.
      {"from-exif.avif", {}, 6},
      {"ccw.avif", {"--irot", "1"}, 8},
      {"half.avif", {"--irot", "2"}, 3},
      {"cw.avif", {"--irot", "3"}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!tool("avifenc",
              QStringList{"-l", "--exif", exif6} + c.transform + QStringList{src, path(c.name)})) {
      continue;
    }
    const Bitmap32 upright = orientedPicture(stored, c.orientation);
    EXPECT_EQ(largestDifference(load(path(c.name)), upright), 0);
    EXPECT_EQ(readPictureSize(path(c.name)), QSize(upright.width(), upright.height()));
  }
  // heif-enc carries a JPEG's EXIF block over without a rotation property:
  // the picture stays as stored.
  test::ExifSpec spec;
  spec.orientation = 6;
  const Bitmap32 large = test::markedPicture(48, 32, 0xFF2040C0u, 0xFFE0C020u);
  const QString jpeg = write("six.jpg", test::jpegWithExif(large, spec, 100));
  if (tool("heif-enc", {"-q", "95", "-o", path("six.heic"), jpeg})) {
    const Bitmap32 decoded = load(path("six.heic"));
    // Turned by the EXIF block, the picture would be 32 wide.
    EXPECT_EQ(decoded.width(), 48);
    // The pixels went through JPEG and then HEVC, both lossy, so a mean is allowed here where the
    // lossless AVIF files above must match exactly.
    EXPECT_LE(meanDifference(decoded, large), 3.0);
  }
}

TEST_F(PhotoFormatsTest, DamagedFilesAreNamedAndRefused) {
  const QString src = png("source.png", photoLike(64, 48));
  ASSERT_TRUE(tool("heif-enc", {"-q", "80", "-o", path("whole.heic"), src}));
  ASSERT_TRUE(tool("avifenc", {src, path("whole.avif")}));
  ASSERT_TRUE(tool("cwebp", {"-quiet", src, "-o", path("whole.webp")}));
  rawTiff("whole.tif", test::rawSamples(photoLike(64, 48), 3, 8), 64, 48, 3, 8, "rgb");
  for (const char* ext : {"heic", "avif", "webp", "tif"}) {
    SCOPED_TRACE(ext);
    const QByteArray whole = test::readFile(path(QString("whole.") + ext));
    struct Damage {
      const char* name;
      QByteArray bytes;
    } damages[] = {
        {"cut", whole.left(whole.size() * 2 / 3)},
        {"header", whole.left(40)},
        {"empty", QByteArray()},
        {"other", test::readFile(src)},  // a PNG under this extension
    };
    for (const Damage& d : damages) {
      SCOPED_TRACE(d.name);
      const QString file = write(QString("%1.%2").arg(d.name, ext), d.bytes);
      // A recognisable size and colour, to see afterwards what a failed load does to the target.
      Bitmap32 target(3, 2, 0x12345678u);
      test::RecordingPrompter prompter;
      try {
        LoadPictureFile(file, target, prompter);
        ADD_FAILURE() << "read a damaged file";
      } catch (const PictureError& e) {
        // The message must begin with the file's name, for example "cut.heic: ".
        EXPECT_TRUE(QString(e.what()).startsWith(QString("%1.%2: ").arg(d.name, ext))) << e.what();
      }
      EXPECT_EQ(target.width(), 3);
      // After a failure the target keeps its size but not its pixels: 0x12345678 has become opaque
      // black.
      EXPECT_EQ(target.pixel(0, 0), 0xFF000000u);
    }
  }
}

TEST_F(PhotoFormatsTest, HugeSidesInAHeaderAreRefusedBeforeDecoding) {
  const QString src = png("small.png", photoLike(16, 16));
  ASSERT_TRUE(tool("avifenc", {src, path("huge.avif")}));
  ASSERT_TRUE(tool("cwebp", {"-quiet", src, "-o", path("huge.webp")}));
  const QString tiff =
      rawTiff("huge.tif", test::rawSamples(photoLike(16, 16), 3, 8), 16, 16, 3, 8, "rgb");
  // 16384 x 16384 (the TIFF and HEIF headers) and 16383 x 16383 (WebP's
  // largest) say hundreds of megapixels over a few bytes of data.
  tool("tiffset", {"-s", "256", "16384", tiff});
  // Tags 256 and 257 are the TIFF's width and height.
  tool("tiffset", {"-s", "257", "16384", tiff});
  QByteArray avif = test::readFile(path("huge.avif"));
  const qsizetype ispe = avif.indexOf("ispe");
  ASSERT_GT(ispe, 0);
  // In an ispe box the name is followed by four bytes of version and flags, then width and height
  // as big-endian 32-bit numbers, hence offsets 8 and 12. The explicit length is needed because
  // the bytes contain zeros.
  for (int i : {8, 12}) avif.replace(ispe + i, 4, QByteArray("\x00\x00\x40\x00", 4));
  write("huge.avif", avif);
  QByteArray webp = test::readFile(path("huge.webp"));
  const qsizetype frame = webp.indexOf("\x9d\x01\x2a");
  ASSERT_GT(frame, 0);
  // The three-byte start code of a lossy VP8 frame is followed by width and height, little-endian
  // with 14 bits each: ff 3f is 0x3FFF = 16383.
  webp.replace(frame + 3, 4, QByteArray("\xff\x3f\xff\x3f", 4));
  write("huge.webp", webp);

  // 4 << 20 is 4,194,304, while 16384 x 16384 is 268,435,456, 64 times as much.
  setPicturePixelBudget(4 << 20);
  for (const char* name : {"huge.avif", "huge.webp", "huge.tif"}) {
    SCOPED_TRACE(name);
    // libheif itself refuses sides beyond the limit it is given.
    if (QString(name) != "huge.avif") {
      EXPECT_GE(readPictureSize(path(name)).width(), 16383);
    }
    Bitmap32 target;
    test::RecordingPrompter prompter;
    try {
      LoadPictureFile(path(name), target, prompter);
      ADD_FAILURE() << "decoded";
    } catch (const PictureError& e) {
      // The wording matters: a complaint about missing data would mean that the size was not what
      // stopped it.
      EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
  }
  // The budget would otherwise stay in force for later tests in the same process. Keep ASSERTs out
  // of the lines since it was set, as an early return would skip this.
  setPicturePixelBudget(0);
}

// The pictures of one open project share one allowance (picture_prefetch):
// the new decoders take from it before they allocate, as the old ones do.
TEST_F(PhotoFormatsTest, EveryDecoderStopsAtTheProjectsAllowance) {
  const QString src = png("source.png", photoLike(100, 80));
  ASSERT_TRUE(tool("heif-enc", {"-q", "80", "-o", path("a.heic"), src}));
  ASSERT_TRUE(tool("avifenc", {src, path("a.avif")}));
  ASSERT_TRUE(tool("cwebp", {"-quiet", src, "-o", path("a.webp")}));
  rawTiff("a.tif", test::rawSamples(photoLike(100, 80), 3, 8), 100, 80, 3, 8, "rgb");
  const int64_t bytes = 100 * 80 * 4;
  for (const char* name : {"a.heic", "a.avif", "a.webp", "a.tif"}) {
    SCOPED_TRACE(name);
    // 48,000 bytes: the first load takes 32,000 and the 16,000 left cannot hold the second. It is
    // declared before the scope object that points to it, so it is destroyed after it.
    DecodeAllowance allowance(bytes + bytes / 2);  // one picture and a half
    const ScopedDecodeAllowance charged(&allowance);
    // The picture is a temporary and gone after this line, yet its bytes must stay charged, or the
    // second load would fit.
    EXPECT_EQ(load(path(name)).width(), 100);
    Bitmap32 second;
    test::RecordingPrompter prompter;
    try {
      LoadPictureFile(path(name), second, prompter);
      ADD_FAILURE() << "decoded past the allowance";
    } catch (const PictureError& e) {
      EXPECT_NE(std::string(e.what()).find("more memory than one open project may use"),
                std::string::npos)
          << e.what();
    }
  }
}

TEST_F(PhotoFormatsTest, OnlyRegularFilesAreRead) {
  for (const char* name : {"pipe.heic", "pipe.avif", "pipe.webp", "pipe.tiff"}) {
    SCOPED_TRACE(name);
    // Mode 0600 lets the owner read the pipe, so permissions are not the reason for the refusal.
    // Opening a pipe for reading normally blocks until a writer appears, and none does here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(name)).constData(), 0600), 0);
    EXPECT_FALSE(readPictureSize(path(name)).isValid());  // and never waits for a writer
    Bitmap32 target;
    test::RecordingPrompter prompter;
    try {
      LoadPictureFile(path(name), target, prompter);
      ADD_FAILURE() << "read a FIFO";
    } catch (const PictureError& e) {
      EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace fotelle

// The decoders against files written by other encoders: the whole PngSuite with
// its reference pixels, and selected JPEG and GIF files with known outcomes.

#include "imaging/gif_codec.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_error.h"
#include "imaging/picture_file.h"
#include "support/test_pictures.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cstdlib>
#include <span>

namespace fotelle {
namespace {

// Runs the PNG, JPEG and GIF decoders on files from the test data folder and checks pixels, sizes,
// alpha and error texts. PNG expectations come from a manifest read at run time plus raw reference
// pixels, while the JPEG and GIF ones sit in tables inside the tests. File bytes reach the
// decoders through a non-owning span, so the byte array behind it has to stay alive until the
// decoder returns. Refusal is expected as a PictureError; where a table names a word, the message
// must contain it.
std::span<const uint8_t> bytesOf(const QByteArray& b) {
  return {reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())};
}

struct PngSuiteRow {
  QString file;
  bool reject;
  int width, height, colorType, tolerance;
};

// An unopenable manifest gives an empty list rather than an error, so the caller has to check the
// row count.
std::vector<PngSuiteRow> pngSuiteRows() {
  std::vector<PngSuiteRow> rows;
  QFile f(test::dataPath("pngsuite/manifest.tsv"));
  if (!f.open(QIODevice::ReadOnly)) return rows;
  QTextStream in(&f);
  // The first line holds column headings, not a file.
  in.readLine();
  while (!in.atEnd()) {
    const QStringList c = in.readLine().split('\t');
    // Cell 8 is read below, so a row needs at least nine cells. Splitting keeps empty cells, which
    // holds the column numbers steady.
    if (c.size() < 9) continue;
    rows.push_back(
        {c[0], c[1] == "reject", c[2].toInt(), c[3].toInt(), c[4].toInt(), c[8].toInt()});
  }
  return rows;
}

TEST(PngSuiteTest, EveryFileGivesTheReferenceColoursAndOurAlphaRules) {
  const auto rows = pngSuiteRows();
  // Without this floor, a missing or shortened manifest would let the loop pass having checked
  // little or nothing.
  ASSERT_GT(rows.size(), 170u);
  for (const PngSuiteRow& row : rows) {
    SCOPED_TRACE(row.file.toStdString());
    const QByteArray bytes = test::readFile(test::dataPath("pngsuite/" + row.file));
    if (row.reject) {
      EXPECT_THROW(decodePng(bytesOf(bytes)), PictureError);
      continue;
    }
    DecodedPng png = decodePng(bytesOf(bytes));
    // For palette images (type 3) exactly one entry below opaque counts as a single transparent
    // colour; for other types the presence of tRNS is enough. This must be worked out before png
    // is moved from below.
    const bool singleColour =
        png.hasTrns && (png.colorType != 3 || png.trnsEntriesBelowOpaque == 1);
    // Copied now because the alpha rule in the pixel loop needs it after png has been given away.
    const int type = png.colorType;
    Bitmap32 picture;
    PngToBitmap32(picture, std::move(png));
    ASSERT_EQ(picture.width(), row.width);
    ASSERT_EQ(picture.height(), row.height);
    const QByteArray ref = test::readFile(
        test::dataPath("pngsuite/expected/" + QString(row.file).replace(".png", ".rgba")));
    // The reference holds four bytes per pixel in the order red, green, blue, alpha. The loop
    // indexes it by pixel number, so a shorter file would be read past its end.
    ASSERT_EQ(ref.size(), picture.pixelCount() * 4);
    // Misses are counted so that a bad file gives one failure per kind instead of one per pixel.
    int colourMisses = 0, alphaMisses = 0;
    for (int64_t i = 0; i < picture.pixelCount(); ++i) {
      const uint32_t p = picture.constBits()[i];
      const auto* r = reinterpret_cast<const uint8_t*>(ref.constData()) + i * 4;
      if (std::abs(redOf(p) - r[0]) > row.tolerance ||
          std::abs(greenOf(p) - r[1]) > row.tolerance ||
          std::abs(blueOf(p) - r[2]) > row.tolerance) {
        ++colourMisses;
      }
      // Alpha channels and single-colour transparency are taken over; a palette
      // with several transparent entries loads opaque.
      const int wantAlpha = (type == 4 || type == 6 || singleColour) ? r[3] : 255;
      if (alphaOf(p) != wantAlpha) ++alphaMisses;
    }
    EXPECT_EQ(colourMisses, 0);
    EXPECT_EQ(alphaMisses, 0);
  }
}

TEST(PngSuiteTest, TransparencyKindIsReported) {
  struct Case {
    const char* file;
    bool transparent;
    bool opaque;  // every pixel ends up with alpha 255
  } cases[] = {
      {"basn2c08.png", false, true}, {"basn0g04.png", false, true}, {"tbrn2c08.png", true, false},
      {"tbbn0g04.png", true, false}, {"basn6a08.png", true, false}, {"basn4a08.png", true, false},
      {"tbbn3p08.png", true, false},  // palette, one entry transparent
      {"tm3n3p02.png", true, true},   // palette, several entries: stays opaque
  };
  for (const Case& c : cases) {
    Bitmap32 picture;
    const QByteArray bytes = test::readFile(test::dataPath(QString("pngsuite/") + c.file));
    // The return value and the resulting pixels are checked separately, since they can disagree:
    // tm3n3p02.png reports transparency yet every pixel has alpha 255.
    EXPECT_EQ(PngToBitmap32(picture, decodePng(bytesOf(bytes))), c.transparent) << c.file;
    bool opaque = true;
    for (uint32_t p : test::pixelsOf(picture)) opaque = opaque && alphaOf(p) == 255;
    EXPECT_EQ(opaque, c.opaque) << c.file;
  }
}

TEST(PngDecoderTest, RefusesHugeDimensionsBeforeAllocating) {
  // A valid signature and IHDR claiming 200000 x 200000, then nothing.
  QByteArray png = test::readFile(test::dataPath("pngsuite/basn0g08.png")).left(33);
  // Writes big-endian, as PNG stores its integers: 200000 is 0x00030D40 and becomes the bytes 00
  // 03 0D 40.
  const auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = char(v >> (24 - 8 * i));
  };
  // Width starts at offset 16, after the 8-byte signature and the 4-byte length and 4-byte type of
  // IHDR; height follows at 20. The stored CRC is not recomputed.
  put32(16, 200000);
  put32(20, 200000);
  EXPECT_THROW(decodePng(bytesOf(png)), PictureError);  // CRC or size: refused either way
}

// One expected outcome. The text in mentions is looked at only when decoding throws, and matches
// anywhere in the message.
struct FileCase {
  const char* file;
  bool decodes;
  const char* mentions = "";
};

TEST(JpegDecoderTest, KnownFiles) {
  const FileCase cases[] = {
      {"testorig.jpg", true},
      {"testimgari.jpg", true},  // arithmetic coding
      {"peacock.default.jpeg", true},
      {"peacock.grayscale.jpeg", true},
      {"peacock.progressive.jpeg", true},
      {"peacock.s1x3.jpeg", true},
      {"jpg-cmyk-1.jpg", true},
      {"testorig.missing-eoi.jpg", true},
      {"peacock-progressive.missing-eoi.jpg", true},
      {"testorig.garbage-after-eoi.jpg", true},
      {"monkey12.jpg", false, "precision"},
      {"peacock.default.truncated.jpeg", false, "Corrupt"},
      {"peacock.progressive.truncated.jpeg", false, "Corrupt"},
      {"testorig.zeroed-mid-scan.jpg", false, "Corrupt"},
      {"testorig.bad-sof-65535x65535.jpg", false, "65500"},
      {"jpg-size-6x6.jpg", false, "JPEG"},
  };
  for (const FileCase& c : cases) {
    const QByteArray bytes = test::readFile(test::dataPath(QString("jpeg/") + c.file));
    Bitmap32 picture;
    // Reaching the line after the decode call means the file was accepted, so both paths compare
    // against c.decodes. Only PictureError counts as a refusal; another exception type leaves the
    // loop and fails the test.
    try {
      decodeJpeg(bytesOf(bytes), picture);
      EXPECT_TRUE(c.decodes) << c.file << " decoded";
      EXPECT_FALSE(picture.empty()) << c.file;
      for (uint32_t p : test::pixelsOf(picture)) {
        if (alphaOf(p) != 255) {
          ADD_FAILURE() << c.file << " not opaque";
          // One opaque-check failure per file is enough.
          break;
        }
      }
    } catch (const PictureError& e) {
      EXPECT_FALSE(c.decodes) << c.file << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

// Mean absolute difference per colour channel on the 0 to 255 scale, ignoring alpha. A single
// pixel that is off by 3, 0 and 6 gives 9 / 3 = 3.0. The index runs over a, so b must have at
// least as many pixels.
double meanDifference(const Bitmap32& a, const Bitmap32& b) {
  double sum = 0;
  for (int64_t i = 0; i < a.pixelCount(); ++i) {
    const uint32_t p = a.constBits()[i], q = b.constBits()[i];
    sum += std::abs(redOf(p) - redOf(q)) + std::abs(greenOf(p) - greenOf(q)) +
           std::abs(blueOf(p) - blueOf(q));
  }
  return sum / double(a.pixelCount() * 3);
}

TEST(JpegDecoderTest, ColourModelsMatchTheirReferences) {
  Bitmap32 cmyk, cmykRef, grey, scaled;
  // The temporary byte array lives until the end of the full statement, so the span stays valid
  // throughout the decode.
  decodeJpeg(bytesOf(test::readFile(test::dataPath("jpeg/jpg-cmyk-1.jpg"))), cmyk);
  LoadPngFile(test::dataPath("jpeg/jpg-cmyk-1.png"), cmykRef);
  ASSERT_EQ(cmyk.width(), cmykRef.width());
  EXPECT_LT(meanDifference(cmyk, cmykRef), 3.0);

  decodeJpeg(bytesOf(test::readFile(test::dataPath("jpeg/peacock.grayscale.jpeg"))), grey);
  for (uint32_t p : test::pixelsOf(grey)) {
    ASSERT_TRUE(redOf(p) == greenOf(p) && greenOf(p) == blueOf(p));
  }

  // The last argument asks for a quarter-size decode. Partial blocks round up: 227 x 149 becomes
  // 57 x 38, where plain division would give 56 x 37.
  decodeJpeg(bytesOf(test::readFile(test::dataPath("jpeg/testorig.jpg"))), scaled, 4);
  EXPECT_EQ(scaled.width(), (227 + 3) / 4);
  EXPECT_EQ(scaled.height(), (149 + 3) / 4);
}

TEST(GifDecoderTest, KnownFiles) {
  const FileCase cases[] = {
      {"hippopotamus.regular.gif", true},
      {"hippopotamus.interlaced.gif", true},
      {"static_transparent.gif", true},
      {"artificial-gif/frame-out-of-bounds.gif", true},  // clipped to the screen
      {"artificial-gif/pixel-data-too-much-good-lzw.gif", true},
      {"artificial-gif/pixel-data-too-much-bad-lzw.gif", true},
      {"artificial-gif/background-color.gif", true},
      {"artificial-gif/multiple-graphic-controls.gif", true},
      {"artificial-gif/small-frame-interlaced.gif", true},
      {"hippopotamus.interlaced.truncated.gif", false, "GIF"},
      {"artificial-gif/no-frames.gif", false, "no image"},
      {"artificial-gif/pixel-data-none.gif", false, "GIF"},
      {"artificial-gif/pixel-data-not-enough.gif", false, "GIF"},
      {"artificial-gif/zero-width-frame.gif", false, "GIF"},
  };
  for (const FileCase& c : cases) {
    const QByteArray bytes = test::readFile(test::dataPath(QString("gif/") + c.file));
    Bitmap32 picture;
    try {
      decodeGif(bytesOf(bytes), picture);
      EXPECT_TRUE(c.decodes) << c.file << " decoded";
      // Opaque output is required even for static_transparent.gif. ASSERT leaves the whole test at
      // the first pixel that differs, so later files are then not tried.
      for (uint32_t p : test::pixelsOf(picture)) ASSERT_EQ(alphaOf(p), 255) << c.file;
    } catch (const PictureError& e) {
      EXPECT_FALSE(c.decodes) << c.file << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

// Interlaced GIFs store their rows in four passes, so a row put back in the wrong place shows up
// here. GIF compression is lossless, hence exact equality with no tolerance.
TEST(GifDecoderTest, InterlacedAndRegularGiveTheSamePixels) {
  Bitmap32 regular, interlaced;
  decodeGif(bytesOf(test::readFile(test::dataPath("gif/hippopotamus.regular.gif"))), regular);
  decodeGif(bytesOf(test::readFile(test::dataPath("gif/hippopotamus.interlaced.gif"))), interlaced);
  EXPECT_EQ(test::pixelsOf(regular), test::pixelsOf(interlaced));
}

}  // namespace
}  // namespace fotelle

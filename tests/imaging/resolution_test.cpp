#include "imaging/picture_file.h"

#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>

namespace fotelle {
namespace {

uint32_t bigEndian16(const QByteArray& b, qsizetype at) {
  return uint32_t(uint8_t(b[at])) << 8 | uint8_t(b[at + 1]);
}

uint32_t bigEndian32(const QByteArray& b, qsizetype at) {
  return bigEndian16(b, at) << 16 | bigEndian16(b, at + 2);
}

uint32_t littleEndian32(const QByteArray& b, qsizetype at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(b[at + i]);
  return v;
}

// What a file says about its resolution: horizontal and vertical density and
// the unit in the file's own terms. Empty when the file says nothing.
struct Density {
  uint32_t x, y, unit;
  bool operator==(const Density&) const = default;
};

std::optional<Density> jfifDensity(const QByteArray& file) {
  // SOI, then the APP0 segment: FF E0, length, "JFIF\0", version (2 bytes),
  // unit, X density, Y density (both 16-bit big-endian).
  if (file.size() < 20 || !file.mid(6, 5).startsWith("JFIF") || uint8_t(file[3]) != 0xE0) {
    return std::nullopt;
  }
  return Density{bigEndian16(file, 14), bigEndian16(file, 16), uint8_t(file[13])};
}

std::optional<Density> pngDensity(const QByteArray& file) {
  // Chunks follow the 8-byte signature: length, type, data, CRC.
  for (qsizetype at = 8; at + 8 <= file.size();) {
    const uint32_t length = bigEndian32(file, at);
    if (file.mid(at + 4, 4) == "pHYs" && length == 9 && at + 17 <= file.size()) {
      return Density{bigEndian32(file, at + 8), bigEndian32(file, at + 12), uint8_t(file[at + 16])};
    }
    at += 12 + qsizetype(length);
  }
  return std::nullopt;
}

std::optional<Density> bmpDensity(const QByteArray& file) {
  // Pixels per metre, horizontal then vertical, in the info header.
  const uint32_t x = littleEndian32(file, 38);
  const uint32_t y = littleEndian32(file, 42);
  if (x == 0 && y == 0) return std::nullopt;
  return Density{x, y, 0};
}

TEST(ResolutionTest, WrittenFilesStateTheirResolution) {
  struct Case {
    const char* file;
    int dotsPerInch;  // -1: the writers' default
    std::optional<Density> (*read)(const QByteArray&);
    std::optional<Density> expected;
  };
  const Case cases[] = {
      {"page.jpg", -1, jfifDensity, Density{300, 300, 1}},     // unit 1: dots per inch
      {"page.png", -1, pngDensity, Density{11811, 11811, 1}},  // unit 1: metre
      {"page.bmp", -1, bmpDensity, Density{11811, 11811, 0}},
      {"dpi72.jpg", 72, jfifDensity, Density{72, 72, 1}},
      {"dpi72.png", 72, pngDensity, Density{2835, 2835, 1}},
      {"dpi72.bmp", 72, bmpDensity, Density{2835, 2835, 0}},
      // No resolution: libjpeg's plain 1:1 aspect ratio, no pHYs chunk, zero fields.
      {"none.jpg", 0, jfifDensity, Density{1, 1, 0}},
      {"none.png", 0, pngDensity, std::nullopt},
      {"none.bmp", 0, bmpDensity, std::nullopt},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const Bitmap32 picture = test::noisePicture(9, 5, 2, true);
  for (const Case& c : cases) {
    const QString path = dir.filePath(c.file);
    if (c.dotsPerInch < 0) {
      ASSERT_TRUE(SavePictureFile(path, picture)) << c.file;
    } else {
      ASSERT_TRUE(SavePictureFile(path, picture, c.dotsPerInch)) << c.file;
    }
    const std::optional<Density> got = c.read(test::readFile(path));
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.file;
    if (got) {
      EXPECT_EQ(got->x, c.expected->x) << c.file;
      EXPECT_EQ(got->y, c.expected->y) << c.file;
      EXPECT_EQ(got->unit, c.expected->unit) << c.file;
    }
  }
}

TEST(ResolutionTest, EachWriterTakesTheResolution) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const Bitmap32 picture(4, 3, 0xFF204060u);
  SaveJpegFile(dir.filePath("a.jpg"), picture);
  SavePngFile(dir.filePath("a.png"), picture);
  SaveBmpFile(dir.filePath("a.bmp"), picture, 150);
  EXPECT_EQ(jfifDensity(test::readFile(dir.filePath("a.jpg"))), (Density{300, 300, 1}));
  EXPECT_EQ(pngDensity(test::readFile(dir.filePath("a.png"))), (Density{11811, 11811, 1}));
  EXPECT_EQ(bmpDensity(test::readFile(dir.filePath("a.bmp"))), (Density{5906, 5906, 0}));
  // GIF has no such field; the parameter is accepted and the file still reads.
  SaveGifFile(dir.filePath("a.gif"), picture, 300);
  Bitmap32 back;
  LoadGifFile(dir.filePath("a.gif"), back);
  EXPECT_EQ(back.width(), 4);
}

}  // namespace
}  // namespace fotelle

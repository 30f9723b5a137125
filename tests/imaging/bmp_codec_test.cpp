/*
 * Tests encodeBmp and decodeBmp against bytes that are laid out or checked by hand, as well as
 * against each other. For a hand-made file a test changes a few fields of a BmpParts, bmpFile
 * turns it into bytes, and decodeBmp reads them into a Bitmap32 that is compared with expected
 * ARGB words. Bad input has to end in a PictureError, in the table of broken files with a given
 * piece of text in its message. The last tests run the files of a BMP suite, whose wanted outcome
 * per file comes from a table. The tests share no changing state, so their order does not matter.
 */
#include "imaging/bmp_codec.h"

#include "imaging/picture_error.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fotelle {
namespace {

using test::noisePicture;
using test::pictureOf;
using test::pixelsOf;

// Full alpha with no colour. Or-ing it onto a 0xRRGGBB palette value gives the opaque pixel the
// decoder should return: 0x102030 becomes 0xFF102030.
constexpr uint32_t kBlack = 0xFF000000u;

// Palette colours (0xRRGGBB) for the hand-made files and the pixels they become.
constexpr uint32_t kPal[] = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
constexpr uint32_t kP0 = kBlack | kPal[0];
constexpr uint32_t kP1 = kBlack | kPal[1];
constexpr uint32_t kP2 = kBlack | kPal[2];
constexpr uint32_t kP3 = kBlack | kPal[3];

// Little-endian bytes for hand-made files.
class Bytes {
 public:
  // Returns the object itself, as the other writers do, so that a header can be written as one
  // chain in file order.
  Bytes& u8(std::initializer_list<uint8_t> values) {
    bytes_.insert(bytes_.end(), values);
    return *this;
  }
  // Keeps the low 16 bits, low byte first: 0x4210 is stored as 0x10, 0x42.
  Bytes& u16(uint32_t v) { return u8({uint8_t(v), uint8_t(v >> 8)}); }
  Bytes& u32(uint32_t v) {
    return u8({uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
  }
  Bytes& append(const std::vector<uint8_t>& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    return *this;
  }
  size_t size() const { return bytes_.size(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Lets a test give 32-bit pixels as whole words: 0x1122337F becomes the bytes 7F 33 22 11.
std::vector<uint8_t> words(std::initializer_list<uint32_t> values) {
  Bytes b;
  for (uint32_t v : values) b.u32(v);
  return b.bytes();
}

// A hand-made bitmap with a 40-byte (or OS/2 64-byte), V4 or V5 header.
struct BmpParts {
  int32_t width = 2;
  // A negative value means that the first stored row is the top one. bmpFile writes it as its
  // two's complement bits.
  int32_t height = 2;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t headerSize = 40;
  uint16_t planes = 1;
  std::vector<uint32_t> masks;    // after a 40-byte header, inside the larger ones
  std::vector<uint32_t> palette;  // 0xRRGGBB
  // Enough for the default picture: a row of 2 pixels takes 6 bytes, padded to 8, and there are 2
  // rows. Because the defaults form a valid file, a case that breaks one field fails for that
  // field and nothing else.
  std::vector<uint8_t> pixels = std::vector<uint8_t>(16, 0x80);
  // Set it to claim a palette length that differs from the entries really written.
  std::optional<uint32_t> colorsUsed;  // default: the palette's length
  std::optional<uint32_t> offset;      // default: right after the palette
};

// Builds the info part first, because the file header in front of it needs its final length for
// the file size and the pixel offset. Fields are written as given, without any check, which is
// what lets the tests make broken files.
std::vector<uint8_t> bmpFile(const BmpParts& p) {
  Bytes info;
  info.u32(p.headerSize).u32(uint32_t(p.width)).u32(uint32_t(p.height)).u16(p.planes).u16(p.bits);
  info.u32(p.compression).u32(uint32_t(p.pixels.size())).u32(2835).u32(2835);
  info.u32(p.colorsUsed.value_or(uint32_t(p.palette.size()))).u32(0);
  // After a 40-byte header the masks are extra words, as many as the test gives: three masks push
  // the palette to byte 14 + 40 + 12 = 66. The larger headers have four fixed mask fields instead.
  if (p.headerSize == 40) {
    for (uint32_t m : p.masks) info.u32(m);
  } else {
    // A mask that is not given is written as 0, so three masks leave the alpha mask empty. Without
    // the padding words the fields behind the masks would shift.
    for (size_t i = 0; i < 4; ++i) info.u32(i < p.masks.size() ? p.masks[i] : 0);
    info.u32(0x73524742);
    while (info.size() < p.headerSize) info.u8({0});
  }
  // Palette entries are stored blue, green, red and a zero byte, so 0x102030 becomes 30 20 10 00.
  for (uint32_t c : p.palette) info.u8({uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0});
  // At this point info holds the header, masks and palette. With a 40-byte header and two colours
  // the pixels start at 14 + 40 + 8 = 62.
  const uint32_t offset = p.offset.value_or(uint32_t(14 + info.size()));
  Bytes file;
  // The size field gives the real length even when a test overrides the pixel offset, so such a
  // file is wrong in one place only.
  file.u8({'B', 'M'}).u32(uint32_t(14 + info.size() + p.pixels.size())).u32(0).u32(offset);
  return file.append(info.bytes()).append(p.pixels).bytes();
}

// An OS/2 1.x bitmap: 12-byte header, 16-bit sides, 3-byte palette entries.
std::vector<uint8_t> coreFile(uint16_t width, uint16_t height, uint16_t bits,
                              std::initializer_list<uint32_t> palette,
                              const std::vector<uint8_t>& pixels) {
  Bytes info;
  info.u32(12).u16(width).u16(height).u16(1).u16(bits);
  // No fourth byte here: two colours take 6 bytes, and the pixels start at 14 + 12 + 6 = 32. A
  // reader that steps by four would take wrong colours from the second entry on.
  for (uint32_t c : palette) info.u8({uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
  const uint32_t offset = uint32_t(14 + info.size());
  Bytes file;
  file.u8({'B', 'M'}).u32(uint32_t(offset + pixels.size())).u32(0).u32(offset);
  return file.append(info.bytes()).append(pixels).bytes();
}

// Starts from the valid defaults and applies the change before any byte is written, so that
// lengths and offsets which depend on the changed fields come out right.
std::vector<uint8_t> fileWith(const std::function<void(BmpParts&)>& change) {
  BmpParts parts;
  change(parts);
  return bmpFile(parts);
}

// A PictureError passes through to the caller; the suite check relies on that to tell a rejected
// file from a decoded one.
Bitmap32 decode(std::span<const uint8_t> bytes) {
  Bitmap32 picture;
  decodeBmp(bytes, picture);
  return picture;
}

Bitmap32 decode(const QByteArray& bytes) {
  return decode(
      std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

uint32_t wordAt(const QByteArray& file, int at) {
  // The cast to uint8_t comes first because char may be signed: 0x99 would otherwise widen to
  // 0xFFFFFF99 and spoil the upper bytes of the word.
  const auto b = [&](int i) { return uint32_t(uint8_t(file[at + i])); };
  return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

TEST(BmpCodecTest, WrittenPicturesReadBackExactly) {
  Bitmap32 everyAlpha = noisePicture(256, 3, 7);
  for (int x = 0; x < 256; ++x) {
    // Row 1 gets alpha x in column x, so all 256 values occur once; the noise colours stay as they
    // are.
    everyAlpha.setPixel(x, 1, (everyAlpha.pixel(x, 1) & 0x00FFFFFFu) | uint32_t(x) << 24);
  }
  // Invisible pixels keep their colour, and a wholly transparent picture stays transparent.
  Bitmap32 invisible = noisePicture(5, 4, 3);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) invisible.setPixel(x, y, invisible.pixel(x, y) & 0x00FFFFFFu);
  }
  const struct {
    const char* name;
    Bitmap32 picture;
  } cases[] = {
      {"1x1", noisePicture(1, 1, 1)},          {"odd width 3x2", noisePicture(3, 2, 2)},
      {"7x5", noisePicture(7, 5, 4)},          {"one tall column", noisePicture(1, 9, 5)},
      {"wide 127x2", noisePicture(127, 2, 6)}, {"every alpha value", everyAlpha},
      {"fully transparent", invisible},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The sizes are asserted first, since equal pixel lists alone would not tell a 3x2 picture
    // from a 2x3 one.
    const Bitmap32 back = decode(encodeBmp(c.picture));
    ASSERT_EQ(back.width(), c.picture.width());
    ASSERT_EQ(back.height(), c.picture.height());
    EXPECT_EQ(pixelsOf(back), pixelsOf(c.picture));
  }
}

TEST(BmpCodecTest, WritesBottomUpV4BitFieldsWithAlphaMask) {
  // All sixteen bytes differ, so a swapped channel, column or row shows up in the words checked
  // below.
  const Bitmap32 picture = pictureOf({{0x11223344, 0x55667788}, {0x99AABBCC, 0x00DDEEFF}});
  const QByteArray file = encodeBmp(picture);
  // File header, V4 header and 2 x 2 pixels of 4 bytes. The ASSERT also guards the fixed positions
  // read below against running past the end.
  ASSERT_EQ(file.size(), 14 + 108 + 16);
  EXPECT_EQ(file.left(2), QByteArray("BM"));
  EXPECT_EQ(wordAt(file, 2), 138u);               // file size
  EXPECT_EQ(wordAt(file, 10), 122u);              // pixel offset
  EXPECT_EQ(wordAt(file, 14), 108u);              // V4 header
  EXPECT_EQ(wordAt(file, 18), 2u);                // width
  EXPECT_EQ(wordAt(file, 22), 2u);                // positive height: bottom-up
  // Two 16-bit fields read as one word: the planes in the low half, the bit depth in the high
  // half.
  EXPECT_EQ(wordAt(file, 26), 1u | (32u << 16));  // one plane, 32 bits
  EXPECT_EQ(wordAt(file, 30), 3u);                // BI_BITFIELDS
  EXPECT_EQ(wordAt(file, 34), 16u);               // image size
  // The unit is pixels per metre: 300 / 0.0254 = 11811.02.
  EXPECT_EQ(wordAt(file, 38), 11811u);            // 300 pixels per inch
  EXPECT_EQ(wordAt(file, 42), 11811u);
  EXPECT_EQ(wordAt(file, 54), 0x00FF0000u);
  EXPECT_EQ(wordAt(file, 58), 0x0000FF00u);
  EXPECT_EQ(wordAt(file, 62), 0x000000FFu);
  EXPECT_EQ(wordAt(file, 66), 0xFF000000u);
  EXPECT_EQ(wordAt(file, 70), 0x73524742u);   // 'sRGB'
  EXPECT_EQ(wordAt(file, 122), 0x99AABBCCu);  // the bottom row comes first
  EXPECT_EQ(wordAt(file, 126), 0x00DDEEFFu);
  // The top row follows after 2 x 4 bytes: 122 + 8 = 130.
  EXPECT_EQ(wordAt(file, 130), 0x11223344u);
}

TEST(BmpCodecTest, RefusesToWriteAnEmptyPicture) {
  EXPECT_THROW(encodeBmp(Bitmap32()), PictureError);
}

TEST(BmpCodecTest, DecodesHandMadeFiles) {
  const std::vector<uint32_t> pal(std::begin(kPal), std::end(kPal));
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    Bitmap32 expected;
  } cases[] = {
      {"1 bit, rows stored bottom-up", fileWith([&](BmpParts& p) {
         p.width = 3;
         p.bits = 1;
         p.palette = {kPal[0], kPal[1]};
         // The highest bit is the leftmost pixel. 0xA0 starts with the bits 101 and is the bottom
         // row, 0x40 starts with 010 and is the top row. Each row fills four bytes.
         p.pixels = {0xA0, 0, 0, 0, 0x40, 0, 0, 0};
       }),
       pictureOf({{kP0, kP1, kP0}, {kP1, kP0, kP1}})},
      {"2 bits", fileWith([&](BmpParts& p) {
         p.width = 4;
         p.height = 1;
         p.bits = 2;
         p.palette = pal;
         // 0x1B is 00 01 10 11 in bits, so the four pixels use the indices 0, 1, 2 and 3 from the
         // left.
         p.pixels = {0x1B, 0, 0, 0};
       }),
       pictureOf({{kP0, kP1, kP2, kP3}})},
      {"4 bits, indices past a short palette are black", fileWith([&](BmpParts& p) {
         p.width = 3;
         p.height = 1;
         p.bits = 4;
         p.palette = {kPal[0], kPal[1]};
         // The high nibble comes first: 0x01 gives the indices 0 and 1, and 0x50 gives index 5,
         // which a palette of two does not have.
         p.pixels = {0x01, 0x50, 0, 0};
       }),
       pictureOf({{kP0, kP1, kBlack}})},
      {"8 bits, an index past the palette is black", fileWith([&](BmpParts& p) {
         p.height = 1;
         p.bits = 8;
         p.palette = {kPal[0], kPal[1], kPal[2]};
         p.pixels = {2, 200, 0, 0};
       }),
       pictureOf({{kP2, kBlack}})},
      {"8 bits, rows stored top-down", fileWith([&](BmpParts& p) {
         p.width = 1;
         p.height = -2;
         p.bits = 8;
         p.palette = {kPal[0], kPal[1]};
         // The same layout as a bottom-up file, but with height -2 the first four bytes are the
         // top row.
         p.pixels = {0, 0, 0, 0, 1, 0, 0, 0};
       }),
       pictureOf({{kP0}, {kP1}})},
      {"24 bits, rows padded to four bytes", fileWith([&](BmpParts& p) {
         p.width = 1;
         // Three bytes in the order blue, green, red, then one byte of padding. The padding is
         // 0xEE rather than 0 so that it would be noticed if it leaked into a pixel.
         p.pixels = {0x01, 0x02, 0x03, 0xEE, 0x10, 0x20, 0x30, 0xEE};
       }),
       pictureOf({{0xFF302010}, {0xFF030201}})},
      {"24 bits, the last row's padding left out", fileWith([&](BmpParts& p) {
         p.width = 1;
         // Seven bytes are enough: a full first row of 4 and the 3 bytes of the last pixel.
         p.pixels = {0x01, 0x02, 0x03, 0xEE, 0x10, 0x20, 0x30};
       }),
       pictureOf({{0xFF302010}, {0xFF030201}})},
      {"16 bits, default 5-5-5 scaled to full range, top bit unused", fileWith([&](BmpParts& p) {
         p.width = 3;
         p.height = 1;
         p.bits = 16;
         // The words are 0x7FFF, 0x4210 and 0x8001. In 0x4210 each channel is 16, and 16 * 255 /
         // 31 = 131.6 gives 132 or 0x84. In 0x8001 the top bit is ignored and blue 1 becomes 8.
         p.pixels = {0xFF, 0x7F, 0x10, 0x42, 0x01, 0x80, 0, 0};
       }),
       pictureOf({{0xFFFFFFFF, 0xFF848484, 0xFF000008}})},
      {"16 bits, 5-6-5 bit fields", fileWith([&](BmpParts& p) {
         p.width = 3;
         p.height = 1;
         p.bits = 16;
         p.compression = 3;
         p.masks = {0xF800, 0x07E0, 0x001F};
         // The third word, 0x0020, is green 1 of 63: 255 / 63 = 4.05 gives 4. Treated as five bits
         // it would become 8.
         p.pixels = {0xFF, 0xFF, 0xE0, 0x07, 0x20, 0x00, 0, 0};
       }),
       pictureOf({{0xFFFFFFFF, 0xFF00FF00, 0xFF000400}})},
      {"16 bits, V4 header with a 4-bit alpha mask", fileWith([&](BmpParts& p) {
         p.width = 1;
         p.height = 1;
         p.bits = 16;
         p.compression = 3;
         p.headerSize = 108;
         p.masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
         // The word is 0x8F0A: alpha 8, red 15, green 0, blue 10. Scaling by 255 / 15 = 17 turns 8
         // into 0x88 and 10 into 0xAA.
         p.pixels = {0x0A, 0x8F, 0, 0};
       }),
       pictureOf({{0x88FF00AA}})},
      {"32 bits plain: the fourth byte is alpha", fileWith([&](BmpParts& p) {
         p.height = 1;
         p.bits = 32;
         // The second pixel has a fourth byte of 0 and still stays transparent, because the first
         // one shows that the byte is in use.
         p.pixels = {1, 2, 3, 0x80, 4, 5, 6, 0};
       }),
       pictureOf({{0x80030201, 0x00060504}})},
      {"32 bits plain: a fourth byte that is 0 everywhere means opaque", fileWith([&](BmpParts& p) {
         p.height = 1;
         p.bits = 32;
         p.pixels = {1, 2, 3, 0, 4, 5, 6, 0};
       }),
       pictureOf({{0xFF030201, 0xFF060504}})},
      {"32-bit bit fields in an unusual order, no alpha mask: opaque", fileWith([&](BmpParts& p) {
         p.width = 1;
         p.height = 1;
         p.bits = 32;
         p.compression = 3;
         p.masks = {0xFF000000, 0x00FF0000, 0x0000FF00};
         // The masks take the upper three bytes in the order red, green, blue. The low byte 0x7F
         // belongs to no mask and must not end up as alpha.
         p.pixels = words({0x1122337F});
       }),
       pictureOf({{0xFF112233}})},
      {"32-bit V5 alpha mask gives alpha, also where it is 0", fileWith([&](BmpParts& p) {
         p.height = 1;
         p.bits = 32;
         p.compression = 3;
         p.headerSize = 124;
         p.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
         // The first pixel keeps alpha 0, since here a mask declares the alpha.
         p.pixels = words({0x00123456, 0x80123456});
       }),
       pictureOf({{0x00123456, 0x80123456}})},
      {"32-bit alpha bit fields after a 40-byte header", fileWith([&](BmpParts& p) {
         p.width = 1;
         p.height = 1;
         p.bits = 32;
         p.compression = 6;
         // Four masks follow the header, in the order red, green, blue, alpha. Alpha sits between
         // red and green, so 0x11442233 is red 0x11, alpha 0x44, green 0x22 and blue 0x33.
         p.masks = {0xFF000000, 0x0000FF00, 0x000000FF, 0x00FF0000};
         p.pixels = words({0x11442233});
       }),
       pictureOf({{0x44112233}})},
      {"32 bits, wide channels scaled to 8 bits with rounding", fileWith([&](BmpParts& p) {
         p.width = 1;
         p.height = 1;
         p.bits = 32;
         p.compression = 3;
         p.masks = {0xFFE00000, 0x001FFC00, 0x000003FF};
         // 1690/2047 of red is 210.53; 3/1023 of blue is 0.75.
         p.pixels = words({1690u << 21 | 2047u << 10 | 3u});
       }),
       pictureOf({{0xFFD3FF01}})},
      {"OS/2 1.x header with 3-byte palette entries",
       coreFile(2, 1, 8, {kPal[0], kPal[1]}, {1, 0, 0, 0}), pictureOf({{kP1, kP0}})},
      {"RLE8: holes left by a delta and early ends of line and picture are black",
       fileWith([&](BmpParts& p) {
         p.width = 4;
         p.height = 3;
         p.bits = 8;
         p.compression = 1;
         p.palette = {kPal[0], kPal[1], kPal[2]};
         // Drawing starts at the bottom left. After the first run the position is column 2; the
         // delta moves it to column 3 of the middle row, and the end of line moves it to the start
         // of the top row. Pixels skipped on the way become black, not palette colour 0.
         p.pixels = {2, 1,              // two of colour 1
                     0, 2, 1, 1,        // move right 1, up 1
                     1, 2,              // one of colour 2
                     0, 0,              // end of line
                     0, 3, 0, 1, 2, 0,  // three literal pixels, padded
                     0, 1};             // end of picture
       }),
       pictureOf(
           {{kP0, kP1, kP2, kBlack}, {kBlack, kBlack, kBlack, kP2}, {kP1, kP1, kBlack, kBlack}})},
      {"RLE8 ending after the last row's end of line, without the end code",
       fileWith([&](BmpParts& p) {
         p.height = 1;
         p.bits = 8;
         p.compression = 1;
         p.palette = {kPal[0], kPal[1]};
         // Accepted because the end of line finishes the last row. The same kind of stream with a
         // row still missing is rejected below.
         p.pixels = {2, 1, 0, 0};
       }),
       pictureOf({{kP1, kP1}})},
      {"RLE4: a run alternates its two indices; odd literal runs", fileWith([&](BmpParts& p) {
         p.width = 8;
         p.height = 1;
         p.bits = 4;
         p.compression = 2;
         p.palette = pal;
         // The run of 5 with 0x12 gives 1, 2, 1, 2, 1. The literal run of 3 takes the nibbles 3,
         // 0, 1 from two bytes and drops the last nibble; two bytes are already an even count, so
         // no padding follows.
         p.pixels = {5, 0x12, 0, 3, 0x30, 0x10, 0, 1};
       }),
       pictureOf({{kP1, kP2, kP1, kP2, kP1, kP3, kP0, kP1}})},
      {"RLE24 in an OS/2 2.x header", fileWith([&](BmpParts& p) {
         p.width = 5;
         p.height = 1;
         p.headerSize = 64;
         // With the 64-byte header, compression 4 is RLE24. With the 40-byte header the same
         // number stands for JPEG and is refused, as tested below.
         p.compression = 4;
         // Two equal pixels, then three literal pixels. Their 9 bytes are followed by one padding
         // byte to reach an even count, before the end code 0, 1.
         p.pixels = {2, 0x10, 0x20, 0x30, 0, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 1};
       }),
       pictureOf({{0xFF302010, 0xFF302010, 0xFF030201, 0xFF060504, 0xFF090807}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap32 picture;
    ASSERT_NO_THROW(decodeBmp(c.file, picture));
    ASSERT_EQ(picture.width(), c.expected.width());
    ASSERT_EQ(picture.height(), c.expected.height());
    EXPECT_EQ(pixelsOf(picture), pixelsOf(c.expected));
  }
}

TEST(BmpCodecTest, RejectsBrokenAndUnsupportedFiles) {
  // The picture is 2 wide, so a run or literal of 3 leaves the row, and the stream {2, 0} fills
  // one row of two and then stops. The palette has a single colour, and the streams use index 0
  // only.
  const auto rle8 = [](int32_t height, std::vector<uint8_t> stream) {
    return fileWith([&](BmpParts& p) {
      p.height = height;
      p.bits = 8;
      p.compression = 1;
      p.palette = {kPal[0]};
      p.pixels = stream;
    });
  };
  const auto bitFields = [](uint16_t bits, std::vector<uint32_t> masks) {
    return fileWith([&](BmpParts& p) {
      p.bits = bits;
      p.compression = 3;
      p.masks = masks;
    });
  };
  // 30 bytes hold the file header and 16 of the 40 info bytes, so the header size can be read but
  // not the whole header.
  std::vector<uint8_t> headerOnly = bmpFile(BmpParts());
  headerOnly.resize(30);
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    const char* message;
  } cases[] = {
      {"no data", {}, "The file is not a BMP file."},
      {"another format", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, "The file is not a BMP file."},
      {"OS/2 bitmap array", {'B', 'A', 0, 0}, "bitmap arrays"},
      {"header cut short", headerOnly, "The BMP file is truncated."},
      {"pixel data cut short", fileWith([](BmpParts& p) { p.pixels.resize(10); }),
       "The BMP file is truncated."},
      {"last row one byte short", fileWith([](BmpParts& p) {
         p.width = 1;
         // One byte less than the shortest accepted data for this size, which is 4 + 3 = 7 bytes.
         p.pixels.resize(6);
       }),
       "The BMP file is truncated."},
      {"pixel offset past the end", fileWith([](BmpParts& p) { p.offset = 5000; }),
       "pixel data offset"},
      {"pixel offset inside the header", fileWith([](BmpParts& p) { p.offset = 20; }),
       "pixel data offset"},
      {"huge claimed size", fileWith([](BmpParts& p) {
         p.width = 100000;
         p.height = 100000;
       }),
       "too large"},
      // Within the size limit, but the data is missing: refused before taking 1 GiB.
      {"large claimed size without the data", fileWith([](BmpParts& p) {
         p.width = 16000;
         p.height = 16000;
       }),
       "The BMP file is truncated."},
      {"two planes", fileWith([](BmpParts& p) { p.planes = 2; }), "colour planes"},
      {"zero width", fileWith([](BmpParts& p) { p.width = 0; }), "width 0"},
      {"negative width", fileWith([](BmpParts& p) { p.width = -2; }), "width -2"},
      {"zero height", fileWith([](BmpParts& p) { p.height = 0; }), "height 0"},
      {"header size 66", fileWith([](BmpParts& p) { p.headerSize = 66; }), "header size 66"},
      {"3 bits per pixel", fileWith([](BmpParts& p) { p.bits = 3; }), "bit depth 3"},
      {"64 bits per pixel", fileWith([](BmpParts& p) { p.bits = 64; }), "bit depth 64"},
      {"palette larger than the file", fileWith([](BmpParts& p) {
         p.bits = 8;
         // The claimed count must be checked against the file before it is used as a size to read
         // or reserve.
         p.colorsUsed = 0x12345678;
       }),
       "palette is larger than the file"},
      {"JPEG inside", fileWith([](BmpParts& p) { p.compression = 4; }),
       "Unsupported BMP compression 4 (JPEG)."},
      {"PNG inside", fileWith([](BmpParts& p) { p.compression = 5; }),
       "Unsupported BMP compression 5 (PNG)."},
      {"unknown compression", fileWith([](BmpParts& p) { p.compression = 9; }),
       "Unsupported BMP compression 9."},
      {"OS/2 Huffman", fileWith([](BmpParts& p) {
         // The header size decides here as well: compression 3 means bit fields in the cases made
         // by bitFields.
         p.headerSize = 64;
         p.bits = 1;
         p.compression = 3;
       }),
       "(OS/2 Huffman)"},
      {"RLE8 with 24 bits", fileWith([](BmpParts& p) { p.compression = 1; }), "bit depth 24"},
      {"bit fields with 24 bits", bitFields(24, {0xFF0000, 0xFF00, 0xFF}), "bit depth 24"},
      {"overlapping masks", bitFields(32, {0xFF0000, 0xFFFF, 0xFF}), "colour masks"},
      {"mask with a gap", bitFields(32, {0xFF0000, 0xFF00, 0x0F0F}), "colour masks"},
      {"no blue mask", bitFields(16, {0xF800, 0x07E0, 0}), "colour masks"},
      {"mask wider than the pixel", bitFields(16, {0x1F0000, 0x07E0, 0x1F}), "colour masks"},
      {"RLE stored top-down", rle8(-2, {0, 1}), "top-down"},
      {"RLE run past the end of a row", rle8(2, {3, 0, 0, 1}), "outside the picture"},
      {"RLE literal past the end of a row", rle8(2, {0, 3, 0, 0, 0, 0, 0, 1}),
       "outside the picture"},
      {"RLE delta past the top", rle8(2, {0, 2, 0, 3, 0, 1}), "outside the picture"},
      {"RLE delta past the right side", rle8(2, {0, 2, 3, 0, 0, 1}), "outside the picture"},
      {"RLE run above the last row", rle8(1, {0, 0, 1, 0, 0, 1}), "outside the picture"},
      {"RLE without an end", rle8(2, {2, 0}), "The BMP file is truncated."},
      {"RLE literal cut short", rle8(2, {0, 4, 0, 0}), "The BMP file is truncated."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap32 picture;
    try {
      decodeBmp(c.file, picture);
      ADD_FAILURE() << "decoded without an error";
    } catch (const PictureError& error) {
      // Looks for a piece of the message, so most cases do not fix the full wording. An exception
      // of another type is not caught here and fails the test.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(BmpCodecTest, FailedDecodeLeavesTheTargetAlone) {
  Bitmap32 target = pictureOf({{1, 2}, {3, 4}});
  // Shares its pixels with the target, which the test uses below to see whether the target was
  // written to at all.
  const Bitmap32 before = target;
  // The header is valid and the data is not, so the decoder fails after it knows the size and
  // might already have resized the target.
  EXPECT_THROW(decodeBmp(fileWith([](BmpParts& p) { p.pixels.resize(3); }), target), PictureError);
  EXPECT_TRUE(target.sharesPixelsWith(before));
  EXPECT_EQ(pixelsOf(target), pixelsOf(before));
}

TEST(BmpCodecTest, DecodeKeepsTheTargetsDrawSettings) {
  Bitmap32 target;
  target.drawMode = DrawMode::dmBlend;
  target.masterAlpha = 77;
  target.resampler = Resampler::rfNearest;
  decodeBmp(bmpFile(BmpParts()), target);
  EXPECT_EQ(target.width(), 2);
  EXPECT_EQ(target.drawMode, DrawMode::dmBlend);
  EXPECT_EQ(target.masterAlpha, 77);
  EXPECT_EQ(target.resampler, Resampler::rfNearest);
}

// ---- The BMP suite ----
// bmp/suite_expectations.tsv (made by bmp/make_suite_expectations.py from the suite's
// reference renderings) says per file: reject, decode, or decode to pixels with a given hash.

struct SuiteExpectation {
  // The path inside the suite with forward slashes, such as g/pal1.bmp.
  QString file;
  // The word reject, the word decode, or a digest in the form made by pictureDigest.
  QString expect;
  QString note;
};

std::vector<SuiteExpectation> suiteExpectations() {
  const QStringList lines =
      QString::fromUtf8(test::readFile(test::dataPath("bmp/suite_expectations.tsv")))
          .split('\n', Qt::SkipEmptyParts);
  std::vector<SuiteExpectation> result;
  // Starts at 1 to skip the column titles. For an empty table the loop does not run and the result
  // is empty.
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList fields = lines[i].split('\t');
    // value() gives an empty string for a missing field, so a line without a note is fine.
    result.push_back({fields.value(0), fields.value(1), fields.value(2)});
  }
  return result;
}

// FNV-1a 64 over the pixel words as little-endian bytes; fully transparent pixels count as 0.
QString pictureDigest(const Bitmap32& picture) {
  uint64_t h = 0xCBF29CE484222325u;
  for (uint32_t p : pixelsOf(picture)) {
    // The colour below alpha 0 is invisible, so 0x00123456 and 0 have to give the same digest.
    const uint32_t word = (p >> 24) == 0 ? 0 : p;
    // The low byte goes first, and each byte is xor-ed in before the multiplication; both orders
    // are part of the digest. The product wraps modulo 2^64.
    for (int i = 0; i < 32; i += 8) h = (h ^ ((word >> i) & 0xFF)) * 0x100000001B3u;
  }
  // Width, height and 16 hexadecimal digits with leading zeros, as in 2x1:00ab... The size is
  // included because the hash alone does not depend on how the pixels are split into rows.
  return QString("%1x%2:%3").arg(picture.width()).arg(picture.height()).arg(h, 16, 16, QChar('0'));
}

void checkSuiteFile(const QString& path, const SuiteExpectation& e) {
  SCOPED_TRACE((e.file + (e.note.isEmpty() ? "" : " (" + e.note + ")")).toStdString());
  const QByteArray bytes = test::readFile(path);
  // Anything that decodes counts as a failure here. For the other entries a PictureError is
  // reported with its message, and the loop goes on with the next file.
  if (e.expect == "reject") {
    EXPECT_THROW(decode(bytes), PictureError);
    return;
  }
  Bitmap32 picture;
  try {
    picture = decode(bytes);
  } catch (const PictureError& error) {
    ADD_FAILURE() << "rejected: " << error.what();
    return;
  }
  // The word decode asks for success only; any other text is compared as a digest.
  if (e.expect != "decode") {
    EXPECT_EQ(pictureDigest(picture).toStdString(), e.expect.toStdString());
  }
}

TEST(BmpCodecTest, CopiedSuiteFilesMeetTheirExpectations) {
  const QSet<QString> copied = {"g/pal1.bmp",     "g/pal4rle.bmp",   "g/pal8rle.bmp",
                                "q/rgba32-2.bmp", "b/shortfile.bmp", "b/badplanes.bmp",
                                "b/badrle4.bmp"};
  // Without this count a misspelt name in the set would be passed over silently, as names outside
  // the set are skipped.
  int found = 0;
  for (const SuiteExpectation& e : suiteExpectations()) {
    if (!copied.contains(e.file)) continue;
    ++found;
    checkSuiteFile(test::dataPath("bmp/" + e.file), e);
  }
  EXPECT_EQ(found, copied.size());  // each copied file has an expectation
}

// The whole suite, where the conformance corpora are found (FOTELLE_CORPORA).
TEST(BmpCodecTest, WholeSuiteMeetsItsExpectations) {
  const QString suite = QDir::cleanPath(QStringLiteral(FOTELLE_CORPORA) + "/bmpsuite");
  // The suite is optional: without its manifest the test is skipped rather than failed. The skip
  // also returns from the test.
  if (!QFileInfo(suite + "/manifest.tsv").exists()) {
    GTEST_SKIP() << "no BMP suite at " << suite.toStdString();
  }
  QSet<QString> listed;
  for (const SuiteExpectation& e : suiteExpectations()) {
    // Collected while checking, for the reverse comparison below. The first loop finds files that
    // behave differently, the second finds files the table does not know.
    listed.insert(e.file);
    checkSuiteFile(suite + "/" + e.file, e);
  }
  // A newer suite with files we have no expectation for should be noticed.
  QDirIterator it(suite, {"*.bmp"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    // The iterator gives full paths, while the table has paths relative to the suite folder.
    const QString file = QDir(suite).relativeFilePath(it.next());
    EXPECT_TRUE(listed.contains(file)) << file.toStdString() << " has no expectation";
  }
}

}  // namespace
}  // namespace fotelle

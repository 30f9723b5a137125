#include "imaging/bmp_codec.h"

#include "imaging/picture_error.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

namespace fotelle {

namespace {

// The compression field. OS/2 2.x headers give 3 and 4 other meanings (see Compression).
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiJpeg = 4;
constexpr uint32_t kBiPng = 5;
constexpr uint32_t kBiAlphaBitfields = 6;

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;      // OS/2 1.x: 16-bit sides, 3-byte palette entries
constexpr uint32_t kOs2ShortHeaderSize = 16;  // OS/2 2.x header cut after the bit count
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kOs2HeaderSize = 64;
constexpr uint32_t kV4HeaderSize = 108;

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kLcsSrgb = 0x73524742u;   // 'sRGB'
constexpr uint32_t kPixelsPerMetre = 11811;  // 300 pixels per inch, the page resolution

// How the pixel data is stored, once the header's compression field has been read in the
// light of the header kind.
enum class Storage { kPlain, kBitfields, kRle8, kRle4, kRle24 };

struct BmpLayout {
  int64_t width = 0;
  int64_t height = 0;  // always positive; topDown says which way the rows go
  bool topDown = false;
  int bits = 0;
  Storage storage = Storage::kPlain;
  std::array<uint32_t, 4> masks{};  // red, green, blue, alpha
  size_t paletteOffset = 0;
  size_t paletteEntrySize = 4;
  size_t paletteCount = 0;  // entries that are really in the file, at most 256
  size_t pixelOffset = 0;
  size_t pixelEnd = 0;  // end of the (compressed) pixel data
};

// One colour channel of a bit-field pixel: where it sits and how its values scale to 8 bits.
struct MaskChannel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  uint64_t max = 0;
  int outShift = 0;
  // Levels for channels of up to 8 bits; wider channels are scaled arithmetically.
  std::array<uint8_t, 256> lut{};
};

[[noreturn]] void fail(const std::string& message) {
  throw PictureError(message);
}

[[noreturn]] void failTruncated() {
  fail("The BMP file is truncated.");
}

uint16_t le16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}

uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

[[noreturn]] void failCompression(uint32_t compression, const char* name) {
  std::string message = "Unsupported BMP compression " + std::to_string(compression);
  if (name != nullptr) {
    message += std::string(" (") + name + ")";
  }
  fail(message + ".");
}

Storage storageOf(uint32_t compression, bool os2) {
  switch (compression) {
    case kBiRgb:
      return Storage::kPlain;
    case kBiRle8:
      return Storage::kRle8;
    case kBiRle4:
      return Storage::kRle4;
    case kBiBitfields:
      if (os2) failCompression(compression, "OS/2 Huffman");
      return Storage::kBitfields;
    case kBiJpeg:
      if (os2) return Storage::kRle24;
      failCompression(compression, "JPEG");
    case kBiPng:
      failCompression(compression, "PNG");
    case kBiAlphaBitfields:
      return Storage::kBitfields;
    case 11:
    case 12:
    case 13:
      failCompression(compression, "CMYK");
    default:
      failCompression(compression, nullptr);
  }
}

void checkBitsFor(Storage storage, int bits) {
  switch (storage) {
    case Storage::kPlain:
      if (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ||
          bits == 32) {
        return;
      }
      if (bits == 64) fail("Unsupported BMP bit depth 64.");
      break;
    case Storage::kBitfields:
      if (bits == 16 || bits == 32) return;
      break;
    case Storage::kRle8:
      if (bits == 8) return;
      break;
    case Storage::kRle4:
      if (bits == 4) return;
      break;
    case Storage::kRle24:
      if (bits == 24) return;
      break;
  }
  fail("The BMP bit depth " + std::to_string(bits) + " is not valid for its compression.");
}

// Reads and checks everything up to the pixels, so that a file is refused before any pixel
// memory is taken for it.
BmpLayout readLayout(std::span<const uint8_t> data) {
  const size_t size = data.size();
  const uint8_t* d = data.data();
  if (size < 2 || d[0] != 'B' || d[1] != 'M') {
    if (size >= 2 && d[0] == 'B' && d[1] == 'A') fail("OS/2 bitmap arrays are not supported.");
    fail("The file is not a BMP file.");
  }
  if (size < kFileHeaderSize + 4) failTruncated();
  // The file size field at offset 2 is not read: OS/2 writers often store the header size
  // there, and the real length of the data is what bounds every read below.
  const uint32_t offBits = le32(d + 10);
  const uint32_t headerSize = le32(d + kFileHeaderSize);
  const bool core = headerSize == kCoreHeaderSize;
  const bool os2 = headerSize == kOs2ShortHeaderSize || headerSize == kOs2HeaderSize;
  if (!core && !os2 && headerSize != kInfoHeaderSize && headerSize != 52 && headerSize != 56 &&
      headerSize != kV4HeaderSize && headerSize != 124) {
    fail("The BMP header size " + std::to_string(headerSize) + " is not valid.");
  }
  if (size < kFileHeaderSize + headerSize) failTruncated();
  const uint8_t* h = d + kFileHeaderSize;

  BmpLayout layout;
  int64_t rawHeight = 0;
  uint32_t planes = 0;
  uint32_t compression = kBiRgb;
  uint32_t sizeImage = 0;
  uint32_t colorsUsed = 0;
  if (core) {
    layout.width = le16(h + 4);
    rawHeight = le16(h + 6);
    planes = le16(h + 8);
    layout.bits = le16(h + 10);
  } else {
    layout.width = int32_t(le32(h + 4));
    rawHeight = int32_t(le32(h + 8));
    planes = le16(h + 12);
    layout.bits = le16(h + 14);
    if (headerSize >= kInfoHeaderSize) {
      compression = le32(h + 16);
      sizeImage = le32(h + 20);
      colorsUsed = le32(h + 32);
    }
  }
  if (planes != 1) {
    fail("The BMP file has " + std::to_string(planes) + " colour planes; it must have 1.");
  }
  if (layout.width <= 0) {
    fail("The BMP picture width " + std::to_string(layout.width) + " is not valid.");
  }
  if (rawHeight == 0) fail("The BMP picture height 0 is not valid.");
  layout.topDown = rawHeight < 0;
  layout.height = rawHeight < 0 ? -rawHeight : rawHeight;

  layout.storage = storageOf(compression, os2);
  checkBitsFor(layout.storage, layout.bits);
  const bool rle = layout.storage == Storage::kRle8 || layout.storage == Storage::kRle4 ||
                   layout.storage == Storage::kRle24;
  if (rle && layout.topDown) fail("A compressed BMP picture cannot be stored top-down.");

  // Bit-field masks sit inside the newer headers and right after the 40-byte one.
  size_t headersEnd = kFileHeaderSize + headerSize;
  if (layout.storage == Storage::kBitfields) {
    const bool withAlpha = compression == kBiAlphaBitfields;
    if (headerSize == kInfoHeaderSize) {
      const size_t maskBytes = withAlpha ? 16 : 12;
      if (size < headersEnd + maskBytes) failTruncated();
      for (size_t i = 0; i < maskBytes / 4; ++i) layout.masks[i] = le32(d + headersEnd + 4 * i);
      headersEnd += maskBytes;
    } else {
      for (size_t i = 0; i < 3; ++i) layout.masks[i] = le32(h + 40 + 4 * i);
      if (headerSize >= 56) layout.masks[3] = le32(h + 52);
    }
  } else if (layout.bits == 16) {
    layout.masks = {0x7C00u, 0x03E0u, 0x001Fu, 0};
  } else if (layout.bits == 32) {
    layout.masks = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
  }

  // A palette may be shorter than the depth allows (the pixel data starts earlier) and a
  // header may announce more colours than are used; entries past the last one stored read
  // as black. A count that reaches past the end of the file is an error, not a short palette.
  layout.paletteOffset = headersEnd;
  layout.paletteEntrySize = core ? 3 : 4;
  if (offBits < headersEnd || offBits > size) fail("The BMP pixel data offset is not valid.");
  if (uint64_t(colorsUsed) * layout.paletteEntrySize > size - headersEnd) {
    fail("The BMP palette is larger than the file.");
  }
  if (layout.bits <= 8) {
    const size_t room = (offBits - headersEnd) / layout.paletteEntrySize;
    const size_t claimed = colorsUsed != 0 ? colorsUsed : size_t(1) << layout.bits;
    layout.paletteCount = std::min({claimed, room, size_t(256)});
  }
  layout.pixelOffset = offBits;

  checkDecodeMemory(layout.width, layout.height, 0);
  if (rle) {
    // The image size field is only trusted when it stays inside the file.
    layout.pixelEnd = sizeImage != 0 && sizeImage <= size - offBits ? offBits + sizeImage : size;
  } else {
    // The last row's padding is not required: some writers leave it out.
    const int64_t rowBits = layout.width * layout.bits;
    const int64_t stride = (rowBits + 31) / 32 * 4;
    const int64_t needed = stride * (layout.height - 1) + (rowBits + 7) / 8;
    if (needed > int64_t(size - offBits)) failTruncated();
    layout.pixelEnd = size;
  }
  return layout;
}

std::array<uint32_t, 256> readPalette(const uint8_t* data, const BmpLayout& layout) {
  std::array<uint32_t, 256> palette;
  palette.fill(kOpaque);
  const uint8_t* p = data + layout.paletteOffset;
  for (size_t i = 0; i < layout.paletteCount; ++i, p += layout.paletteEntrySize) {
    palette[i] = kOpaque | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
  }
  return palette;
}

MaskChannel makeChannel(uint32_t mask, int outShift) {
  MaskChannel c;
  c.mask = mask;
  c.outShift = outShift;
  if (mask == 0) {
    c.lut[0] = 255;  // a missing alpha channel means opaque
    return c;
  }
  c.shift = std::countr_zero(mask);
  c.bits = std::popcount(mask);
  c.max = (uint64_t(1) << c.bits) - 1;
  if (c.bits <= 8) {
    for (uint64_t v = 0; v <= c.max; ++v) c.lut[v] = uint8_t((v * 510 + c.max) / (2 * c.max));
  }
  return c;
}

bool contiguous(uint32_t mask) {
  const uint32_t m = mask >> std::countr_zero(mask);
  return (m & (m + 1)) == 0;
}

void checkMasks(const BmpLayout& layout) {
  const auto& m = layout.masks;
  const uint64_t limit = (uint64_t(1) << layout.bits) - 1;
  bool valid = true;
  for (int i = 0; i < 4; ++i) {
    if (m[i] == 0) {
      valid = valid && i == 3;  // only alpha may be absent
    } else {
      valid = valid && contiguous(m[i]) && m[i] <= limit;
    }
  }
  valid = valid && (m[0] & m[1]) == 0 && (m[0] & m[2]) == 0 && (m[1] & m[2]) == 0 &&
          (m[3] & (m[0] | m[1] | m[2])) == 0;
  if (!valid) fail("The BMP colour masks are not valid.");
}

void decodeIndexed(const uint8_t* data, const BmpLayout& layout, Bitmap32& picture) {
  const std::array<uint32_t, 256> palette = readPalette(data, layout);
  const int64_t w = layout.width;
  const int64_t h = layout.height;
  const int bits = layout.bits;
  const uint32_t indexMask = (1u << bits) - 1;
  const int64_t stride = (w * bits + 31) / 32 * 4;
  uint32_t* out = picture.bits();
  for (int64_t r = 0; r < h; ++r) {
    const uint8_t* src = data + layout.pixelOffset + r * stride;
    uint32_t* dst = out + (layout.topDown ? r : h - 1 - r) * w;
    if (bits == 8) {
      for (int64_t x = 0; x < w; ++x) dst[x] = palette[src[x]];
    } else {
      for (int64_t x = 0; x < w; ++x) {
        const int64_t bitPos = x * bits;
        dst[x] = palette[(src[bitPos >> 3] >> (8 - bits - (bitPos & 7))) & indexMask];
      }
    }
  }
}

void decode24(const uint8_t* data, const BmpLayout& layout, Bitmap32& picture) {
  const int64_t w = layout.width;
  const int64_t h = layout.height;
  const int64_t stride = (w * 24 + 31) / 32 * 4;
  uint32_t* out = picture.bits();
  for (int64_t r = 0; r < h; ++r) {
    const uint8_t* src = data + layout.pixelOffset + r * stride;
    uint32_t* dst = out + (layout.topDown ? r : h - 1 - r) * w;
    for (int64_t x = 0; x < w; ++x, src += 3) {
      dst[x] = kOpaque | (uint32_t(src[2]) << 16) | (uint32_t(src[1]) << 8) | src[0];
    }
  }
}

// The alpha rule: a 32-bit file keeps its fourth byte as alpha; all other depths are opaque.
// - Plain (BI_RGB) 32-bit files: the fourth byte is the alpha, unless it is 0 in every pixel.
//   Then the byte is the unused padding that most writers leave at 0, and the picture is
//   opaque; reading it as alpha would make ordinary 32-bit bitmaps invisible.
// - Bit-field files (16 or 32 bits): the header's alpha mask gives the alpha. Without an alpha
//   mask the picture is opaque. No guessing here: a file that names an alpha channel and has
//   it at 0 everywhere is fully transparent, which is how our own writer stores such pictures.
void decode32Plain(const uint8_t* data, const BmpLayout& layout, Bitmap32& picture) {
  const int64_t w = layout.width;
  const int64_t h = layout.height;
  uint32_t* out = picture.bits();
  uint32_t seen = 0;
  for (int64_t r = 0; r < h; ++r) {
    const uint8_t* src = data + layout.pixelOffset + r * w * 4;
    uint32_t* dst = out + (layout.topDown ? r : h - 1 - r) * w;
    for (int64_t x = 0; x < w; ++x, src += 4) {
      const uint32_t word = le32(src);
      dst[x] = word;
      seen |= word;
    }
  }
  if ((seen & kOpaque) == 0) {
    const int64_t count = w * h;
    for (int64_t i = 0; i < count; ++i) out[i] |= kOpaque;
  }
}

void decodeMasked(const uint8_t* data, const BmpLayout& layout, Bitmap32& picture) {
  checkMasks(layout);
  const int64_t w = layout.width;
  const int64_t h = layout.height;
  const int bytesPerPixel = layout.bits / 8;
  const int64_t stride = (w * layout.bits + 31) / 32 * 4;
  uint32_t* out = picture.bits();
  const auto& m = layout.masks;
  const bool standard = m[0] == 0x00FF0000u && m[1] == 0x0000FF00u && m[2] == 0x000000FFu &&
                        (m[3] == 0 || m[3] == 0xFF000000u);
  if (bytesPerPixel == 4 && standard) {
    // The layout of our own writer (and most others): the words are already pixels.
    const uint32_t forceOpaque = m[3] == 0 ? kOpaque : 0;
    for (int64_t r = 0; r < h; ++r) {
      const uint8_t* src = data + layout.pixelOffset + r * stride;
      uint32_t* dst = out + (layout.topDown ? r : h - 1 - r) * w;
      for (int64_t x = 0; x < w; ++x, src += 4) dst[x] = le32(src) | forceOpaque;
    }
    return;
  }
  const std::array<MaskChannel, 4> channels = {makeChannel(m[0], 16), makeChannel(m[1], 8),
                                               makeChannel(m[2], 0), makeChannel(m[3], 24)};
  for (int64_t r = 0; r < h; ++r) {
    const uint8_t* src = data + layout.pixelOffset + r * stride;
    uint32_t* dst = out + (layout.topDown ? r : h - 1 - r) * w;
    for (int64_t x = 0; x < w; ++x, src += bytesPerPixel) {
      const uint32_t word = bytesPerPixel == 2 ? le16(src) : le32(src);
      uint32_t pixel = 0;
      for (const MaskChannel& c : channels) {
        const uint32_t v = (word & c.mask) >> c.shift;
        const uint32_t level =
            c.bits <= 8 ? c.lut[v] : uint32_t((uint64_t(v) * 510 + c.max) / (2 * c.max));
        pixel |= level << c.outShift;
      }
      dst[x] = pixel;
    }
  }
}

// Run-length data is painted onto opaque black: pixels that a delta or an early end of line or
// picture skips stay black. Every run is checked against the picture before it is written.
void decodeRle(const uint8_t* data, const BmpLayout& layout, Bitmap32& picture) {
  const std::array<uint32_t, 256> palette = readPalette(data, layout);
  const int64_t w = layout.width;
  const int64_t h = layout.height;
  uint32_t* out = picture.bits();
  std::fill(out, out + w * h, kOpaque);
  const uint8_t* p = data + layout.pixelOffset;
  const uint8_t* const end = data + layout.pixelEnd;
  const Storage storage = layout.storage;
  int64_t x = 0;
  int64_t row = 0;  // counted from the bottom, as stored
  const auto failOutside = [] { fail("The BMP compressed pixels run outside the picture."); };
  for (;;) {
    if (end - p < 2) {
      // Some writers end the data after the last row's end of line, without the end code.
      if (row >= h) return;
      failTruncated();
    }
    const uint32_t count = p[0];
    const uint32_t code = p[1];
    p += 2;
    if (count > 0) {
      if (row >= h || x + count > w) failOutside();
      uint32_t* dst = out + (h - 1 - row) * w + x;
      if (storage == Storage::kRle8) {
        std::fill(dst, dst + count, palette[code]);
      } else if (storage == Storage::kRle4) {
        const uint32_t pair[2] = {palette[code >> 4], palette[code & 15]};
        for (uint32_t i = 0; i < count; ++i) dst[i] = pair[i & 1];
      } else {
        if (end - p < 2) failTruncated();
        const uint32_t color = kOpaque | (uint32_t(p[1]) << 16) | (uint32_t(p[0]) << 8) | code;
        p += 2;
        std::fill(dst, dst + count, color);
      }
      x += count;
      continue;
    }
    if (code == 0) {  // end of line
      x = 0;
      ++row;
    } else if (code == 1) {  // end of picture
      return;
    } else if (code == 2) {  // delta: move right and up
      if (end - p < 2) failTruncated();
      x += p[0];
      row += p[1];
      p += 2;
      if (x > w || row > h) failOutside();
    } else {  // a literal run of `code` pixels, padded to a whole 16-bit word
      const size_t bytes = storage == Storage::kRle8   ? code
                           : storage == Storage::kRle4 ? (code + 1) / 2
                                                       : code * 3;
      if (size_t(end - p) < bytes) failTruncated();
      if (row >= h || x + code > w) failOutside();
      uint32_t* dst = out + (h - 1 - row) * w + x;
      if (storage == Storage::kRle8) {
        for (uint32_t i = 0; i < code; ++i) dst[i] = palette[p[i]];
      } else if (storage == Storage::kRle4) {
        for (uint32_t i = 0; i < code; ++i) dst[i] = palette[(p[i >> 1] >> ((i & 1) ? 0 : 4)) & 15];
      } else {
        for (uint32_t i = 0; i < code; ++i) {
          const uint8_t* c = p + 3 * i;
          dst[i] = kOpaque | (uint32_t(c[2]) << 16) | (uint32_t(c[1]) << 8) | c[0];
        }
      }
      p += std::min((bytes + 1) & ~size_t(1), size_t(end - p));
      x += code;
    }
  }
}

}  // namespace

void decodeBmp(std::span<const uint8_t> data, Bitmap32& target) {
  const BmpLayout layout = readLayout(data);
  Bitmap32 picture;
  picture.setSize(int(layout.width), int(layout.height));
  switch (layout.storage) {
    case Storage::kRle8:
    case Storage::kRle4:
    case Storage::kRle24:
      decodeRle(data.data(), layout, picture);
      break;
    case Storage::kBitfields:
      decodeMasked(data.data(), layout, picture);
      break;
    case Storage::kPlain:
      if (layout.bits <= 8) {
        decodeIndexed(data.data(), layout, picture);
      } else if (layout.bits == 24) {
        decode24(data.data(), layout, picture);
      } else if (layout.bits == 32) {
        decode32Plain(data.data(), layout, picture);
      } else {
        decodeMasked(data.data(), layout, picture);
      }
      break;
  }
  // Only the pixels come from the file; how the bitmap is drawn stays the caller's choice.
  picture.drawMode = target.drawMode;
  picture.masterAlpha = target.masterAlpha;
  picture.resampler = target.resampler;
  target = std::move(picture);
}

QByteArray encodeBmp(const Bitmap32& bitmap) {
  if (bitmap.empty()) throw PictureError("Cannot write an empty picture as a BMP file.");
  const int64_t w = bitmap.width();
  const int64_t h = bitmap.height();
  constexpr size_t kOffset = kFileHeaderSize + kV4HeaderSize;
  const int64_t pixelBytes = w * h * 4;
  const int64_t fileSize = int64_t(kOffset) + pixelBytes;
  if (fileSize > int64_t(UINT32_MAX)) {
    throw PictureError("The picture is too large for a BMP file.");
  }
  QByteArray file(qsizetype(fileSize), Qt::Uninitialized);
  uint8_t* f = reinterpret_cast<uint8_t*>(file.data());
  std::memset(f, 0, kOffset);  // also zeroes the unused colour space end points and gamma
  f[0] = 'B';
  f[1] = 'M';
  put32(f + 2, uint32_t(fileSize));
  put32(f + 10, uint32_t(kOffset));
  uint8_t* v4 = f + kFileHeaderSize;
  put32(v4, kV4HeaderSize);
  put32(v4 + 4, uint32_t(w));
  put32(v4 + 8, uint32_t(h));  // positive: rows bottom-up, which every reader understands
  put16(v4 + 12, 1);
  put16(v4 + 14, 32);
  // Bit fields with an alpha mask rather than BI_RGB, so that readers take the fourth byte as
  // alpha without guessing, and a fully transparent picture stays transparent.
  put32(v4 + 16, kBiBitfields);
  put32(v4 + 20, uint32_t(pixelBytes));
  put32(v4 + 24, kPixelsPerMetre);
  put32(v4 + 28, kPixelsPerMetre);
  put32(v4 + 40, 0x00FF0000u);
  put32(v4 + 44, 0x0000FF00u);
  put32(v4 + 48, 0x000000FFu);
  put32(v4 + 52, 0xFF000000u);
  put32(v4 + 56, kLcsSrgb);
  for (int64_t r = 0; r < h; ++r) {
    const uint32_t* src = bitmap.row(int(h - 1 - r));
    uint8_t* dst = f + kOffset + r * w * 4;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(dst, src, size_t(w) * 4);
    } else {
      for (int64_t x = 0; x < w; ++x, dst += 4) put32(dst, src[x]);
    }
  }
  return file;
}

}  // namespace fotelle

/*
 * Decodes TIFF data held in memory by giving libtiff callbacks that work on a MemoryFile. Each
 * entry point makes the MemoryFile before the Tiff handle, so the handle is closed first and its
 * callbacks never see a dead object. pageOf and decodePage work on whichever directory libtiff has
 * current, and decodePage chooses between the CMYK reader and libtiff's RGBA reader before it
 * turns the picture upright. libtiff's first error text waits in the MemoryFile until fail() puts
 * it into a PictureError.
 */
#include "imaging/tiff_codec.h"

#include "imaging/colour_profile.h"
#include "imaging/exif_orientation.h"
#include "imaging/picture_error.h"
#include "imaging/picture_geometry.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fotelle {

namespace {

// A file already in memory, as libtiff's client procedures see it.
struct MemoryFile {
  // A view, not a copy: the caller's bytes must stay alive until the TIFF is closed.
  std::span<const uint8_t> data;
  uint64_t position = 0;
  char message[512] = {};  // the first error libtiff reported
};

tmsize_t readFrom(thandle_t handle, void* out, tmsize_t size) {
  auto* f = static_cast<MemoryFile*>(handle);
  // This test also protects the subtraction below, which would wrap if the position lay beyond the
  // end. Reads near the end come back short: 10 bytes asked for at position 95 of 100 give 5.
  if (size <= 0 || f->position >= f->data.size()) return 0;
  const uint64_t n = std::min<uint64_t>(uint64_t(size), f->data.size() - f->position);
  std::memcpy(out, f->data.data() + f->position, size_t(n));
  f->position += n;
  return tmsize_t(n);
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t) {
  return 0;
}

toff_t seekIn(thandle_t handle, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(handle);
  uint64_t base = 0;
  if (whence == SEEK_CUR) base = f->position;
  if (whence == SEEK_END) base = f->data.size();
  // Tested before adding, so the position cannot wrap round. A position beyond the end is
  // accepted, and readFrom then returns 0.
  if (offset > UINT64_MAX - base) return toff_t(-1);
  f->position = base + offset;
  return f->position;
}

int closeNothing(thandle_t) {
  return 0;
}

toff_t sizeOf(thandle_t handle) {
  return static_cast<MemoryFile*>(handle)->data.size();
}

// Returning 0 tells libtiff that no mapping is available, so it fetches the data through readFrom.
int mapNothing(thandle_t, void**, toff_t*) {
  return 0;
}

void unmapNothing(thandle_t, void*, toff_t) {}

// The module (a libtiff function's name) means nothing to a user and is left out.
// libtiff's own format and arguments, formatted as printf would.
__attribute__((format(printf, 4, 0))) int onError(TIFF*, void* user, const char*,
                                                  const char* format, va_list args) {
  auto* f = static_cast<MemoryFile*>(user);
  // An empty message means that no error is stored yet. vsnprintf cuts a long text to the buffer
  // and still ends it with a zero.
  if (f->message[0] == 0) std::vsnprintf(f->message, sizeof f->message, format, args);
  return 1;  // handled: nothing goes to stderr
}

// Warnings count as handled and are dropped; they never reach the message that fail() shows.
int onWarning(TIFF*, void*, const char*, const char*, va_list) {
  return 1;
}

struct TiffClose {
  void operator()(TIFF* t) const { TIFFClose(t); }
};
using Tiff = std::unique_ptr<TIFF, TiffClose>;

[[noreturn]] void fail(const MemoryFile& file, const char* fallback) {
  throw PictureError(std::string("The TIFF picture cannot be read: ") +
                     (file.message[0] ? file.message : fallback) + ".");
}

Tiff openTiff(MemoryFile& file) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) throw PictureError("Not enough memory to read the TIFF picture.");
  // No single buffer of libtiff's may outgrow what a picture may take.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(pictureMemoryBudget()));
  TIFFOpenOptionsSetErrorHandlerExtR(options, onError, &file);
  TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, nullptr);
  // "m": never map; the bytes are in memory already.
  Tiff tiff(TIFFClientOpenExt("picture", "rm", &file, readFrom, writeNothing, seekIn, closeNothing,
                              sizeOf, mapNothing, unmapNothing, options));
  // libtiff has taken over the settings by now. Freeing them before the test below covers the
  // failing path too.
  TIFFOpenOptionsFree(options);
  if (!tiff) fail(file, "not a TIFF file");
  return tiff;
}

// The tags of one directory. The initial values stand wherever libtiff reports neither a tag nor a
// default.
struct Page {
  uint32_t width = 0, height = 0;
  uint16_t bits = 1, samples = 1, photometric = 0, planar = PLANARCONFIG_CONTIG;
  uint16_t orientation = ORIENTATION_TOPLEFT, sampleFormat = SAMPLEFORMAT_UINT;
  uint16_t inkSet = INKSET_CMYK, extraCount = 0;
  bool tiled = false;
  // Points into libtiff's own memory: valid only while the file is open and this directory is the
  // current one.
  std::span<const uint8_t> icc;
};

Page pageOf(TIFF* tif) {
  Page p;
  // TIFFGetField leaves its output alone when the tag is missing, so an absent size stays 0 and
  // decodePage refuses the page. The Defaulted calls fill in the TIFF default instead.
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &p.width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &p.height);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &p.bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &p.samples);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &p.photometric);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &p.planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &p.orientation);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &p.sampleFormat);
  TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &p.inkSet);
  uint16_t* extraTypes = nullptr;
  // The tag yields a count and an array, so both outputs must be passed although only the count is
  // kept.
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &p.extraCount, &extraTypes);
  p.tiled = TIFFIsTiled(tif) != 0;
  uint32_t iccSize = 0;
  void* icc = nullptr;
  if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &iccSize, &icc) && icc != nullptr) {
    p.icc = {static_cast<const uint8_t*>(icc), iccSize};
  }
  if (p.orientation < 1 || p.orientation > 8) p.orientation = ORIENTATION_TOPLEFT;
  return p;
}

QSize shownSize(const Page& p) {
  // The sides are unsigned 32-bit values in the file and are capped to fit QSize's int. A 4000 x
  // 3000 page whose orientation swaps the sides is reported as 3000 x 4000.
  const QSize stored(int(std::min<uint32_t>(p.width, INT32_MAX)),
                     int(std::min<uint32_t>(p.height, INT32_MAX)));
  return orientationSwapsSides(p.orientation) ? stored.transposed() : stored;
}

// CMYK in strips, which libtiff's RGBA reader would turn into RGB by a naive
// formula and at 8 bits only: read here so a CMYK profile can do it properly.
bool readsCmykItself(const Page& p) {
  // Exactly four inks must remain once the extra samples are taken off: 5 samples with 1 extra
  // qualify, 5 samples with none do not.
  return p.photometric == PHOTOMETRIC_SEPARATED && p.inkSet == INKSET_CMYK && p.samples >= 4 &&
         p.samples - p.extraCount == 4 && (p.bits == 8 || p.bits == 16) &&
         p.planar == PLANARCONFIG_CONTIG && !p.tiled && p.sampleFormat == SAMPLEFORMAT_UINT;
}

void readCmyk(TIFF* tif, MemoryFile& file, const Page& p, Bitmap32& target) {
  const tmsize_t lineBytes = TIFFScanlineSize(tif);
  const int64_t bytesPerSample = p.bits / 8;
  // The sample lookup below indexes the line without further checks, so it relies on this minimum:
  // 100 pixels of 5 samples at 16 bits need 1000 bytes.
  if (lineBytes < tmsize_t(int64_t(p.width) * p.samples * bytesPerSample)) {
    fail(file, "the page's rows are shorter than its width");
  }
  // Comes before setSize and the vectors, so a page that is too large is refused before anything
  // is allocated for it. The last argument counts the two row buffers.
  checkDecodeMemory(p.width, p.height, lineBytes + int64_t(p.width) * 4);
  target.setSize(int(p.width), int(p.height));
  const std::optional<SrgbConversion> conversion =
      p.icc.empty() ? std::nullopt : SrgbConversion::fromIcc(p.icc, ProfilePixels::Cmyk);
  std::vector<uint8_t> line(static_cast<size_t>(lineBytes));
  std::vector<uint8_t> cmyk(size_t(p.width) * 4);
  const bool alpha = p.samples > 4;
  for (uint32_t y = 0; y < p.height; ++y) {
    if (TIFFReadScanline(tif, line.data(), y, 0) < 0) fail(file, "a row is damaged");
    uint32_t* out = target.row(int(y));
    for (uint32_t x = 0; x < p.width; ++x) {
      auto sample = [&](int s) -> uint32_t {
        // A pixel's samples lie side by side: with 5 samples of 2 bytes, sample 4 of pixel 3
        // starts at byte (3 * 5 + 4) * 2 = 38.
        const size_t at = (size_t(x) * p.samples + size_t(s)) * size_t(bytesPerSample);
        if (bytesPerSample == 1) return line[at];
        uint16_t v;
        std::memcpy(&v, &line[at], 2);  // libtiff gives the machine's byte order
        // Keeps the high byte of a 16-bit sample: 0xABCD becomes 0xAB.
        return v >> 8;
      };
      for (int s = 0; s < 4; ++s) cmyk[size_t(x) * 4 + size_t(s)] = uint8_t(sample(s));
      // Only alpha is stored at this point, from the fifth sample or as opaque; both branches
      // below keep these top 8 bits when they add the colour.
      out[x] = alpha ? sample(4) << 24 : 0xFF000000u;
    }
    if (conversion && conversion->takesCmyk()) {
      std::vector<uint32_t> converted(p.width);
      conversion->applyCmykRow(cmyk.data(), converted.data(), int(p.width));
      for (uint32_t x = 0; x < p.width; ++x) {
        out[x] = (out[x] & 0xFF000000u) | (converted[x] & 0x00FFFFFFu);
      }
    } else {
      for (uint32_t x = 0; x < p.width; ++x) {
        const uint8_t* k = &cmyk[size_t(x) * 4];
        // Multiplies the light that the ink and the black let through; 127 rounds to the nearest
        // value. Ink 100 with black 55 gives (155 * 200 + 127) / 255 = 122.
        auto ink = [&](uint32_t c) { return ((255 - c) * (255 - k[3]) + 127) / 255; };
        out[x] = (out[x] & 0xFF000000u) | argb(0, ink(k[0]), ink(k[1]), ink(k[2]));
      }
    }
  }
}

// Everything else through libtiff's RGBA reader, rows as stored (the
// orientation is applied afterwards, with all eight cases).
void readRgba(TIFF* tif, MemoryFile& file, const Page& p, Bitmap32& target) {
  char message[1024] = {};
  if (!TIFFRGBAImageOK(tif, message)) {
    throw PictureError(std::string("The TIFF picture cannot be read: ") + message + ".");
  }
  // The reader keeps a strip or a tile besides the picture.
  const int64_t work = p.tiled ? int64_t(TIFFTileSize64(tif)) : int64_t(TIFFStripSize64(tif));
  checkDecodeMemory(p.width, p.height, work);
  TIFFRGBAImage image;
  // The argument 1 makes libtiff stop at the first damaged data instead of carrying on with the
  // rest.
  if (!TIFFRGBAImageBegin(&image, tif, 1, message)) {
    throw PictureError(std::string("The TIFF picture cannot be read: ") + message + ".");
  }
  // Declared only after Begin has succeeded, so the reader's state is released on the throwing
  // path below as well.
  struct End {
    TIFFRGBAImage& image;
    ~End() { TIFFRGBAImageEnd(&image); }
  } end{image};
  // Must stand between Begin and Get. Begin asks for a bottom-left origin, and a flip made here
  // would be added to the turn decodePage makes later.
  image.req_orientation = image.orientation;  // no flips: rows as stored
  target.setSize(int(p.width), int(p.height));
  if (!TIFFRGBAImageGet(&image, target.bits(), p.width, p.height)) {
    fail(file, "the picture data is damaged");
  }
  // libtiff packs R in the low byte and gives alpha premultiplied.
  const bool alpha = image.alpha != 0;
  uint32_t* px = target.bits();
  for (int64_t i = 0, n = target.pixelCount(); i < n; ++i) {
    const uint32_t v = px[i];
    uint32_t r = v & 0xFFu, g = (v >> 8) & 0xFFu, b = (v >> 16) & 0xFFu;
    const uint32_t a = alpha ? v >> 24 : 255u;
    // Divides the alpha back out, rounding to nearest: 64 at alpha 128 gives (64 * 255 + 64) / 128
    // = 128. Alpha 0 is skipped because it would divide by zero, and 255 needs no change. The cap
    // holds colours that are larger than their alpha.
    if (a < 255 && a > 0) {
      r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
      g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
      b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
    }
    px[i] = argb(a, r, g, b);
  }
  convertToSrgb(p.icc, target);
}

void decodePage(TIFF* tif, MemoryFile& file, Bitmap32& target) {
  const Page p = pageOf(tif);
  if (p.width == 0 || p.height == 0) fail(file, "the page has no size");
  checkPictureSize(p.width, p.height);
  if (readsCmykItself(p)) {
    readCmyk(tif, file, p, target);
  } else {
    readRgba(tif, file, p, target);
  }
  // Comes last because both readers deliver the rows as stored; turning may swap the bitmap's
  // sides.
  if (p.orientation != ORIENTATION_TOPLEFT) target = orientedPicture(target, p.orientation);
}

}  // namespace

// Reads tags only and decodes no pixels. A PictureError from opening becomes an invalid size
// instead of reaching the caller.
QSize tiffSize(std::span<const uint8_t> data) {
  try {
    MemoryFile file{data};
    const Tiff tif = openTiff(file);
    return shownSize(pageOf(tif.get()));
  } catch (const PictureError&) {
    return {};
  }
}

// A freshly opened file has its first directory current, so no page has to be selected.
void decodeTiff(std::span<const uint8_t> data, Bitmap32& target) {
  MemoryFile file{data};
  const Tiff tif = openTiff(file);
  decodePage(tif.get(), file, target);
}

void decodeTiffForBox(std::span<const uint8_t> data, int box, Bitmap32& target,
                      QSize& pictureSize) {
  MemoryFile file{data};
  const Tiff tif = openTiff(file);
  const Page first = pageOf(tif.get());
  pictureSize = shownSize(first);
  int fw = box, fh = box;
  // Fitted with the stored sides, not the shown ones, because the loop compares the result with
  // the stored sides of other pages.
  FitWithin(int(std::min<uint32_t>(first.width, INT32_MAX)),
            int(std::min<uint32_t>(first.height, INT32_MAX)), fw, fh);
  // A scanner's or camera's preview pages follow the picture; a few are
  // looked at, never a long chain.
  constexpr int kPagesLooked = 16;
  // Directory numbers start at 0, the first page, which remains the choice if no copy qualifies.
  tdir_t chosen = 0;
  uint64_t chosenArea = uint64_t(first.width) * first.height;
  // Each TIFFReadDirectory call moves on to the next page and returns 0 when there is none, so at
  // most pages 1 to 15 are looked at.
  for (tdir_t dir = 1; dir < kPagesLooked && TIFFReadDirectory(tif.get()); ++dir) {
    // Reset for each page, since a missing tag leaves it untouched and the page then does not
    // count as a reduced copy.
    uint32_t kind = 0;
    TIFFGetField(tif.get(), TIFFTAG_SUBFILETYPE, &kind);
    const Page p = pageOf(tif.get());
    const uint64_t area = uint64_t(p.width) * p.height;
    // Pages turned otherwise than the picture would need their own fit.
    const bool covers =
        orientationSwapsSides(p.orientation) == orientationSwapsSides(first.orientation) &&
        p.width >= uint32_t(fw) && p.height >= uint32_t(fh);
    // For a 4000 x 3000 picture and a fitted size of 256 x 192, a 1600 x 1200 copy is chosen first
    // and a 400 x 300 one then replaces it. With a fitted size of 800 x 600 the smaller copy fails
    // the covers test.
    if ((kind & FILETYPE_REDUCEDIMAGE) && covers && area < chosenArea) {
      chosen = dir;
      chosenArea = area;
    }
  }
  file.message[0] = 0;  // a broken chain after the first page is no fault
  // The loop has moved libtiff away from the chosen page. decodePage reads the tags again after
  // this, as the profile pointer in first no longer holds.
  if (!TIFFSetDirectory(tif.get(), chosen)) fail(file, "the page cannot be found again");
  decodePage(tif.get(), file, target);
}

}  // namespace fotelle

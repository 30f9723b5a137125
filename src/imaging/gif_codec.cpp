/*
 * Converts between GIF data in memory and 32-bit pictures, with giflib for the file format and
 * libimagequant for reducing colours. Reading walks the records up to the first image, turns its
 * colour indices into pixels through a palette and stops there. Writing goes the other way: reduce
 * the colours, map the pixels to indices, then emit screen, image and rows in that order. Both
 * libraries hand out C handles, so small structs own them and release them when a PictureError
 * unwinds the stack.
 */
#include "imaging/gif_codec.h"

#include "imaging/picture_error.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <libimagequant.h>

namespace fotelle {

namespace {

struct MemoryInput {
  std::span<const uint8_t> data;
  size_t offset = 0;
};

// The count is cut to what is left, so the offset never passes the end and the subtraction cannot
// wrap. With 10 bytes left and 255 wanted it returns 10, and giflib treats the short read as an
// error.
int readFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* in = static_cast<MemoryInput*>(gif->UserData);
  const size_t n = std::min(size_t(length < 0 ? 0 : length), in->data.size() - in->offset);
  std::memcpy(out, in->data.data() + in->offset, n);
  in->offset += n;
  return int(n);
}

int writeToMemory(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

struct GifReader {
  GifFileType* gif = nullptr;
  ~GifReader() {
    if (gif) DGifCloseFile(gif, nullptr);
  }
};

[[noreturn]] void fail(int code) {
  const char* text = GifErrorString(code);
  throw PictureError(std::string("The GIF picture cannot be read: ") +
                     (text ? text : "damaged file") + ".");
}

// The transparent colour index of a graphic control extension, or -1.
int transparentIndexOf(const GifByteType* block) {
  // The first byte is the block's length, so a block shorter than 4 has no index byte to read. Bit
  // 0 of the flags tells whether the index counts at all.
  if (block == nullptr || block[0] < 4) return -1;
  return (block[1] & 0x01) ? block[4] : -1;
}

}  // namespace

void decodeGif(std::span<const uint8_t> data, Bitmap32& target) {
  MemoryInput input{data, 0};
  GifReader r;
  int error = 0;
  r.gif = DGifOpen(&input, readFromMemory, &error);
  if (r.gif == nullptr) fail(error);

  // Set by the latest graphic control extension before the image; -1 matches no palette index.
  int transparent = -1;
  std::vector<GifByteType> line;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(r.gif, &type) == GIF_ERROR) fail(r.gif->Error);
    if (type == TERMINATE_RECORD_TYPE) {
      throw PictureError("The GIF picture cannot be read: it holds no image.");
    }
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(r.gif, &code, &block) == GIF_ERROR) fail(r.gif->Error);
      if (code == GRAPHICS_EXT_FUNC_CODE) transparent = transparentIndexOf(block);
      // The sub-blocks have to be read up to the null that ends them, or the next record type
      // would be taken from the middle of this extension.
      while (block != nullptr) {
        if (DGifGetExtensionNext(r.gif, &block) == GIF_ERROR) fail(r.gif->Error);
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;

    if (DGifGetImageDesc(r.gif) == GIF_ERROR) fail(r.gif->Error);
    const GifImageDesc& desc = r.gif->Image;
    // The image's own colour table takes precedence over the screen's.
    const ColorMapObject* colors = desc.ColorMap ? desc.ColorMap : r.gif->SColorMap;
    if (colors == nullptr || colors->Colors == nullptr) {
      throw PictureError("The GIF picture cannot be read: it has no colour table.");
    }
    // A screen of size 0 (seen in the wild) takes the image's size.
    const int width = r.gif->SWidth > 0 ? r.gif->SWidth : desc.Left + desc.Width;
    const int height = r.gif->SHeight > 0 ? r.gif->SHeight : desc.Top + desc.Height;
    if (desc.Width <= 0 || desc.Height <= 0 || width <= 0 || height <= 0) {
      throw PictureError("The GIF picture cannot be read: its image is empty.");
    }
    checkDecodeMemory(width, height, 0);
    Bitmap32 picture(width, height, 0xFF000000u);

    // All 256 entries are filled, however small the colour table is, so any byte in a row is a
    // valid index in the copy loop below.
    uint32_t palette[256];
    for (int i = 0; i < 256; ++i) {
      if (i < colors->ColorCount && i != transparent) {
        const GifColorType& c = colors->Colors[i];
        palette[i] = argb(255, c.Red, c.Green, c.Blue);
      } else {
        palette[i] = 0xFF000000u;
      }
    }
    line.resize(size_t(desc.Width));
    // Interlaced images deliver rows in four passes.
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    // Columns are clipped to the screen: an image 20 wide at left 90 on a screen 100 wide shows
    // its columns 0 to 9.
    const int visibleFrom = std::max(0, -desc.Left);
    const int visibleTo = std::min(desc.Width, width - desc.Left);
    uint32_t* pixels = picture.bits();
    for (int pass = 0; pass < passes; ++pass) {
      const int start = desc.Interlace ? kStart[pass] : 0;
      const int step = desc.Interlace ? kStep[pass] : 1;
      // For an interlaced image of height 10 the passes give rows 0 and 8, then 4, then 2 and 6,
      // then 1, 3, 5, 7 and 9.
      for (int row = start; row < desc.Height; row += step) {
        if (DGifGetLine(r.gif, line.data(), desc.Width) == GIF_ERROR) fail(r.gif->Error);
        const int y = desc.Top + row;
        // The row has been read by now even if it is hidden, because the decoder delivers rows in
        // sequence and each one must be consumed.
        if (y < 0 || y >= height || visibleFrom >= visibleTo) continue;
        uint32_t* out = pixels + int64_t(y) * width + desc.Left;
        for (int x = visibleFrom; x < visibleTo; ++x) out[x] = palette[line[size_t(x)]];
      }
    }
    // Assigned only after the last row, so a failure part way leaves the caller's picture as it
    // was.
    target = picture;
    return;
  }
}

namespace {

struct Quantizer {
  liq_attr* attr = liq_attr_create();
  liq_image* image = nullptr;
  liq_result* result = nullptr;
  ~Quantizer() {
    if (result) liq_result_destroy(result);
    if (image) liq_image_destroy(image);
    if (attr) liq_attr_destroy(attr);
  }
};

// Hands libimagequant our BGRA rows as opaque RGBA.
void rowToRgba(liq_color rowOut[], int row, int width, void* user) {
  const auto* bitmap = static_cast<const Bitmap32*>(user);
  const uint32_t* in = bitmap->row(row);
  for (int x = 0; x < width; ++x) {
    rowOut[x] = liq_color{redOf(in[x]), greenOf(in[x]), blueOf(in[x]), 255};
  }
}

struct GifWriter {
  GifFileType* gif = nullptr;
  ColorMapObject* map = nullptr;
  ~GifWriter() {
    if (gif) EGifCloseFile(gif, nullptr);
    if (map) GifFreeMapObject(map);
  }
};

}  // namespace

QByteArray encodeGif(const Bitmap32& bitmap) {
  if (bitmap.empty()) {
    throw PictureError("An empty picture cannot be written as GIF.");
  }
  // GIF stores width and height in 16 bits each.
  if (bitmap.width() > 65535 || bitmap.height() > 65535) {
    throw PictureError("The picture is too large for a GIF file.");
  }
  const int width = bitmap.width();
  const int height = bitmap.height();
  Quantizer q;
  if (q.attr == nullptr || liq_set_max_colors(q.attr, 256) != LIQ_OK) {
    throw PictureError("The GIF picture cannot be written: no colour quantiser.");
  }
  // The image fetches its rows through the callback, so the bitmap must outlive q.image. The
  // const_cast only suits the untyped user pointer; rowToRgba casts it back to const.
  q.image =
      liq_image_create_custom(q.attr, rowToRgba, const_cast<Bitmap32*>(&bitmap), width, height, 0);
  if (q.image == nullptr || liq_image_quantize(q.image, q.attr, &q.result) != LIQ_OK) {
    throw PictureError("The GIF picture cannot be written: colour reduction failed.");
  }
  liq_set_dithering_level(q.result, 0.0f);
  std::vector<uint8_t> indices(size_t(width) * size_t(height));
  if (liq_write_remapped_image(q.result, q.image, indices.data(), indices.size()) != LIQ_OK) {
    throw PictureError("The GIF picture cannot be written: colour mapping failed.");
  }
  // Fetched after remapping, which can still adjust the palette; colours taken earlier might not
  // match the indices.
  const liq_palette* palette = liq_get_palette(q.result);

  // Declared before the writer and so destroyed after it: when an error unwinds, closing the file
  // in ~GifWriter can still append here.
  QByteArray bytes;
  GifWriter w;
  int error = 0;
  GifColorType colors[256] = {};
  for (unsigned i = 0; i < palette->count && i < 256; ++i) {
    colors[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
  }
  // A GIF colour table holds a power of two entries.
  int tableSize = 2;
  while (tableSize < int(palette->count)) tableSize *= 2;
  // For 5 colours the loop stops at 8, and entries 5 to 7 stay black from the zeroed array. A
  // single colour still gets a table of 2.
  w.map = GifMakeMapObject(tableSize, colors);
  w.gif = EGifOpen(&bytes, writeToMemory, &error);
  if (w.map == nullptr || w.gif == nullptr) {
    throw PictureError("The GIF picture cannot be written: out of memory.");
  }
  const auto check = [&](int status) {
    if (status == GIF_ERROR) {
      const char* text = GifErrorString(w.gif->Error);
      throw PictureError(std::string("The GIF picture cannot be written: ") +
                         (text ? text : "encoder error") + ".");
    }
  };
  check(EGifPutScreenDesc(w.gif, width, height, w.map->BitsPerPixel, 0, w.map));
  // The null map means no local table, so the indices refer to the screen's table written just
  // before.
  check(EGifPutImageDesc(w.gif, 0, 0, width, height, false, nullptr));
  for (int y = 0; y < height; ++y) {
    check(EGifPutLine(w.gif, indices.data() + size_t(y) * size_t(width), width));
  }
  // Closing writes the trailer and releases the handle. The pointer is cleared before the status
  // is checked, or the throw would make ~GifWriter close it a second time.
  const int closed = EGifCloseFile(w.gif, &error);
  w.gif = nullptr;
  if (closed == GIF_ERROR) {
    throw PictureError("The GIF picture cannot be written: the file could not be finished.");
  }
  return bytes;
}

}  // namespace fotelle

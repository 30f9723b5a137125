#include "imaging/jpeg_codec.h"

#include "imaging/colour_profile.h"
#include "imaging/picture_error.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>
// jerror.h needs jpeglib.h first.
#include <jerror.h>

namespace fotelle {

namespace {

// A progressive file can hold thousands of tiny scans that each cost a pass over
// the whole coefficient buffer; real encoders write about ten.
constexpr int kMaxProgressiveScans = 1000;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool damaged;  // a warning that means the picture is incomplete
  char damageMessage[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) {
    return;  // trace messages
  }
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  switch (cinfo->err->msg_code) {
    // These mean that pixels are missing or made up. A file cut inside a scan
    // reports JWRN_HIT_MARKER after JWRN_JPEG_EOF; the end-of-file warning alone
    // only means the end marker is missing after complete data, which passes,
    // as do extraneous bytes between markers and unknown markers.
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      if (!err->damaged) {
        err->damaged = true;
        (*cinfo->err->format_message)(cinfo, err->damageMessage);
      }
      break;
    default:
      break;
  }
}

void onProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->is_decompressor && d->input_scan_number > kMaxProgressiveScans) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "too many progressive scans");
    std::longjmp(err->jump, 1);
  }
}

void installErrorManager(j_common_ptr cinfo, ErrorManager& err) {
  cinfo->err = jpeg_std_error(&err.pub);
  err.pub.error_exit = onError;
  err.pub.emit_message = onMessage;
  err.message[0] = 0;
  err.damaged = false;
  err.damageMessage[0] = 0;
}

struct Decompressor {
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  jpeg_progress_mgr progress{};
  bool created = false;
  ~Decompressor() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

// Adobe writes CMYK inverted (0 = full ink); others write it plain.
void cmykRowToPixels(const uint8_t* cmyk, uint32_t* out, int width, bool inverted) {
  for (int x = 0; x < width; ++x) {
    uint32_t c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    out[x] = argb(255, (c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
    cmyk += 4;
  }
}

// What libjpeg allocates for the coefficients of a file of several scans: the
// whole picture's blocks (64 coefficients of 2 bytes each, per component,
// rounded up to whole MCUs), however small the output is scaled.
int64_t coefficientBytes(const jpeg_decompress_struct& cinfo) {
  if (!cinfo.progressive_mode && !jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&cinfo))) {
    return 0;
  }
  auto roundUp = [](int64_t v, int64_t m) { return (v + m - 1) / m * m; };
  int64_t blocks = 0;
  for (int i = 0; i < cinfo.num_components; ++i) {
    const jpeg_component_info& c = cinfo.comp_info[i];
    blocks +=
        roundUp(c.width_in_blocks, c.h_samp_factor) * roundUp(c.height_in_blocks, c.v_samp_factor);
  }
  return blocks * DCTSIZE2 * int64_t(sizeof(JCOEF));
}

// Keeps the APP2 segments, where the colour profile travels.
void saveProfileMarkers(j_decompress_ptr cinfo) {
  jpeg_save_markers(cinfo, JPEG_APP0 + 2, 0xFFFF);
}

std::vector<uint8_t> takeIccProfile(j_decompress_ptr cinfo) {
  JOCTET* icc = nullptr;
  unsigned int size = 0;
  std::vector<uint8_t> out;
  if (jpeg_read_icc_profile(cinfo, &icc, &size) && icc != nullptr) {
    out.assign(icc, icc + size);
  }
  std::free(icc);
  return out;
}

std::string failure(const char* what) {
  return std::string("The JPEG picture cannot be read: ") + what + ".";
}

}  // namespace

void decodeJpeg(std::span<const uint8_t> data, Bitmap32& target, int scaleDenom) {
  // Everything the error jump could skip over is declared before setjmp.
  Decompressor d;
  std::vector<uint8_t> cmykRow;
  std::vector<uint8_t> icc;
  std::optional<SrgbConversion> conversion;
  std::optional<RowConversion> rowConversion;
  JSAMPROW rows[16];
  installErrorManager(reinterpret_cast<j_common_ptr>(&d.cinfo), d.err);
  if (setjmp(d.err.jump)) {
    throw PictureError(failure(d.err.message));
  }
  jpeg_create_decompress(&d.cinfo);
  d.created = true;
  d.progress.progress_monitor = onProgress;
  d.cinfo.progress = &d.progress;
  jpeg_mem_src(&d.cinfo, data.data(), static_cast<unsigned long>(data.size()));
  saveProfileMarkers(&d.cinfo);
  jpeg_read_header(&d.cinfo, TRUE);

  const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
  icc = takeIccProfile(&d.cinfo);
  if (!icc.empty()) {
    conversion =
        SrgbConversion::fromIcc(icc, !cmyk                      ? ProfilePixels::Rgb
                                     : d.cinfo.saw_Adobe_marker ? ProfilePixels::CmykInverted
                                                                : ProfilePixels::Cmyk);
  }
  d.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  d.cinfo.scale_num = 1;
  d.cinfo.scale_denom =
      static_cast<unsigned>(scaleDenom == 2 || scaleDenom == 4 || scaleDenom == 8 ? scaleDenom : 1);
  jpeg_calc_output_dimensions(&d.cinfo);
  checkDecodeMemory(d.cinfo.output_width, d.cinfo.output_height, coefficientBytes(d.cinfo));
  // A second guard inside libjpeg: its large buffers fail rather than grow past
  // the budget.
  d.cinfo.mem->max_memory_to_use = long(pictureMemoryBudget());
  jpeg_start_decompress(&d.cinfo);
  if (d.err.damaged) {
    throw PictureError(failure(d.err.damageMessage));
  }
  const int width = int(d.cinfo.output_width);
  const int height = int(d.cinfo.output_height);
  target.setSize(width, height);
  if (cmyk) {
    cmykRow.resize(size_t(width) * 4);
  }
  const bool cmykProfile = cmyk && conversion;
  // RGB rows are converted behind the decoder, band by band.
  if (conversion && !cmyk) rowConversion.emplace(*conversion, target);
  uint32_t* pixels = target.bits();
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    const int y = int(d.cinfo.output_scanline);
    if (cmyk) {
      rows[0] = cmykRow.data();
      jpeg_read_scanlines(&d.cinfo, rows, 1);
      if (cmykProfile) {
        conversion->applyCmykRow(cmykRow.data(), pixels + int64_t(y) * width, width);
      } else {
        cmykRowToPixels(cmykRow.data(), pixels + int64_t(y) * width, width,
                        d.cinfo.saw_Adobe_marker);
      }
    } else {
      const int n = std::min(16, height - y);
      for (int i = 0; i < n; ++i) {
        rows[i] = reinterpret_cast<JSAMPROW>(pixels + int64_t(y + i) * width);
      }
      jpeg_read_scanlines(&d.cinfo, rows, JDIMENSION(n));
    }
    if (d.err.damaged) {
      throw PictureError(failure(d.err.damageMessage));
    }
    if (rowConversion) rowConversion->rowsDone(int(d.cinfo.output_scanline));
  }
  // Whatever follows the last row (a missing end marker, trailing bytes) does
  // not change the picture, so the rest of the file is not read.
  jpeg_abort_decompress(&d.cinfo);
  if (rowConversion) rowConversion->finish();
}

std::vector<uint8_t> jpegIccProfile(std::span<const uint8_t> data) {
  Decompressor d;
  std::vector<uint8_t> icc;
  installErrorManager(reinterpret_cast<j_common_ptr>(&d.cinfo), d.err);
  if (setjmp(d.err.jump)) {
    return {};
  }
  jpeg_create_decompress(&d.cinfo);
  d.created = true;
  jpeg_mem_src(&d.cinfo, data.data(), static_cast<unsigned long>(data.size()));
  saveProfileMarkers(&d.cinfo);
  jpeg_read_header(&d.cinfo, TRUE);
  icc = takeIccProfile(&d.cinfo);
  return icc;
}

namespace {

struct Compressor {
  jpeg_compress_struct cinfo{};
  ErrorManager err{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  bool created = false;
  ~Compressor() {
    if (created) jpeg_destroy_compress(&cinfo);
    std::free(buffer);
  }
};

// Encodes `height` rows of `width` pixels, each row `rowAt(y)` in
// `colourSpace`, stored in the file as `stored` (JCS_UNKNOWN: as libjpeg
// chooses for that space).
template <typename RowAt>
QByteArray encodeRows(int width, int height, J_COLOR_SPACE colourSpace, int components,
                      J_COLOR_SPACE stored, int quality, int dotsPerInch, RowAt rowAt) {
  if (width <= 0 || height <= 0) {
    throw PictureError("An empty picture cannot be written as JPEG.");
  }
  if (width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) {
    throw PictureError("The picture is too large for a JPEG file.");
  }
  Compressor c;
  JSAMPROW rows[16];
  installErrorManager(reinterpret_cast<j_common_ptr>(&c.cinfo), c.err);
  if (setjmp(c.err.jump)) {
    throw PictureError(std::string("The JPEG picture cannot be written: ") + c.err.message + ".");
  }
  jpeg_create_compress(&c.cinfo);
  c.created = true;
  jpeg_mem_dest(&c.cinfo, &c.buffer, &c.size);
  c.cinfo.image_width = JDIMENSION(width);
  c.cinfo.image_height = JDIMENSION(height);
  c.cinfo.input_components = components;
  c.cinfo.in_color_space = colourSpace;
  jpeg_set_defaults(&c.cinfo);
  if (stored != JCS_UNKNOWN) jpeg_set_colorspace(&c.cinfo, stored);
  jpeg_set_quality(&c.cinfo, quality, TRUE);
  if (dotsPerInch > 0) {
    c.cinfo.write_JFIF_header = TRUE;
    c.cinfo.density_unit = 1;  // dots per inch
    c.cinfo.X_density = UINT16(std::min(dotsPerInch, 65535));
    c.cinfo.Y_density = c.cinfo.X_density;
  }
  jpeg_start_compress(&c.cinfo, TRUE);
  while (c.cinfo.next_scanline < c.cinfo.image_height) {
    const int y = int(c.cinfo.next_scanline);
    const int n = std::min(16, height - y);
    // libjpeg only reads through these pointers, and into memory it takes
    // all the rows given: the next batch starts sixteen rows on.
    for (int i = 0; i < n; ++i) rows[i] = const_cast<JSAMPROW>(rowAt(y + i));
    jpeg_write_scanlines(&c.cinfo, rows, JDIMENSION(n));
  }
  jpeg_finish_compress(&c.cinfo);
  return QByteArray(reinterpret_cast<const char*>(c.buffer), qsizetype(c.size));
}

}  // namespace

QByteArray encodeJpeg(const Bitmap32& bitmap, int quality, int dotsPerInch) {
  const uint32_t* pixels = bitmap.constBits();
  const int width = bitmap.width();
  return encodeRows(
      width, bitmap.height(), JCS_EXT_BGRX, 4, JCS_UNKNOWN, quality, dotsPerInch,
      [&](int y) { return reinterpret_cast<const JSAMPLE*>(pixels + int64_t(y) * width); });
}

QByteArray encodeCmykJpeg(int width, int height, const std::function<const uint8_t*(int)>& rowAt,
                          int quality) {
  // As YCCK (the inverted C, M and Y taken as RGB into YCbCr, K as it is)
  // with the two chroma channels at half size, as RGB pictures are written:
  // about half the size of plain CMYK with the detail of K and lightness
  // kept. libjpeg writes the Adobe marker that names the transform.
  return encodeRows(width, height, JCS_CMYK, 4, JCS_YCCK, quality, 0, rowAt);
}

}  // namespace fotelle

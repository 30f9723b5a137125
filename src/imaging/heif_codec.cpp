#include "imaging/heif_codec.h"

#include "imaging/colour_profile.h"
#include "imaging/picture_error.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fotelle {

namespace {

struct ContextFree {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleRelease {
  void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageRelease {
  void operator()(heif_image* i) const { heif_image_release(i); }
};
struct OptionsFree {
  void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;
using Image = std::unique_ptr<heif_image, ImageRelease>;

// A grid or overlay canvas, and each of its tiles, is allocated by libheif
// from sizes of its own boxes, which need not match the picture's: a side
// limit makes libheif refuse them before it allocates. The side of a square
// picture of the pixel budget, 16384 at most (2^28 pixels; HEVC codes at
// most 8192 a side, and phone panoramas stay below it).
int sideLimit() {
  return std::clamp(int(std::sqrt(double(pictureMemoryBudget() / 4))), 4096, 16384);
}

[[noreturn]] void fail(const heif_error& e) {
  if (e.subcode == heif_suberror_Security_limit_exceeded) {
    throw PictureError("The picture is too large (its HEIF boxes declare more than " +
                       std::to_string(sideLimit()) + " pixels a side).");
  }
  throw PictureError(std::string("The HEIF picture cannot be read: ") +
                     (e.message != nullptr && *e.message ? e.message : "unknown error") + ".");
}

void check(const heif_error& e) {
  if (e.code != heif_error_Ok) fail(e);
}

// The container is parsed in place: `data` outlives the context.
Context openContext(std::span<const uint8_t> data) {
  Context ctx(heif_context_alloc());
  if (!ctx) throw PictureError("Not enough memory to read the HEIF picture.");
  heif_context_set_maximum_image_size_limit(ctx.get(), sideLimit());
  check(heif_context_read_from_memory_without_copy(ctx.get(), data.data(), data.size(), nullptr));
  return ctx;
}

Handle primaryOf(heif_context* ctx) {
  heif_image_handle* h = nullptr;
  check(heif_context_get_primary_image_handle(ctx, &h));
  return Handle(h);
}

// What the handle's colour box says, as a conversion to sRGB.
std::optional<SrgbConversion> conversionOf(const heif_image_handle* h) {
  const size_t iccSize = heif_image_handle_get_raw_color_profile_size(h);
  if (iccSize > 0 && iccSize < (size_t(64) << 20)) {
    std::vector<uint8_t> icc(iccSize);
    if (heif_image_handle_get_raw_color_profile(h, icc.data()).code == heif_error_Ok) {
      return SrgbConversion::fromIcc(icc);
    }
  }
  heif_color_profile_nclx* nclx = nullptr;
  const bool found = heif_image_handle_get_nclx_color_profile(h, &nclx).code == heif_error_Ok;
  // libheif may hand over a profile with an error; it is ours to free either way.
  const int primaries = found && nclx ? int(nclx->color_primaries) : 0;
  if (nclx) heif_nclx_color_profile_free(nclx);
  return found ? SrgbConversion::fromPrimaries(primaries) : std::nullopt;
}

// Decodes one image of the file (the primary picture or its thumbnail, which
// takes the primary picture's colours when it states none of its own).
void decodeHandle(const heif_image_handle* h, Bitmap32& target,
                  const heif_image_handle* colourFallback = nullptr) {
  const int width = heif_image_handle_get_width(h);
  const int height = heif_image_handle_get_height(h);
  const bool alpha = heif_image_handle_has_alpha_channel(h) != 0;
  // libheif keeps the coded planes (two bytes a sample above 8 bits) and the
  // interleaved picture it makes of them besides ours.
  const int64_t sampleBytes = heif_image_handle_get_luma_bits_per_pixel(h) > 8 ? 2 : 1;
  const int64_t planes = int64_t(width) * height * (alpha ? 4 : 3) * sampleBytes;
  checkDecodeMemory(width, height, planes + int64_t(width) * height * (alpha ? 4 : 3));

  std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
  if (!options) throw PictureError("Not enough memory to read the HEIF picture.");
  options->convert_hdr_to_8bit = 1;
  heif_image* decoded = nullptr;
  check(heif_decode_image(h, &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                          options.get()));
  const Image image(decoded);
  const int w = heif_image_get_primary_width(image.get());
  const int hgt = heif_image_get_primary_height(image.get());
  int stride = 0;
  const uint8_t* plane =
      heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  if (plane == nullptr || w <= 0 || hgt <= 0 || w > width || hgt > height ||
      stride < w * (alpha ? 4 : 3)) {
    throw PictureError("The HEIF picture cannot be read: the decoder gave no picture.");
  }
  target.setSize(w, hgt);
  const bool premultiplied = alpha && heif_image_is_premultiplied_alpha(image.get()) != 0;
  for (int y = 0; y < hgt; ++y) {
    const uint8_t* s = plane + int64_t(y) * stride;
    uint32_t* out = target.row(y);
    if (!alpha) {
      for (int x = 0; x < w; ++x, s += 3) out[x] = argb(255, s[0], s[1], s[2]);
      continue;
    }
    for (int x = 0; x < w; ++x, s += 4) {
      const uint32_t a = s[3];
      if (premultiplied && a > 0 && a < 255) {
        auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        out[x] = argb(a, un(s[0]), un(s[1]), un(s[2]));
      } else {
        out[x] = argb(a, s[0], s[1], s[2]);
      }
    }
  }
  const bool ownColours =
      heif_image_handle_get_color_profile_type(h) != heif_color_profile_type_not_present;
  const heif_image_handle* colours = ownColours || !colourFallback ? h : colourFallback;
  if (const auto conversion = conversionOf(colours)) conversion->apply(target);
}

}  // namespace

QSize heifSize(std::span<const uint8_t> data) {
  try {
    const Context ctx = openContext(data);
    const Handle h = primaryOf(ctx.get());
    return QSize(heif_image_handle_get_width(h.get()), heif_image_handle_get_height(h.get()));
  } catch (const PictureError&) {
    return {};
  }
}

void decodeHeif(std::span<const uint8_t> data, Bitmap32& target) {
  const Context ctx = openContext(data);
  const Handle h = primaryOf(ctx.get());
  decodeHandle(h.get(), target);
}

bool decodeHeifThumbnail(std::span<const uint8_t> data, Bitmap32& target, QSize& pictureSize) {
  try {
    const Context ctx = openContext(data);
    const Handle h = primaryOf(ctx.get());
    pictureSize =
        QSize(heif_image_handle_get_width(h.get()), heif_image_handle_get_height(h.get()));
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_thumbnail_IDs(h.get(), &id, 1) < 1) return false;
    heif_image_handle* t = nullptr;
    check(heif_image_handle_get_thumbnail(h.get(), id, &t));
    const Handle thumb(t);
    Bitmap32 small;
    decodeHandle(thumb.get(), small, h.get());
    target = std::move(small);
    return true;
  } catch (const PictureError&) {
    return false;  // the picture itself may still be readable
  }
}

}  // namespace fotelle

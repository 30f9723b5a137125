/*
 * Decodes a WebP still, or the first frame of an animation, into a Bitmap32. decodeWebp reads the
 * bitstream features to choose the decoder; both decoders produce the same B, G, R, A layout,
 * after which the colour profile and then the orientation from the metadata chunks are applied.
 * webpSize follows the same animation and orientation rules without decoding pixels, but answers
 * bad data with an invalid size where decodeWebp throws.
 */
#include "imaging/webp_codec.h"

#include "imaging/colour_profile.h"
#include "imaging/exif_orientation.h"
#include "imaging/picture_error.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace fotelle {

namespace {

// These deleters let unique_ptr release libwebp's C objects when fail() throws halfway.
struct DemuxDelete {
  void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};
struct AnimDelete {
  void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};

const char* statusText(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
      return "not enough memory";
    case VP8_STATUS_INVALID_PARAM:
      return "invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR:
      return "the data is damaged";
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      return "a feature is not supported";
    case VP8_STATUS_NOT_ENOUGH_DATA:
      return "the file ends early";
    default:
      return "unknown error";
  }
}

[[noreturn]] void fail(const char* what) {
  throw PictureError(std::string("The WebP picture cannot be read: ") + what + ".");
}

// The metadata chunks of an extended file; empty when it has none.
struct Chunks {
  std::vector<uint8_t> icc;
  std::vector<uint8_t> exif;
};

Chunks chunksOf(std::span<const uint8_t> data) {
  Chunks out;
  const WebPData whole{data.data(), data.size()};
  const std::unique_ptr<WebPDemuxer, DemuxDelete> demux(WebPDemux(&whole));
  // A file the demuxer refuses yields empty chunks, not an error, so missing metadata alone does
  // not stop a picture from being read.
  if (!demux) return out;
  const uint32_t flags = WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS);
  auto take = [&](const char* fourcc, uint32_t flag, std::vector<uint8_t>& into) {
    WebPChunkIterator it;
    // Chunk numbers start at 1, so this takes the first chunk of that name. The iterator is
    // released only after a successful get, once its bytes have been copied.
    if ((flags & flag) && WebPDemuxGetChunk(demux.get(), fourcc, 1, &it)) {
      into.assign(it.chunk.bytes, it.chunk.bytes + it.chunk.size);
      WebPDemuxReleaseChunkIterator(&it);
    }
  };
  take("ICCP", ICCP_FLAG, out.icc);
  take("EXIF", EXIF_FLAG, out.exif);
  return out;
}

void decodeStill(std::span<const uint8_t> data, const WebPBitstreamFeatures& f, Bitmap32& target) {
  // The declared size is checked before setSize allocates. No extra working memory is counted,
  // since the pixels go straight into the target.
  checkDecodeMemory(f.width, f.height, 0);
  target.setSize(f.width, f.height);
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) fail("the library does not match");
  // Bytes B, G, R, A are the words of a Bitmap32; written straight into it.
  config.output.colorspace = MODE_BGRA;
  // Makes libwebp write into the target instead of allocating its own buffer. The stride is in
  // bytes, so a row of 100 pixels takes 400, and the target must not be resized until decoding is
  // over.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = reinterpret_cast<uint8_t*>(target.bits());
  config.output.u.RGBA.stride = f.width * 4;
  config.output.u.RGBA.size = size_t(target.pixelCount()) * 4;
  const VP8StatusCode status = WebPDecode(data.data(), data.size(), &config);
  // Called before the status is tested so that a failure does not skip it. It leaves the pixels
  // alone because the memory is marked as external.
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) fail(statusText(status));
}

void decodeFirstFrame(std::span<const uint8_t> data, Bitmap32& target) {
  // The decoder allocates its two canvases as soon as it is made: the canvas
  // the header declares is checked first.
  const WebPData whole{data.data(), data.size()};
  {
    const std::unique_ptr<WebPDemuxer, DemuxDelete> demux(WebPDemux(&whole));
    if (!demux) fail("the animation is damaged");
    const int64_t w = WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH);
    const int64_t h = WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT);
    // Two canvases at 4 bytes a pixel make 8: 1000 x 500 pixels need 4,000,000 bytes. The sides
    // are held as int64_t so that the product is not formed in int.
    checkDecodeMemory(w, h, w * h * 8);
  }
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) fail("the library does not match");
  // The BGRA mode whose colours are not premultiplied by alpha, the same one decodeStill asks for.
  options.color_mode = MODE_BGRA;
  options.use_threads = 0;
  const std::unique_ptr<WebPAnimDecoder, AnimDelete> decoder(WebPAnimDecoderNew(&whole, &options));
  if (!decoder) fail("the animation is damaged");
  WebPAnimInfo info;
  if (!WebPAnimDecoderGetInfo(decoder.get(), &info)) fail("the animation is damaged");
  const int w = int(info.canvas_width), h = int(info.canvas_height);
  uint8_t* frame = nullptr;
  int timestamp = 0;
  if (!WebPAnimDecoderGetNext(decoder.get(), &frame, &timestamp) || frame == nullptr) {
    fail("the first frame is damaged");
  }
  target.setSize(w, h);
  // The frame is a full canvas that belongs to the decoder, so it is copied before the decoder is
  // destroyed at the end of this function.
  std::memcpy(target.bits(), frame, size_t(target.pixelCount()) * 4);
}

}  // namespace

QSize webpSize(std::span<const uint8_t> data) {
  WebPBitstreamFeatures f;
  if (WebPGetFeatures(data.data(), data.size(), &f) != VP8_STATUS_OK) return {};
  QSize size(f.width, f.height);
  if (f.has_animation) {
    const WebPData whole{data.data(), data.size()};
    // The partial demuxer also accepts data that ends early, so the canvas size can be had without
    // the whole animation. Its state output is not needed, hence the null.
    const std::unique_ptr<WebPDemuxer, DemuxDelete> demux(WebPDemuxPartial(&whole, nullptr));
    if (!demux) return {};
    // The canvas is what decodeFirstFrame sizes its bitmap to, so the reported size matches the
    // decoded one.
    size = QSize(int(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH)),
                 int(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT)));
  }
  const int orientation = exifBlockOrientation(chunksOf(data).exif);
  return orientationSwapsSides(orientation) ? size.transposed() : size;
}

void decodeWebp(std::span<const uint8_t> data, Bitmap32& target) {
  WebPBitstreamFeatures f;
  const VP8StatusCode status = WebPGetFeatures(data.data(), data.size(), &f);
  if (status != VP8_STATUS_OK) fail(statusText(status));
  if (f.has_animation) {
    decodeFirstFrame(data, target);
  } else {
    decodeStill(data, f, target);
  }
  const Chunks chunks = chunksOf(data);
  convertToSrgb(chunks.icc, target);
  // Orientation 1 is upright already, so the turned copy is made only for other values.
  if (const int orientation = exifBlockOrientation(chunks.exif); orientation != 1) {
    target = orientedPicture(target, orientation);
  }
}

}  // namespace fotelle

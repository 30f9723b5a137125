#pragma once

namespace fotelle {

// While one lives, large pixel buffers that are let go of are kept (at most
// four, 256 MiB) for the next picture of about their size: its pages are
// mapped already, where a new buffer's pages must be taken and zeroed by the
// kernel, a fifth of an export's time. The last one to end frees them. For
// work that lets pictures go as it makes new ones, such as an export that
// draws each layer as it is built; the editor keeps nothing between uses.
class ReusePixelBuffers {
 public:
  ReusePixelBuffers();
  ~ReusePixelBuffers();
  ReusePixelBuffers(const ReusePixelBuffers&) = delete;
  ReusePixelBuffers& operator=(const ReusePixelBuffers&) = delete;
};

}  // namespace fotelle

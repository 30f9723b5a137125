#pragma once

#include <stdexcept>
#include <string>

namespace fotelle {

// Raised by the decoders, encoders and writers when a picture file cannot be read
// or written. The message names the file and what is wrong with it.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace fotelle

#pragma once

#include <cstdint>

namespace fotelle {

// What a content layer is. The values are stored in project files.
enum LayerKind : uint8_t {
  lkPhoto = 0,
  lkClipart = 1,
  lkText = 2,
  lkPlaceholder = 3,
  lkFrame = 4,
  lkCustomClipart = 7,
};

}  // namespace fotelle

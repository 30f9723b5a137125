#pragma once

namespace fotelle {

// The pages of the side panel, in the order the panel holds them. Code names
// a page by its value; the window gives each its widget and title.
enum class SidePage {
  ImportPhoto,
  Mask,
  SubFrame,
  Save,
  Clipart,
  Text,
  Print,
  Frame,
  Filter,
  FilterParameter,
  Collage,
};
inline constexpr int kSidePageCount = int(SidePage::Collage) + 1;

}  // namespace fotelle

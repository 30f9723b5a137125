#pragma once

namespace fotelle {

// The program's version, shown in the window title and written into projects.
inline constexpr const char* VersionText = "2.1.20110329";
inline constexpr const char* ProgramTitle = "Fotelle";

}  // namespace fotelle

#pragma once

#include "editor/controller.h"
#include "output/wallpaper.h"

#include <memory>

namespace fotelle {

// Save as Wallpaper: the option dialog, the flattened page written as
// FTLWallpaper.bmp, and the running desktop told to show it.
class WallpaperController : public Controller {
  Q_OBJECT

 public:
  WallpaperController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                      QObject* parent = nullptr);
  ~WallpaperController() override;

  void saveAsWallpaper();

  // Tests put a recording runner here instead of the real desktop.
  void setRunner(std::unique_ptr<DesktopRunner> runner);

 private:
  std::unique_ptr<DesktopRunner> runner_;
};

}  // namespace fotelle

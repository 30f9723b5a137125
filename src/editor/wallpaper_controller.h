#pragma once

#include "editor/controller.h"
#include "output/wallpaper.h"

#include <functional>
#include <memory>

namespace fotelle {

class WallpaperDialog;

// Save as Wallpaper: the option dialog, the flattened page written as
// FTLWallpaper.bmp, and the running desktop told to show it.
class WallpaperController : public Controller {
  Q_OBJECT

 public:
  WallpaperController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                      QObject* parent = nullptr);
  ~WallpaperController() override;

  void saveAsWallpaper();

  // Tests put a recording runner here instead of the real desktop, and may
  // answer the dialog themselves once it is shown.
  void setRunner(std::unique_ptr<DesktopRunner> runner);
  void setDialogHook(std::function<void(WallpaperDialog&)> hook) { dialogHook_ = std::move(hook); }

 private:
  std::unique_ptr<DesktopRunner> runner_;
  std::function<void(WallpaperDialog&)> dialogHook_;
};

}  // namespace fotelle

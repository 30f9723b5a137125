/*
 * Carries a wallpaper request from the menu action to the desktop: ask for a style, write the page
 * to a file in the user data folder, then have the runner apply that file. The file must exist
 * before the desktop is told its path. Each failure ends in an error message.
 */
#include "editor/export/wallpaper_controller.h"

#include "editor/export/wallpaper_dialog.h"
#include "imaging/picture_error.h"
#include "persistence/settings_file.h"

namespace fotelle {

WallpaperController::WallpaperController(EditorState& state, ActionSet& actions,
                                         EditorSurface& surface, QObject* parent)
    : Controller(state, actions, surface, parent),
      runner_(std::make_unique<SystemDesktopRunner>()) {
  attach(ActionId::SaveAsWallpaper, [this] { saveAsWallpaper(); });
}

WallpaperController::~WallpaperController() = default;

// Takes ownership and destroys the previous runner. The new one must not be null, because
// saveAsWallpaper dereferences it unconditionally.
void WallpaperController::setRunner(std::unique_ptr<DesktopRunner> runner) {
  runner_ = std::move(runner);
}

void WallpaperController::saveAsWallpaper() {
  WallpaperDialog dialog(state_.texts(), state_.prompter(), surface_.dialogParent());
  state_.dialogs().run(dialog);
  if (!dialog.chosen()) return;  // cancelled: nothing written, the desktop left alone

  const QString path = wallpaperFilePath(userDataFolder());
  try {
    WriteWallpaperPicture(document(), path);
  } catch (const PictureError& e) {
    // A failed write ends here, so the desktop is never pointed at a picture that was not
    // completed.
    state_.prompter().error(QString::fromStdString(e.what()), path);
    return;
  }
  const WallpaperOutcome outcome = SetDesktopWallpaper(path, *dialog.chosen(), *runner_,
                                                       qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
  if (outcome.applied) {
    state_.ShowStatus("The desktop wallpaper is set.");
    return;
  }
  QString detail = state_.text("Tried:") + "\n" + outcome.tried.join('\n');
  if (!outcome.failure.isEmpty()) detail += "\n" + outcome.failure;
  detail += "\n" + state_.text("The picture is kept in %s").replace("%s", path);
  state_.prompter().error(state_.text("The desktop wallpaper could not be set."), detail);
}

}  // namespace fotelle

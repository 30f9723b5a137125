#include "editor/action_icons.h"

#include "editor/action_set.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHash>

namespace fotelle {

namespace {

// Action object name -> icon name. Standard names where the freedesktop
// naming list has the command; the language choices are left out on purpose:
// they are checked items, and an icon would take the place of the check mark.
const QHash<QString, QString>& iconNames() {
  static const QHash<QString, QString> names = {
      {"NewProject", "document-new"},
      {"OpenProject", "document-open"},
      {"SaveAsImage", "image-x-generic"},
      {"SaveAsPdf", "application-pdf"},
      {"SaveAsWallpaper", "preferences-desktop-wallpaper"},
      {"SaveProject", "document-save"},
      {"SaveProjectAs", "document-save-as"},
      {"SaveAsTemplate", "fotelle-save-template"},
      {"PaperSettings", "document-page-setup"},
      {"PrintPreview", "document-print-preview"},
      {"PrintSetup", "document-print-preview"},
      {"Print", "document-print"},
      {"Exit", "application-exit"},
      {"Undo", "edit-undo"},
      {"Redo", "edit-redo"},
      {"Cut", "edit-cut"},
      {"Copy", "edit-copy"},
      {"Paste", "edit-paste"},
      {"Delete", "edit-delete"},
      {"SelectAll", "edit-select-all"},
      {"FlipH", "object-flip-horizontal"},
      {"FlipV", "object-flip-vertical"},
      {"Rotate90", "object-rotate-right"},
      {"ImageSettings", "document-properties"},
      {"AddPhoto", "insert-image"},
      {"AddWebCam", "camera-web"},
      {"PutWebCam", "camera-web"},
      {"AddClipart", "fotelle-clipart"},
      {"AddText", "insert-text"},
      {"Mask", "fotelle-mask"},
      {"DelMask", "fotelle-mask-delete"},
      {"SubFrame", "fotelle-subframe"},
      {"DelSubFrame", "fotelle-subframe-delete"},
      {"Frame", "fotelle-frame"},
      {"DelFrame", "fotelle-frame-delete"},
      {"Shadow", "fotelle-shadow"},
      {"DelShadow", "fotelle-shadow-delete"},
      {"Transparent", "fotelle-transparency"},
      {"Crop", "transform-crop"},
      {"ZoomIn", "zoom-in"},
      {"ZoomOut", "zoom-out"},
      {"Preview", "view-preview"},
      {"SendToFront", "go-up"},
      {"SendToBack", "go-down"},
      {"LayerTop", "go-top"},
      {"LayerBottom", "go-bottom"},
      {"Lock", "changes-prevent"},
      {"Unlock", "changes-allow"},
      {"PhotoFilter", "fotelle-filter"},
      {"HelpContents", "help-contents"},
      {"DownloadTemplates", "folder-download"},
      {"CheckUpdates", "system-software-update"},
      {"About", "help-about"},
      {"MoreLanguages", "preferences-desktop-locale"},
      // Not actions of the set: the toolbar's "More..." and the pop-up's
      // Layer sub-menu.
      {"More", "view-more"},
      {"LayerMenu", "fotelle-layers"},
  };
  return names;
}

}  // namespace

QString ActionIcons::nameOf(const QString& actionName) {
  return iconNames().value(actionName);
}

QStringList ActionIcons::allNames() {
  QStringList names = iconNames().values();
  names.sort();
  names.removeDuplicates();
  return names;
}

QString ActionIcons::bundledFile(const QString& iconName) const {
  return QDir(programDir_).filePath("icons/actions/" + iconName + ".svg");
}

QIcon ActionIcons::icon(const QString& iconName) const {
  if (iconName.isEmpty()) return {};
  // The SVG icon engine draws the bundled file afresh at each size and
  // screen scale.
  const QString file = bundledFile(iconName);
  const QIcon bundled = QFile::exists(file) ? QIcon(file) : QIcon();
  if (iconName.startsWith("fotelle-")) return bundled;
  return QIcon::fromTheme(iconName, bundled);
}

void ActionIcons::apply(ActionSet& actions) const {
  for (QAction* a : actions.all()) {
    const QString name = nameOf(a->objectName());
    if (!name.isEmpty()) a->setIcon(icon(name));
  }
}

}  // namespace fotelle

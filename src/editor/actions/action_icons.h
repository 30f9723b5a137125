#pragma once

#include "editor/actions/action_table.h"

#include <QIcon>
#include <QString>
#include <QStringList>

namespace fotelle {

class ActionSet;

// The icons of the commands: each row of the action table names a
// freedesktop icon, taken from the desktop's icon theme when it has it, else
// from the bundled SVG set the asset generator draws into
// `programDir`/icons/actions (the collage's own commands have "fotelle-"
// names no theme knows).
class ActionIcons {
 public:
  // Icons of controls that are no command: the toolbar's "More..." and the
  // canvas pop-up's Layer sub-menu.
  static constexpr const char* kMoreIcon = "view-more";
  static constexpr const char* kLayerMenuIcon = "fotelle-layers";

  explicit ActionIcons(const QString& programDir) : programDir_(programDir) {}

  // The icon name of a command; empty for one without an icon.
  static QString nameOf(ActionId id);
  // Every icon name the editor shows: the bundled set must hold each.
  static QStringList allNames();
  // The bundled file of an icon name.
  QString bundledFile(const QString& iconName) const;

  // The icon of `iconName`: the theme's, else the bundled one.
  QIcon icon(const QString& iconName) const;
  QIcon iconOf(ActionId id) const { return icon(nameOf(id)); }
  // Gives every action of the set that has an icon name its icon.
  void apply(ActionSet& actions) const;

 private:
  QString programDir_;
};

}  // namespace fotelle

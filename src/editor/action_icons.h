#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

namespace fotelle {

class ActionSet;

// The icons of the commands: each action (by object name) has a freedesktop
// icon name, taken from the desktop's icon theme when it has it, else from the
// bundled SVG set the asset generator draws into `programDir`/icons/actions
// (the collage's own commands have "fotelle-" names no theme knows).
class ActionIcons {
 public:
  explicit ActionIcons(const QString& programDir) : programDir_(programDir) {}

  // The icon name of an action; empty for one without an icon.
  static QString nameOf(const QString& actionName);
  // Every icon name the editor shows: the bundled set must hold each.
  static QStringList allNames();
  // The bundled file of an icon name.
  QString bundledFile(const QString& iconName) const;

  // The icon of `iconName`: the theme's, else the bundled one.
  QIcon icon(const QString& iconName) const;
  QIcon iconOfAction(const QString& actionName) const { return icon(nameOf(actionName)); }
  // Gives every action of the set that has an icon name its icon.
  void apply(ActionSet& actions) const;

 private:
  QString programDir_;
};

}  // namespace fotelle

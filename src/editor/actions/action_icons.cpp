/*
 * Maps action ids to icon names through the action table, and names to icons from the desktop
 * theme or the program folder's SVG files.
 */
#include "editor/actions/action_icons.h"

#include "editor/actions/action_set.h"

#include <QAction>
#include <QDir>
#include <QFile>

namespace fotelle {

QString ActionIcons::nameOf(ActionId id) {
  const char* name = actionEntry(id).icon;
  // An entry with a null icon gives an empty name, for which icon() returns a null QIcon.
  return name ? QString::fromLatin1(name) : QString();
}

QStringList ActionIcons::allNames() {
  QStringList names = {kMoreIcon, kLayerMenuIcon};
  for (const ActionEntry& e : actionTable())
    if (e.icon) names << QString::fromLatin1(e.icon);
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
  // These names skip the theme lookup, so a missing file leaves them with a null icon.
  if (iconName.startsWith("fotelle-")) return bundled;
  return QIcon::fromTheme(iconName, bundled);
}

void ActionIcons::apply(ActionSet& actions) const {
  // Entries without an icon name are skipped, leaving their actions' current icons untouched.
  for (const ActionEntry& e : actionTable())
    if (e.icon) actions.action(e.id)->setIcon(icon(QString::fromLatin1(e.icon)));
}

}  // namespace fotelle

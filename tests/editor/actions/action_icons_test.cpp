// The commands' icons as a user meets them: on every menu item, toolbar
// button, tool column button and pop-up menu item, drawn from the bundled set
// the build writes when the desktop's theme has no such icon, sharp on a
// doubled screen, with the captions still beside them in every language.

#include "editor/actions/action_icons.h"
#include "editor/canvas/canvas_view.h"
#include "editor/main_window.h"
#include "i18n/language.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace fotelle::test {
namespace {

// Opaque pixels of an icon drawn at 24 x 24 on a screen of ratio 2.
int drawnPixels(const QIcon& icon, QSize* deviceSize = nullptr) {
  const QImage image = icon.pixmap(QSize(24, 24), 2.0).toImage();
  if (deviceSize != nullptr) *deviceSize = image.size();
  int opaque = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
  return opaque;
}

class ActionIconsTest : public WindowFixture {
 protected:
  void SetUp() override {
    if (!library.exists("icons/actions"))
      GTEST_SKIP() << "no generated library in " << library.path().toStdString();
    // A theme that has nothing: every icon comes from the bundled set.
    QIcon::setThemeName("fotelle-test-no-theme");
    QDir(program.path()).mkpath("icons/actions");
    QDir(program.path()).mkpath("Languages");
    for (const QString& name : QDir(library.filePath("icons/actions")).entryList(QDir::Files))
      QFile::copy(library.filePath("icons/actions/" + name),
                  program.filePath("icons/actions/" + name));
    for (const QString& name : QDir(library.filePath("Languages")).entryList({"*.ini"}))
      QFile::copy(library.filePath("Languages/" + name), program.filePath("Languages/" + name));
    openWindow();
  }

  // Every item a user can pick, by what it shows.
  QList<std::pair<QString, QIcon>> shownItems() {
    QList<std::pair<QString, QIcon>> items;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
      for (QAction* a : menu->actions()) {
        // The language choices show their check mark instead.
        if (a->isSeparator() || a->isCheckable()) continue;
        items.append({menu->title() + " > " + a->text(), a->icon()});
        if (a->menu() != nullptr) walk(a->menu());
      }
    };
    for (QAction* top : window->menuBar()->actions()) walk(top->menu());
    walk(window->canvas().popupMenu());
    for (QAction* a : window->findChild<QToolBar*>("Toolbar")->actions())
      items.append({"toolbar > " + a->text(), a->icon()});
    for (QPushButton* b : toolColumn()) items.append({"tool column > " + b->text(), b->icon()});
    return items;
  }
  QList<QPushButton*> toolColumn() {
    QList<QPushButton*> buttons;
    for (QPushButton* b : window->findChildren<QPushButton*>())
      if (b->isVisible() && b->height() == 33) buttons << b;
    return buttons;
  }

  QDir library{QStringLiteral(FOTELLE_PROGRAM_DIR)};
};

TEST_F(ActionIconsTest, TheBundledSetHasASharpIconForEveryName) {
  const ActionIcons icons(program.path());
  for (const QString& name : ActionIcons::allNames()) {
    ASSERT_TRUE(QFile::exists(icons.bundledFile(name))) << name.toStdString();
    QSize size;
    EXPECT_GT(drawnPixels(icons.icon(name), &size), 40) << name.toStdString();
    EXPECT_EQ(size, QSize(48, 48)) << name.toStdString() << ": drawn at the screen's pixels";
  }
}

TEST_F(ActionIconsTest, EveryItemAUserPicksShowsAnIconBesideItsCaption) {
  const auto items = shownItems();
  EXPECT_GT(items.size(), 90);
  for (const auto& [where, icon] : items) {
    EXPECT_GT(drawnPixels(icon), 40) << where.toStdString() << " has no icon";
    EXPECT_FALSE(where.endsWith("> ")) << where.toStdString() << " lost its caption";
  }
  EXPECT_EQ(window->findChild<QToolBar*>("Toolbar")->toolButtonStyle(),
            Qt::ToolButtonTextBesideIcon);
}

// The tool column's buttons have a fixed width: a translation that does not
// fit is shortened, the column is not widened.
TEST_F(ActionIconsTest, NoToolColumnCaptionIsCutInAnyLanguage) {
  QStringList languages{"English"};
  for (const LanguageMenuItem& item : ScanLanguages(program.path()).menu) languages << item.caption;
  ASSERT_EQ(languages.size(), 8) << "English and the seven shipped languages";
  for (const QString& language : languages) {
    QAction* choice = nullptr;
    for (QAction* top : window->menuBar()->actions())
      for (QAction* a : top->menu()->actions())
        if (a->isCheckable() && QString(a->text()).remove('&') == language) choice = a;
    ASSERT_NE(choice, nullptr) << language.toStdString();
    choice->trigger();
    QCoreApplication::processEvents();
    const QList<QPushButton*> buttons = toolColumn();
    ASSERT_EQ(buttons.size(), 15);
    for (QPushButton* b : buttons) {
      EXPECT_LE(b->sizeHint().width(), b->width())
          << language.toStdString() << ": " << b->text().toStdString() << " is cut";
    }
    if (language == "Deutsch") {
      EXPECT_EQ(window->action(ActionId::NewProject)->text().section('\t', 0, 0).remove('&'),
                "Neues Projekt")
          << "the German texts are shown";
    }
    // The wider column narrows the canvas: the page is fitted into it again.
    const QRect page = window->document().pageViewRect();
    EXPECT_TRUE(window->canvas().viewport()->rect().contains(page))
        << language.toStdString() << ": the page runs out of the canvas";
  }
}

}  // namespace
}  // namespace fotelle::test

// The action table against the window built from it: every command sits
// where the table puts it, shows its shortcut there and in its tooltips, and
// its keys, pressed as a user presses them, run it exactly once where the
// focus lets them.

#include "editor/actions/action_table.h"
#include "editor/actions/action_set.h"
#include "editor/canvas/canvas_view.h"
#include "editor/design/design_controller.h"
#include "editor/language/captions.h"
#include "editor/main_window.h"
#include "editor/pages/text_page.h"
#include "i18n/language.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace fotelle::test {
namespace {

QString nameOf(ActionId id) {
  return QString::fromLatin1(actionEntry(id).name);
}

QString native(const QKeySequence& keys) {
  return keys.toString(QKeySequence::NativeText);
}

TEST(ActionTableTest, EveryIdHasItsRowAKnownKeyAndKeysOfItsOwn) {
  const std::set<QString> listed(englishTexts().begin(), englishTexts().end());
  std::set<QString> names;
  std::map<int, ActionId> commandOfKey;
  for (int i = 0; i < kActionCount; ++i) {
    const ActionEntry& e = actionTable()[size_t(i)];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.id, ActionId(i)) << "a row out of its place";
    EXPECT_TRUE(names.insert(e.name).second) << "two actions of one name";
    EXPECT_FALSE(accessibleCaption(e.design).isEmpty());
    if (e.id == ActionId::English) {
      EXPECT_EQ(e.key, nullptr) << "the built-in language's own name stays";
    } else {
      ASSERT_NE(e.key, nullptr);
      EXPECT_TRUE(listed.contains(e.key)) << e.key << " is no text of the language files";
    }
    for (const QKeyCombination& keys : e.shortcuts) {
      const auto [other, fresh] = commandOfKey.emplace(keys.toCombined(), e.id);
      EXPECT_TRUE(fresh) << native(keys).toStdString() << " is " << actionEntry(other->second).name
                         << "'s key too";
    }
  }
  const auto keyed = [&](const ControlEntry& c) {
    EXPECT_TRUE(listed.contains(c.key)) << c.key << " is no text of the language files";
  };
  for (const ControlEntry& c : toolColumn()) keyed(c);
  for (const ControlEntry& c : toolbar()) keyed(c);
  for (SidePage page : {SidePage::Save, SidePage::Print})
    for (const ControlEntry& c : pageButtons(page)) keyed(c);
  for (MainMenu menu : kMainMenus) EXPECT_TRUE(listed.contains(menuTitle(menu).key));
}

class ActionTableWindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    openWindow();
    ASSERT_FALSE(HasFatalFailure());
  }

  // Puts a counter in place of every handler and enables every action, so
  // a key or a click runs nothing but the count (no dialog opens).
  void countRuns() {
    for (int i = 0; i < kActionCount; ++i) {
      const auto id = ActionId(i);
      window->actions().replaceHandler(id, [this, id] { ++runs[id]; });
      window->action(id)->setEnabled(true);
    }
  }
  // What ran since the last look, and forgets it.
  std::map<ActionId, int> ran() { return std::exchange(runs, {}); }

  QMenu* menuOf(MainMenu which) const {
    const QList<QAction*> bar = window->menuBar()->actions();
    for (size_t i = 0; i < std::size(kMainMenus); ++i)
      if (kMainMenus[i] == which) return bar.at(qsizetype(i))->menu();
    return nullptr;
  }
  // The push button captioned `design` among the children of `parent`.
  QPushButton* buttonIn(QWidget* parent, const char* design) const {
    for (QPushButton* b : parent->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
      if (b->text() == design) return b;
    return nullptr;
  }
  // Every action with keys, with the key its menu item shows.
  std::vector<std::pair<ActionId, QKeySequence>> shownKeys() const {
    std::vector<std::pair<ActionId, QKeySequence>> keys;
    for (const ActionEntry& e : actionTable()) {
      if (e.shortcuts.isEmpty()) continue;
      const QString shown = window->action(e.id)->text().section('\t', 1);
      keys.emplace_back(e.id, QKeySequence::fromString(shown, QKeySequence::NativeText));
    }
    return keys;
  }

  std::map<ActionId, int> runs;
};

TEST_F(ActionTableWindowTest, EveryActionSitsInItsMenuWithItsShortcutAndTooltip) {
  ASSERT_EQ(window->menuBar()->actions().size(), qsizetype(std::size(kMainMenus)));
  for (const ActionEntry& e : actionTable()) {
    SCOPED_TRACE(e.name);
    QAction* a = window->action(e.id);
    EXPECT_EQ(a->objectName(), e.name);
    EXPECT_FALSE(accessibleCaption(a->text()).isEmpty());
    if (e.menu != MainMenu::None) {
      EXPECT_TRUE(menuOf(e.menu)->actions().contains(a)) << "not in its menu";
    }
    const QKeySequence keys = shownShortcut(e.id);
    if (e.shortcuts.isEmpty()) {
      EXPECT_FALSE(a->text().contains('\t')) << a->text().toStdString();
      continue;
    }
    EXPECT_EQ(a->text().section('\t', 1), native(keys));
    EXPECT_EQ(a->toolTip(), accessibleCaption(a->text()) + " (" + native(keys) + ")");
  }
  EXPECT_EQ(window->action(ActionId::SaveProject)->toolTip(), "Save Project (Ctrl+S)");
  EXPECT_EQ(window->action(ActionId::Delete)->text(), "&Delete\tDel");
}

// A command no menu holds is run by a control of the tool column, the side
// pages or the canvas pop-up.
TEST_F(ActionTableWindowTest, EveryCommandOutsideTheMenusHasAControl) {
  std::set<ActionId> controlled;
  const auto add = [&](const ControlEntry& c) {
    if (const auto* id = std::get_if<ActionId>(&c.runs)) controlled.insert(*id);
  };
  for (const ControlEntry& c : toolColumn()) add(c);
  for (SidePage page : {SidePage::Save, SidePage::Print})
    for (const ControlEntry& c : pageButtons(page)) add(c);
  for (int c = 0; c <= int(CanvasView::Command::Unlock); ++c)
    controlled.insert(DesignController::actionOf(CanvasView::Command(c)));
  for (const ActionEntry& e : actionTable()) {
    if (e.menu == MainMenu::None) {
      EXPECT_TRUE(controlled.contains(e.id)) << e.name;
    }
  }
}

// Each handler is attached by the controller the table names, which keeps
// the action's enabled state; a command still to come has none and stays
// disabled.
TEST_F(ActionTableWindowTest, EveryHandlerIsAttachedByItsOwner) {
  const std::map<ActionOwner, const char*> classOf = {
      {ActionOwner::File, "fotelle::FileController"},
      {ActionOwner::Edit, "fotelle::EditController"},
      {ActionOwner::Layer, "fotelle::LayerController"},
      {ActionOwner::Design, "fotelle::DesignController"},
      {ActionOwner::View, "fotelle::ViewController"},
      {ActionOwner::Output, "fotelle::OutputController"},
      {ActionOwner::Languages, "fotelle::LanguagesController"},
      {ActionOwner::Help, "fotelle::HelpController"},
      {ActionOwner::Wallpaper, "fotelle::WallpaperController"},
      {ActionOwner::Capture, "fotelle::CaptureController"},
      {ActionOwner::Filter, "fotelle::FilterController"},
      {ActionOwner::LayersPanel, "fotelle::LayersPanelController"},
      {ActionOwner::Collage, "fotelle::CollageController"},
  };
  for (const ActionEntry& e : actionTable()) {
    SCOPED_TRACE(e.name);
    QObject* by = window->actions().attachedBy(e.id);
    if (e.id == ActionId::CheckUpdates) {
      EXPECT_EQ(by, nullptr);
      EXPECT_FALSE(window->action(e.id)->isEnabled());
      continue;
    }
    ASSERT_NE(by, nullptr) << "no handler";
    EXPECT_STREQ(by->metaObject()->className(), classOf.at(e.owner));
  }
}

// Make Collage is the photo browser's pop-up item as well as the Design
// menu's: the same action, so the same caption, icon and enabled state.
TEST_F(ActionTableWindowTest, ThePhotoBrowsersPopUpRunsTheMenusMakeCollage) {
  countRuns();
  auto* popup = window->findChild<QMenu*>("PhotoPopupMenu");
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->actions(), QList<QAction*>{window->action(ActionId::MakeCollage)});
  EXPECT_TRUE(menuOf(MainMenu::Design)->actions().contains(popup->actions().first()));
  popup->actions().first()->trigger();
  EXPECT_EQ(ran(), (std::map<ActionId, int>{{ActionId::MakeCollage, 1}}));
}

// The key a menu item shows, and each other key of its command, pressed on
// the canvas: the command runs once and nothing else runs.
TEST_F(ActionTableWindowTest, EveryShortcutShownRunsItsCommandOncePressedOnTheCanvas) {
  countRuns();
  for (const auto& [id, shown] : shownKeys()) {
    SCOPED_TRACE(nameOf(id).toStdString() + " " + native(shown).toStdString());
    ASSERT_EQ(shown.count(), 1) << "the menu shows no key";
    EXPECT_EQ(shown[0], actionEntry(id).shortcuts.first());
    for (const QKeyCombination& pressed : actionEntry(id).shortcuts) {
      window->canvas().setFocus();
      ASSERT_TRUE(window->canvas().hasFocus());
      QTest::keyClick(&window->canvas(), pressed.key(), pressed.keyboardModifiers());
      EXPECT_EQ(ran(), (std::map<ActionId, int>{{id, 1}})) << native(pressed).toStdString();
    }
  }
}

// Where the focus is decides which keys act: all on the canvas; a button
// leaves the canvas's own keys alone; a box the user types into keeps its
// editing keys (undo and redo included) and only the window's keys act.
TEST_F(ActionTableWindowTest, TheFocusDecidesWhichKeysAct) {
  countRuns();
  window->showPage(SidePage::Text);
  QCoreApplication::processEvents();
  QWidget* textBox = window->textPage()->textBox();
  QPushButton* button = buttonIn(window->findChild<QWidget*>("ToolColumn"), "Open");
  ASSERT_NE(button, nullptr);
  const struct {
    const char* where;
    QWidget* focus;
    std::set<KeyScope> acting;
  } places[] = {
      {"canvas", &window->canvas(), {KeyScope::Window, KeyScope::NotText, KeyScope::Canvas}},
      {"button", button, {KeyScope::Window, KeyScope::NotText}},
      {"text box", textBox, {KeyScope::Window}},
  };
  for (const auto& place : places) {
    for (const ActionEntry& e : actionTable()) {
      if (e.shortcuts.isEmpty()) continue;
      SCOPED_TRACE(std::string(place.where) + ": " + e.name);
      place.focus->setFocus();
      ASSERT_TRUE(QTest::qWaitFor([&] { return place.focus->hasFocus(); }, 2000));
      QTest::keyClick(QApplication::focusWidget(), e.shortcuts.first().key(),
                      e.shortcuts.first().keyboardModifiers());
      using Runs = std::map<ActionId, int>;
      const bool acts = place.acting.count(e.scope) > 0;
      EXPECT_EQ(ran(), (acts ? Runs{{e.id, 1}} : Runs{}));
    }
  }
}

// The tool column, the toolbar and the side pages' buttons run their
// command once and name its shortcut in their tooltip; a page button shows
// its page.
TEST_F(ActionTableWindowTest, EveryControlRunsWhatItShows) {
  countRuns();
  QWidget* column = window->findChild<QWidget*>("ToolColumn");
  ASSERT_NE(column, nullptr);
  const auto check = [&](QPushButton* b, const ControlEntry& c) {
    ASSERT_NE(b, nullptr) << "no button " << c.design;
    SCOPED_TRACE(c.design);
    EXPECT_EQ(b->accessibleName(), accessibleCaption(c.design));
    if (const auto* page = std::get_if<SidePage>(&c.runs)) {
      b->click();
      EXPECT_EQ(window->currentPage(), *page);
      EXPECT_TRUE(ran().empty());
      return;
    }
    const ActionId id = std::get<ActionId>(c.runs);
    const QKeySequence keys = shownShortcut(id);
    EXPECT_EQ(b->toolTip(),
              keys.isEmpty() ? QString() : accessibleCaption(c.design) + " (" + native(keys) + ")");
    b->click();
    EXPECT_EQ(ran(), (std::map<ActionId, int>{{id, 1}}));
  };
  for (const ControlEntry& c : toolColumn()) check(buttonIn(column, c.design), c);
  for (SidePage page : {SidePage::Save, SidePage::Print})
    for (const ControlEntry& c : pageButtons(page))
      check(buttonIn(window->pageWidget(page), c.design), c);
  EXPECT_EQ(buttonIn(column, "New")->toolTip(), "New (Ctrl+N)");

  auto* bar = window->findChild<QToolBar*>("Toolbar");
  for (const ControlEntry& c : toolbar()) {
    const ActionId id = std::get<ActionId>(c.runs);
    SCOPED_TRACE(c.design);
    QAction* item = nullptr;
    for (QAction* a : bar->actions())
      if (a->objectName() == nameOf(id) + "Button") item = a;
    ASSERT_NE(item, nullptr);
    if (!shownShortcut(id).isEmpty()) {
      EXPECT_EQ(item->toolTip(), QString(c.design) + " (" + native(shownShortcut(id)) + ")");
    }
    item->trigger();
    EXPECT_EQ(ran(), (std::map<ActionId, int>{{id, 1}}));
  }
}

}  // namespace
}  // namespace fotelle::test

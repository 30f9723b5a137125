// The layers panel and the View menu's switches, driven as a user drives
// them: clicks and drags on the panel's lines, the Layer menu's commands,
// Undo and Redo, and the settings kept for the next start.

#include "editor/layers/layers_panel.h"
#include "commands/layer_list.h"
#include "core/new_rot_layer.h"
#include "editor/canvas/canvas_view.h"
#include "editor/editor_state.h"
#include "editor/layers/layers_panel_controller.h"
#include "editor/main_window.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace fotelle::test {
namespace {

// Fixture for the panel tests. The helpers read the panel's own items and click at real item
// positions, so a test sees what a user would see; layer() alone goes to the document, to compare
// the two. The panel catches up with the document while events are processed, so a check of its
// lines must first let events run, which lines(), highlighted() and rowOf() do.
class LayersPanelTest : public WindowFixture {
 protected:
  void SetUp() override {
    openWindow();
    // Five photos, a at the bottom of the stack to e at the top.
    for (const char* name : {"a", "b", "c", "d", "e"}) {
      // The letter gives the index, so a is 0 and e is 4. Frames are 400 wide and start 450 apart:
      // a covers x 100 to 500, b 550 to 950, so no two photos overlap.
      const int i = int(name[0] - 'a');
      const float x = 100.0f + 450.0f * float(i);
      // Added straight to the document, not through a command, so the undo history stays empty.
      // The tests that expect canUndo() to be false after one Undo depend on this.
      TNewRotLayer* l = window->document().addContentLayer(
          Bitmap32(40, 30, 0xFF000000u | uint32_t(0x203040 * (i + 1))), lkPhoto,
          {x, 300, x + 400, 600});
      l->SourceName = QString("/photos/%1.jpg").arg(name);
    }
  }
  LayersPanel* panel() const { return window->layersPanel().panel(); }
  // The names the panel shows, top first, once it has caught up.
  QString lines() const {
    QCoreApplication::processEvents();
    QStringList names;
    for (int i = 0; i < panel()->count(); ++i)
      names << panel()->item(i)->text().section("/", -1).section(".", 0, 0).section(": ", -1);
    return names.join("");
  }
  // One letter for each selected line, in the panel's order from the top and not in the order of
  // the clicks.
  QString highlighted() const {
    QCoreApplication::processEvents();
    QString names;
    for (int i = 0; i < panel()->count(); ++i)
      if (panel()->item(i)->isSelected())
        names += panel()->item(i)->text().section(": ", -1).left(1);
    return names;
  }
  int rowOf(const char* name) const {
    // Called for its event processing alone; the result is dropped. Without it the row could
    // belong to the order before the last command.
    lines();
    for (int i = 0; i < panel()->count(); ++i)
      if (panel()->item(i)->text().endsWith(QString("%1.jpg").arg(name))) return i;
    return -1;
  }
  // Looks the layer up by file name in the document, so it finds the layer wherever it now stands
  // in the stack. A null from contentAt() is skipped.
  TNewRotLayer* layer(const char* name) const {
    const Document& d = window->document();
    for (int i = 0; i < d.Layers.count(); ++i)
      if (TNewRotLayer* l = d.Layers.contentAt(i);
          l && l->SourceName.endsWith(QString("%1.jpg").arg(name)))
        return l;
    return nullptr;
  }
  // In the viewport's coordinates, which is why the mouse events in these tests go to
  // panel()->viewport() and not to the panel itself.
  QPoint lineCentre(int row) const {
    return panel()->visualItemRect(panel()->item(row)).center() - QPoint(20, 0);
  }
  void clickLine(const char* name, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(panel()->viewport(), Qt::LeftButton, modifiers, lineCentre(rowOf(name)));
  }
};

TEST_F(LayersPanelTest, ListsTheLayersTopFirstWithKindAndName) {
  EXPECT_EQ(lines(), "edcba");
  // The source name is "/photos/e.jpg"; the line shows the file name without its folder.
  EXPECT_EQ(panel()->item(0)->text(), "Photo: e.jpg");
  EXPECT_FALSE(panel()->item(0)->icon().isNull()) << "each line has a thumbnail";
  EXPECT_EQ(window->findChild<QDockWidget*>("LayersDock")->accessibleName(), "Layers");
}

TEST_F(LayersPanelTest, StaysInStepWithEveryStackingCommandItsUndoAndRedo) {
  struct Case {
    ActionId action;
    const char* after;
  };
  // b, second from the bottom, is selected for each.
  for (const Case& c : {Case{ActionId::SendToFront, "edbca"}, Case{ActionId::SendToBack, "edcab"},
                        Case{ActionId::LayerTop, "bedca"}, Case{ActionId::LayerBottom, "edcab"}}) {
    SCOPED_TRACE(actionEntry(c.action).name);
    clickLine("b");
    run(c.action);
    EXPECT_EQ(lines(), c.after);
    // The highlight belongs to the layer and not to the row, so it must travel with b.
    EXPECT_EQ(highlighted(), "b");
    run(ActionId::Undo);
    EXPECT_EQ(lines(), "edcba");
    run(ActionId::Redo);
    EXPECT_EQ(lines(), c.after);
    // Puts the stack back to "edcba" so that the next case starts from the same order.
    run(ActionId::Undo);
    EXPECT_EQ(lines(), "edcba");
  }
}

TEST_F(LayersPanelTest, ClickSelectsCtrlClickAddsAndTakesOut) {
  clickLine("a");
  EXPECT_EQ(highlighted(), "a");
  EXPECT_NE(layer("a")->Rubberband, nullptr) << "the canvas shows the frame";
  clickLine("c", Qt::ControlModifier);
  // Reads "ca" although a was clicked first, since c stands higher in the list.
  EXPECT_EQ(highlighted(), "ca");
  clickLine("a", Qt::ControlModifier);
  EXPECT_EQ(highlighted(), "c");
  EXPECT_EQ(layer("a")->Rubberband, nullptr);
  clickLine("d");
  EXPECT_EQ(highlighted(), "d");
  // Select All on the canvas shows in the list too.
  window->canvas().selectAll();
  EXPECT_EQ(highlighted(), "edcba");
}

TEST_F(LayersPanelTest, PadlockLocksAsOneUndoStep) {
  const int row = rowOf("c");
  QTest::mouseClick(panel()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    panel()->lockRect(row).center());
  EXPECT_TRUE(layer("c")->Locked);
  // Lets the panel catch up before lineLocked() and the item's data are read; the layer itself was
  // already locked on the line above.
  lines();
  EXPECT_TRUE(panel()->lineLocked(row));
  EXPECT_EQ(panel()->item(row)->data(Qt::AccessibleTextRole).toString(), "Photo: c.jpg, Locked");
  EXPECT_EQ(highlighted(), "") << "the padlock does not select";
  run(ActionId::Undo);
  EXPECT_FALSE(layer("c")->Locked);
  lines();
  EXPECT_FALSE(panel()->lineLocked(row)) << "undo of an unselected layer's lock shows";
  // Nothing is left to undo, so the click on the padlock made exactly one step.
  EXPECT_FALSE(window->history().canUndo());
}

TEST_F(LayersPanelTest, DraggingALineRestacksAsOneUndoStep) {
  ASSERT_EQ(lines(), "edcba");
  // e from the top down into the gap below c.
  QWidget* list = panel()->viewport();
  const QPoint from = lineCentre(0);
  const QRect third = panel()->visualItemRect(panel()->item(2));
  // Two pixels above the lower edge of the third line, c. A drop there counts as the gap below c,
  // not as a place above it.
  const QPoint to(from.x(), third.bottom() - 2);
  QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, from);
  // Five even moves, the last of them ending on the drop point, so the list sees a drag and not a
  // single jump.
  for (int i = 1; i <= 5; ++i) QTest::mouseMove(list, from + (to - from) * i / 5);
  QTest::mouseRelease(list, Qt::LeftButton, Qt::NoModifier, to);
  EXPECT_EQ(lines(), "dceba");
  // The index counts from the bottom: a is 0, b is 1 and e now 2, below c and d.
  EXPECT_EQ(layer("e")->index(), 2);
  EXPECT_TRUE(window->state().isModified());
  run(ActionId::Undo);
  EXPECT_EQ(lines(), "edcba");
  EXPECT_FALSE(window->history().canUndo()) << "the drag was one step";
  run(ActionId::Redo);
  EXPECT_EQ(lines(), "dceba");

  // A locked layer keeps its place, as with the Layer menu.
  layer("d")->Locked = true;
  // The same two points serve again, but the top line is now d and the third is e. Were d free to
  // move, the order would become "cedba".
  QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, from);
  for (int i = 1; i <= 5; ++i) QTest::mouseMove(list, from + (to - from) * i / 5);
  QTest::mouseRelease(list, Qt::LeftButton, Qt::NoModifier, to);
  EXPECT_EQ(lines(), "dceba");
}

TEST_F(LayersPanelTest, ViewMenuSwitchesAreKeptForTheNextStart) {
  QDockWidget* dock = window->findChild<QDockWidget*>("LayersDock");
  ASSERT_TRUE(dock->isVisible());
  EXPECT_TRUE(window->canvas().dragSession().snapping.enabled);
  run(ActionId::LayersPanel);
  EXPECT_FALSE(dock->isVisible());
  run(ActionId::Snapping);
  EXPECT_FALSE(window->canvas().dragSession().snapping.enabled);
  // Called by hand to end the first window in the middle of the test. SetUp() must follow before
  // the test ends, because the framework calls TearDown() once more.
  TearDown();  // the settings are written as the window goes
  QFile file(settingsFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("[View]\nSnapping=0\nLayersPanel=0\n"));
  // Opens a second window on the settings just written and adds the five photos again. The dock
  // found earlier belongs to the first window, so it is looked up anew from here on.
  SetUp();
  EXPECT_FALSE(window->action(ActionId::Snapping)->isChecked());
  EXPECT_FALSE(window->canvas().dragSession().snapping.enabled);
  EXPECT_FALSE(window->findChild<QDockWidget*>("LayersDock")->isVisible());
  run(ActionId::LayersPanel);
  EXPECT_TRUE(window->findChild<QDockWidget*>("LayersDock")->isVisible());
  // The photos were added while the dock was hidden, so the list has to be filled when it is
  // shown.
  EXPECT_EQ(lines(), "edcba") << "a panel shown again catches up";
}

}  // namespace
}  // namespace fotelle::test

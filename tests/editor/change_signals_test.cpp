// What the editor's state announces for each command the window runs: each
// of its change signals at most once per command, the ones the command
// touched exactly once; a listener that is gone is never called; and the
// layers panel, which listens, shows the document after each.

#include "commands/layer_list.h"
#include "core/new_rot_layer.h"
#include "core/selection.h"
#include "editor/canvas/canvas_view.h"
#include "editor/design/image_settings_dialog.h"
#include "editor/editor_state.h"
#include "editor/layers/layers_panel_controller.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace fotelle {

// A line of the layers panel as a failure shows it. In LayerRow's namespace,
// where GoogleTest looks for it; static, as only this file's failures use it.
static void PrintTo(const LayerRow& row, std::ostream* out) {
  *out << "{" << row.index << " " << row.name.toStdString() << (row.selected ? " selected" : "")
       << (row.locked ? " locked" : "") << (row.layer ? "" : " gone") << "}";
}

namespace test {
namespace {

// How often each signal was heard.
struct Heard {
  int layers = 0, selection = 0, page = 0;
  friend bool operator==(const Heard&, const Heard&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Heard& h) {
    return out << "{layers " << h.layers << ", selection " << h.selection << ", page " << h.page
               << "}";
  }
};

// A listener as the controls are: an object that connects to the signals.
class Listener : public QObject {
 public:
  Listener(EditorState& state, Heard& heard) {
    connect(&state, &EditorState::layersChanged, this, [&heard] { ++heard.layers; });
    connect(&state, &EditorState::selectionChanged, this, [&heard] { ++heard.selection; });
    connect(&state, &EditorState::pageChanged, this, [&heard] { ++heard.page; });
  }
};

class ChangeSignalsTest : public WindowFixture {
 protected:
  // A fresh window with two unselected photos: a on the left, b on the right.
  // The settings go too: the last window kept its page settings there.
  void fresh() {
    closeWindow();
    QFile::remove(settingsFile());
    openWindow();
    a = addPhoto({100, 100, 500, 400});
    b = addPhoto({700, 100, 1100, 400}, 0xFF996633u);
    window->canvas().setFocus();
    settle();
  }
  // Lets every announcement still on its way go by.
  static void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  QPoint onCanvas(const TNewRotLayer* l) const {
    const FloatRect& r = l->Location;
    return window->document()
        .Layers.view()
        .pageToView(QPointF((r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0))
        .toPoint();
  }
  void select(TNewRotLayer* l) {
    CanvasUpdate update(window->document());
    SelectLayer(window->document(), l);
  }
  int rowOf(const TNewRotLayer* l) const {
    const std::vector<LayerRow>& rows = window->layersPanel().rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].layer == l) return int(i);
    return -1;
  }
  // Runs Image Settings with the page turned to portrait.
  void turnPage() {
    dialogs.expect("Image Settings", as<ImageSettingsDialog>([](ImageSettingsDialog& d) {
                     QTest::mouseClick(d.portraitRadio(), Qt::LeftButton, {},
                                       QPoint(8, d.portraitRadio()->height() / 2));
                     QTest::mouseClick(d.okButton(), Qt::LeftButton);
                   }));
    run(ActionId::ImageSettings);
  }

  TNewRotLayer* a = nullptr;
  TNewRotLayer* b = nullptr;
};

TEST_F(ChangeSignalsTest, EachCommandIsAnnouncedOnceToTheListenersThatAreThere) {
  using Step = std::function<void()>;
  struct Case {
    const char* name;
    Step before;  // brings the window to where the command starts
    Step command;
    Heard expected;
  };
  const Step nothing = [] {};
  const Step selectA = [this] { select(a); };
  const Step deleteA = [this] {
    select(a);
    run(ActionId::Delete);
  };
  const Case cases[] = {
      // Adding and deleting: the layers and the selection, once each.
      {"paste",
       [this] {
         select(a);
         run(ActionId::Copy);
       },
       [this] { run(ActionId::Paste); },
       {1, 1, 0}},
      {"delete", selectA, [this] { run(ActionId::Delete); }, {1, 1, 0}},
      {"undo of a delete", deleteA, [this] { undo(); }, {1, 1, 0}},
      {"redo of a delete",
       [=, this] {
         deleteA();
         undo();
       },
       [this] { redo(); },
       {1, 1, 0}},
      // A lock changes no picture, only what the layers panel shows.
      {"lock", selectA, [this] { run(ActionId::Lock); }, {1, 0, 0}},
      {"padlock of an unselected layer",
       nothing,
       [this] { window->layersPanel().toggleLock(rowOf(a)); },
       {1, 0, 0}},
      {"undo of the padlock",
       [this] { window->layersPanel().toggleLock(rowOf(a)); },
       [this] { undo(); },
       {1, 0, 0}},
      {"redo of the padlock",
       [this] {
         window->layersPanel().toggleLock(rowOf(a));
         window->canvas().setFocus();
         undo();
       },
       [this] { redo(); },
       {1, 0, 0}},
      // Moving: in the stack, by a key, by a drag of the frame.
      {"send to front", selectA, [this] { run(ActionId::SendToFront); }, {1, 0, 0}},
      {"arrow key", selectA, [this] { press(Qt::Key_Right); }, {1, 0, 0}},
      {"drag of a selected layer",
       selectA,
       [this] {
         QWidget* view = window->canvas().viewport();
         const QPoint from = onCanvas(a);
         QTest::mousePress(view, Qt::LeftButton, {}, from);
         for (int i = 1; i <= 4; ++i) QTest::mouseMove(view, from + QPoint(10 * i, 5 * i));
         QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(40, 20));
       },
       {1, 0, 0}},
      // Selecting: the selection alone.
      {"click on the canvas",
       nothing,
       [this] { QTest::mouseClick(window->canvas().viewport(), Qt::LeftButton, {}, onCanvas(b)); },
       {0, 1, 0}},
      {"click in the layers panel",
       selectA,
       [this] { window->layersPanel().selectRow(rowOf(b), false); },
       {0, 1, 0}},
      {"select all", nothing, [this] { ctrl(Qt::Key_A); }, {0, 1, 0}},
      // The page: it is made again and the layers follow its new size.
      {"image settings", nothing, [this] { turnPage(); }, {1, 0, 1}},
      {"undo of image settings",
       [this] { turnPage(); },
       [this] {
         window->canvas().setFocus();
         undo();
       },
       {1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    c.before();
    settle();
    Heard heard, heardByGone;
    Listener listener(window->state(), heard);
    auto gone = std::make_unique<Listener>(window->state(), heardByGone);
    gone.reset();

    c.command();
    EXPECT_EQ(heard, Heard{}) << "nothing is told in the middle of the command";
    settle();
    EXPECT_EQ(heard, c.expected);
    EXPECT_EQ(heardByGone, Heard{});
    EXPECT_EQ(window->layersPanel().rows(), LayerRows(window->document()))
        << "the layers panel shows the document";
  }
}

// An open replaces everything; it lets the window paint while it reads, so
// its changes may be told in more than one turn, but each is told.
TEST_F(ChangeSignalsTest, OpeningAProjectAnnouncesLayersSelectionAndPage) {
  fresh();
  select(a);
  ASSERT_GE(layersInSavedProject("two.fcg"), 2);
  settle();
  Heard heard;
  Listener listener(window->state(), heard);
  prompter.files = {work.filePath("two.fcg")};
  run(ActionId::OpenProject);
  settle();
  EXPECT_GE(heard.layers, 1);
  EXPECT_GE(heard.selection, 1) << "the selection went with the layers";
  EXPECT_GE(heard.page, 1);
  EXPECT_EQ(window->layersPanel().rows(), LayerRows(window->document()));
}

}  // namespace
}  // namespace test
}  // namespace fotelle

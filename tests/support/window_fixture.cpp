/*
 * Opens the main window on temporary folders and drives it through focus, actions and queued
 * replies. A test opens the window first, since the other helpers use it or its focused widget;
 * closing it is also done at tear-down.
 */
#include "support/window_fixture.h"

#include "core/rot_rubberband_layer.h"
#include "persistence/info_file.h"
#include "persistence/project_xml.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace fotelle::test {

void WindowFixture::openWindow() {
  openWindow(&prompter);
}

void WindowFixture::openWindow(Prompter* ownPrompter) {
  window = std::make_unique<MainWindow>(program.path(), settingsFile(), ownPrompter, &dialogs);
  window->show();
  window->activateWindow();
  // Key presses need a focused widget, hence the wait. A failure here returns from this function
  // only, not from the calling test.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QCoreApplication::processEvents();  // the page is fitted into the canvas
}

void WindowFixture::closeWindow() {
  // Lets tear-down follow a test that closed the window itself.
  if (!window) return;
  window->state().SetModified(false);
  window.reset();
}

void WindowFixture::press(int key, Qt::KeyboardModifiers modifiers) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr) << "no widget has the focus";
  QTest::keyClick(focus, Qt::Key(key), modifiers);
}

void WindowFixture::run(ActionId id) {
  QAction* a = window->action(id);
  // Triggering a disabled action does nothing, so without this check the test would carry on as if
  // the command had run.
  ASSERT_TRUE(a->isEnabled()) << actionEntry(id).name << " is disabled";
  a->trigger();
}

QPushButton* WindowFixture::button(const QString& caption) const {
  for (QPushButton* b : window->findChildren<QPushButton*>())
    if (b->accessibleName() == caption || b->text() == caption) return b;
  return nullptr;
}

TNewRotLayer* WindowFixture::addPhoto(const FloatRect& at, uint32_t colour, uint8_t kind) {
  return window->document().addContentLayer(Bitmap32(40, 30, colour), kind, at);
}

int WindowFixture::contentLayers(int kind) const {
  int n = 0;
  const Document& d = window->document();
  for (int i = 0; i < d.Layers.count(); ++i) {
    const TNewRotLayer* l = d.Layers.contentAt(i);
    // Adds 0 or 1: a layer without content gives null and is skipped, and a negative `kind`
    // matches every content layer.
    n += l != nullptr && (kind < 0 || l->Kind == kind);
  }
  return n;
}

int WindowFixture::layersInSavedProject(const QString& name) {
  // Replaces any files still queued. The path reaches the save chooser only if the window was
  // opened with the fixture's own prompter.
  prompter.files = {work.filePath(name)};
  ctrl(Qt::Key_S);
  QFile info(projectFolderFor(work.filePath(name)) + "/Info.fcd");
  if (!info.open(QIODevice::ReadOnly)) return -1;
  return int(readInfoFile(info.readAll()).Layers.size());
}

}  // namespace fotelle::test

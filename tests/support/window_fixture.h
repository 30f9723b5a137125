#pragma once

// The editor's main window over folders of its own, driven as a user drives
// it: keys go to the focused widget, so they pass the application's filters
// and travel up the parents as real key presses do. Messages go to a
// recording prompter and modal dialogs to a script, so no test can wait on a
// dialog nobody answers.

#include "core/layer_kind.h"
#include "editor/main_window.h"
#include "support/recording_prompter.h"
#include "support/scripted_dialogs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class QPushButton;

namespace fotelle::test {

class WindowFixture : public ::testing::Test {
 protected:
  void TearDown() override { closeWindow(); }

  // Makes the window over `program` and `settingsFile()`, shows it and waits
  // until it is active. Messages go to `prompter` (the fixture's when not
  // given; null for the window's own message boxes, run by the script).
  void openWindow();
  void openWindow(Prompter* ownPrompter);
  // Closes it without the save question (the settings are written).
  void closeWindow();

  QString settingsFile() const { return settings.filePath("cfg.ini"); }

  // A key press as the keyboard makes it: to whatever has the focus.
  void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void ctrl(int key) { press(key, Qt::ControlModifier); }
  // Ctrl+Z and Ctrl+R, to the focused widget.
  void undo() { ctrl(Qt::Key_Z); }
  void redo() { ctrl(Qt::Key_R); }
  // Runs a menu command, as its menu item does.
  void run(ActionId id);
  // The window's push button whose accessible name (caption) is `caption`.
  QPushButton* button(const QString& caption) const;

  // A `colour` layer of 40 x 30 pixels placed at `at`, added without an undo step.
  TNewRotLayer* addPhoto(const FloatRect& at, uint32_t colour = 0xFF336699u,
                         uint8_t kind = lkPhoto);
  // The content layers of the page (of `kind` when given).
  int contentLayers(int kind = -1) const;
  // Saves with Ctrl+S under `name` in `work` and counts the layers the saved
  // project holds (-1 when none was written).
  int layersInSavedProject(const QString& name);

  QTemporaryDir program, settings, work;
  RecordingPrompter prompter;
  ScriptedDialogs dialogs;
  std::unique_ptr<MainWindow> window;
};

}  // namespace fotelle::test

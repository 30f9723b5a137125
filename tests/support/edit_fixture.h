/*
 * Gives each editing test its files on disk and its objects in memory before the test body runs.
 * SetUp writes small pictures into a temporary folder; the helpers then add layers to one
 * document, dress them with those pictures, select them and step through the history. A test acts
 * through the context, which is built from the fixture's other members, and afterwards reads what
 * the hooks and the prompter recorded.
 */
#pragma once

// A document with an undo history, recording window hooks and a program folder
// holding a small asset library (a mask, a sub-frame with its colour mask, a
// page frame), for tests of commands and undo steps.

#include "commands/edit_context.h"
#include "core/asset_pictures.h"
#include "core/rot_rubberband_layer.h"
#include "core/selection.h"
#include "imaging/picture_file.h"
#include "support/recording_prompter.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace fotelle::test {

struct RecordingHooks : EditorHooks {
  // Empty until the first call, so a test can tell a hook that never ran from one that ran with
  // false.
  std::optional<bool> undoEnabled, redoEnabled, modified;
  std::vector<std::pair<int, int>> placements;
  std::vector<QString> texts;
  std::vector<int> fontSizes;
  int picturesRestored = 0;
  QStringList statuses;
  void EnableUndo(bool on) override { undoEnabled = on; }
  void EnableRedo(bool on) override { redoEnabled = on; }
  void SetModified(bool on) override { modified = on; }
  void ShowTextPlacement(uint8_t h, uint8_t v) override { placements.emplace_back(h, v); }
  void ShowText(const QString& text) override { texts.push_back(text); }
  void ShowFontSize(int size) override { fontSizes.push_back(size); }
  void PictureRestored(TNewRotLayer&) override { ++picturesRestored; }
  void ShowStatus(const QString& text, const QString& argument) override {
    // "Saved %1" with "a.jpg" is recorded as "Saved a.jpg"; with an empty argument the text is
    // kept as it is.
    statuses << (argument.isEmpty() ? text : text.arg(argument));
  }
};

class EditFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.isValid());
    QDir dir(program.path());
    dir.mkpath("Masks/Shapes");
    dir.mkpath("Frames/Gold");
    // A mask: white inside, black outside (read as a JPEG).
    Bitmap32 mask(40, 30, 0xFF000000u);
    // White covers x 5 to 34 and y 5 to 24, which leaves a black border of 5 pixels on all sides.
    for (int y = 5; y < 25; ++y)
      for (int x = 5; x < 35; ++x) mask.setPixel(x, y, 0xFFFFFFFFu);
    SaveJpegFile(program.filePath("Masks/Shapes/oval.msk"), mask);
    SaveJpegFile(program.filePath("Masks/Shapes/square.msk"), Bitmap32(20, 20, 0xFFFFFFFFu));
    // A sub-frame with alpha and its colour mask.
    Bitmap32 sub(40, 30, 0x00000000u);
    for (int x = 0; x < 40; ++x) {
      sub.setPixel(x, 0, 0xFFD0A000u);
      sub.setPixel(x, 29, 0xFFD0A000u);
    }
    SavePngFile(program.filePath("Frames/Gold/thin.frm"), sub);
    SaveGifFile(program.filePath("Frames/Gold/thin.msk"), Bitmap32(40, 30, 0xFFFFFFFFu));
    SavePngFile(program.filePath("Frames/Gold/wide.frm"), noisePicture(60, 40, 3));
    document.setViewScale(0.1f, QSize(400, 300));
  }

  // A photo layer of `w` x `h` noise pixels placed at `at`.
  TNewRotLayer* addPhoto(const FloatRect& at, int w = 40, int h = 30, uint32_t seed = 1,
                         uint8_t kind = lkPhoto) {
    return document.addContentLayer(noisePicture(w, h, seed, true), kind, at);
  }

  Bitmap32 readMask(const QString& name) {
    Bitmap32 m;
    // EXPECT and not ASSERT, because gtest's fatal checks return without a value and this method
    // has to return a bitmap.
    EXPECT_TRUE(LoadMaskAsset(program.path(), name, m));
    return m;
  }
  void giveMask(TNewRotLayer* l, const QString& name) {
    l->SetMask(readMask(name));
    l->MaskName = name;
  }
  void giveSubFrame(TNewRotLayer* l, const QString& name) {
    Bitmap32 picture, mask;
    // A failed load leaves this helper only: the calling test runs on, with the layer's name and
    // sub-frame not yet touched.
    ASSERT_TRUE(LoadSubFrameAsset(program.path(), name, picture, mask));
    l->SubFrameName = name;
    l->SetSubFrame(picture, mask);
  }

  void select(std::initializer_list<TNewRotLayer*> layers) {
    for (TNewRotLayer* l : layers) SelectLayer(document, l);
  }
  TNewRotLayer* layerAt(int i) const { return document.Layers.contentAt(i); }
  int contentCount() const {
    int n = 0;
    // A slot can hold no content layer; it then adds 0, so the result may be below Layers.count().
    for (int i = 0; i < document.Layers.count(); ++i) n += layerAt(i) != nullptr;
    return n;
  }
  void undo() {
    HistoryContext h = context.historyContext();
    Undo(h);
  }
  void redo() {
    HistoryContext h = context.historyContext();
    Redo(h);
  }

  QTemporaryDir program;
  Document document;
  TUnReDo history;
  RecordingHooks hooks;
  RecordingPrompter prompter;
  // Must stay last: members are initialised in declaration order, and this one is built from those
  // above.
  EditContext context{document, history, hooks, prompter, program.path(), QSize(800, 600)};
};

}  // namespace fotelle::test

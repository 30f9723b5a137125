// Pasting into the program's text boxes from a real X11 clipboard: empty,
// holding only a picture, and holding a book. Qt 6.4's text control crashes
// on the first with a plain QPlainTextEdit, so these run on a virtual X
// server, where the fault shows.

#include "editor/pages/text_box.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace fotelle::test {
namespace {

class X11PasteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.setFocus();
    box.setPlainText("kept");
    box.moveCursor(QTextCursor::End);
  }
  void paste() { QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier); }

  TextBox box;
};

TEST_F(X11PasteTest, AnEmptyClipboardPastesNothing) {
  QApplication::clipboard()->clear();
  paste();
  EXPECT_EQ(box.toPlainText(), "kept");
}

TEST_F(X11PasteTest, APictureOnlyClipboardPastesNothing) {
  auto* picture = new QMimeData;
  picture->setImageData(QImage(8, 8, QImage::Format_ARGB32));
  QApplication::clipboard()->setMimeData(picture);
  paste();
  EXPECT_EQ(box.toPlainText(), "kept");
}

TEST_F(X11PasteTest, AHugeTextIsCutToWhatALayerTakes) {
  QApplication::clipboard()->setText(QString(200000, QChar('x')));
  paste();
  EXPECT_EQ(box.toPlainText().size(), 4 + TextBox::kMaxPasted);
  QApplication::clipboard()->setText(" and more");
  paste();
  EXPECT_TRUE(box.toPlainText().endsWith(" and more")) << "text pastes as it always did";
}

}  // namespace
}  // namespace fotelle::test

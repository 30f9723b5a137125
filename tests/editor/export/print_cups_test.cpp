// Printing from the window into the tests' own CUPS queue, as a user prints:
// Paper Settings, Print Setup and File > Print through the system's dialogs
// (answered through the dialog script), and the PDF the queue writes read
// back.

#include "editor/export/output_controller.h"
#include "editor/export/print_setup_dialog.h"
#include "editor/main_window.h"
#include "output/pdf_reader.h"
#include "output/print_system.h"
#include "support/window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace fotelle::test {
namespace {

// Answers the page setup dialog: `paper` picked from its list (none: left as
// shown), the orientation clicked, OK. `shown` gets the paper it opened on.
ScriptedDialogs::Answer choosePaper(const QString& paper, bool landscape,
                                    QString* shown = nullptr) {
  return [=](QDialog& dialog) {
    auto* list = dialog.findChild<QComboBox*>("pageSizeCombo");
    ASSERT_NE(list, nullptr);
    if (shown != nullptr) *shown = list->currentText();
    if (!paper.isEmpty()) {
      const int index = list->findText(paper);
      ASSERT_GE(index, 0) << paper.toStdString();
      list->setCurrentIndex(index);
    }
    auto* turn = dialog.findChild<QRadioButton*>(landscape ? "landscape" : "portrait");
    ASSERT_NE(turn, nullptr);
    QTest::mouseClick(turn, Qt::LeftButton, {}, QPoint(5, turn->height() / 2));
    EXPECT_TRUE(turn->isChecked());
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
  };
}

// The paper of a PDF page, whichever way it is turned, in whole points.
QSize paperOf(const QString& file) {
  const QSizeF page = pdfPageSize(file);
  return QSize(qRound(std::min(page.width(), page.height())),
               qRound(std::max(page.width(), page.height())));
}

class PrintCupsTest : public WindowFixture {
 protected:
  void SetUp() override {
    if (!havePrintSystem()) GTEST_SKIP() << "no test print system (run through ctest)";
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils missing";
    openWindow();
    window->rebuildPage(true);
    ASSERT_EQ(window->output().printer().printerName(), printQueue());
  }
};

TEST_F(PrintCupsTest, ThePaperOfPaperSettingsReachesThePrinter) {
  dialogs.expect("Page Setup", choosePaper("A5", true));
  run(ActionId::PaperSettings);
  // Opened again, the dialog shows the paper chosen, and OK keeps it.
  QString shown;
  dialogs.expect("Page Setup", choosePaper({}, true, &shown));
  run(ActionId::PaperSettings);
  EXPECT_EQ(shown, "A5");

  // The 10 x 8 inch page, Saving Paper Mode as stored: one copy with its
  // bleed is larger than an A5 sheet, so the user is asked before the cut.
  const QStringList before = printedFiles();
  dialogs.expect("Print", accept());
  prompter.answers = {Prompter::Answer::Yes};
  run(ActionId::Print);
  ASSERT_EQ(dialogs.pending(), 0u);
  ASSERT_FALSE(prompter.entries.empty());
  EXPECT_EQ(prompter.entries[0].kind, "yesno");
  EXPECT_EQ(prompter.entries[0].text,
            "Part of the picture lies outside the printable area and will be cut off.");
  const QString file = waitForPrintedFile(before);
  ASSERT_FALSE(file.isEmpty());
  EXPECT_EQ(paperOf(file), QSize(421, 595));  // A5
  EXPECT_TRUE(QFileInfo(file).fileName().startsWith("Untitled")) << file.toStdString();
}

TEST_F(PrintCupsTest, PrintSetupInLandscapeFitsTheLandscapeSheet) {
  const QStringList before = printedFiles();
  QString left, top, width, height;
  dialogs.expect("Print Setup", as<PrintSetupDialog>([&](PrintSetupDialog& form) {
                   dialogs.expect("Page Setup", choosePaper("A4", true));
                   QTest::mouseClick(form.pageSetButton(), Qt::LeftButton);
                   EXPECT_GT(form.model().sheet().width(), form.model().sheet().height());
                   QTest::mouseClick(form.savePaperBox(), Qt::LeftButton, {}, QPoint(5, 5));
                   QTest::mouseClick(form.fitPageBox(), Qt::LeftButton, {}, QPoint(5, 5));
                   left = form.edit(PrintField::Left)->text();
                   top = form.edit(PrintField::Top)->text();
                   width = form.edit(PrintField::Width)->text();
                   height = form.edit(PrintField::Height)->text();
                   dialogs.expect("Print", accept());
                   QTest::mouseClick(form.printButton(), Qt::LeftButton);
                 }));
  run(ActionId::PrintSetup);
  ASSERT_EQ(dialogs.pending(), 0u);
  // An A4 sheet turned: about 11.4 x 7.9 inches printable; the 10 x 8 inch
  // page with 1/8 inch of bleed fits at its height.
  EXPECT_GE(left.toDouble(), 0) << left.toStdString();
  EXPECT_GE(top.toDouble(), 0) << top.toStdString();
  EXPECT_GT(width.toDouble(), 9) << width.toStdString();
  EXPECT_GT(height.toDouble(), 7.2) << height.toStdString();
  const QString file = waitForPrintedFile(before);
  ASSERT_FALSE(file.isEmpty());
  EXPECT_EQ(paperOf(file), QSize(595, 842));  // A4
  const std::vector<PdfImage> images = pdfImages(file);
  ASSERT_FALSE(images.empty());
  EXPECT_EQ(images[0].xPpi, images[0].yPpi) << "the shape is kept";
}

}  // namespace
}  // namespace fotelle::test

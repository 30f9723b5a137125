// Printing as a user meets it: the Print Setup dialog driven through its
// widgets, printing into a PDF file when there is no printer, Save as PDF,
// the full-screen preview, and the dialog opened from the window.

#include "editor/canvas/canvas_view.h"
#include "editor/canvas/full_screen_preview.h"
#include "editor/export/output_controller.h"
#include "editor/export/pdf_options_dialog.h"
#include "editor/export/print_setup_dialog.h"
#include "editor/export/sheet_preview_panel.h"
#include "editor/main_window.h"
#include "i18n/language.h"
#include "output/pdf_reader.h"
#include "support/printer_profiles.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace fotelle::test {
namespace {

const QRgb kRed = qRgb(255, 0, 0);

// An 8 x 10.5 inch printable area: Letter with quarter-inch margins.
void letterPaper(QPrinter& printer) {
  // PDF output makes the sheet independent of the machine's print queues. Letter is 8.5 x 11
  // inches, so the margins leave 8 x 10.5, or 2400 x 3150 dots at 300 per inch, the figures the
  // tests below rely on.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
}

// Counts exact matches only, alpha included. Pixels blended at the edge of a scaled copy are left
// out, so callers that compare areas need a tolerance.
int countColour(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
  }
  return n;
}

// Replaces a box's text as a user does: select all, type.
void typeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  // With everything selected the first key replaces the old text. Keys arrive one at a time, so
  // the dialog reacts to each step: typing 20 passes through 2.
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Holds a form with a 1200 x 1800 pixel picture, which is 4 x 6 inches at 300 pixels per inch. The
// sizes, scales and copy counts in these tests follow from that and the Letter sheet.
class PrintDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    letterPaper(printer);
    picture = QImage(1200, 1800, QImage::Format_ARGB32);
    picture.fill(kRed);
    // Starts from one copy without bleed, so the copy measures exactly what the picture does.
    // Tests that need a filled sheet tick the box themselves.
    settings.SavePaper = false;
    settings.Bleed = 0;
  }
  std::unique_ptr<PrintSetupDialog> open() {
    auto form = std::make_unique<PrintSetupDialog>(settings, picture, printer, english, prompter,
                                                   dialogs, "Print Setup");
    // Set before any click so that Print takes the no-printer path even on a machine that has
    // printers.
    form->hasPrinter = [] { return false; };
    form->show();
    // Focus, typed keys and the preview grab depend on a window that is really on screen.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
  }

  // The form is a local of each test, so it is destroyed before these members, which were handed
  // to its constructor.
  QPrinter printer;
  QImage picture;
  PrintSettings settings;
  Translator english;
  RecordingPrompter prompter;
  ScriptedDialogs dialogs;
  QTemporaryDir dir;
};

// The picture keeps its shape: 2 inches wide gives 2 x 1800 / 1200 = 3 inches high, and 2 of the
// original 4 inches is a scale of 50.
TEST_F(PrintDialogTest, TypingAWidthSetsTheHeightScaleAndPreviewAndSaveKeepsThem) {
  auto form = open();
  QLineEdit* width = form->edit(PrintField::Width);
  EXPECT_EQ(width->text(), "4.000");
  const int redBefore = countColour(form->previewPanel()->grab().toImage(), kRed);
  EXPECT_GT(redBefore, 0);

  typeInto(width, "2");
  EXPECT_EQ(form->edit(PrintField::Height)->text(), "3.000");
  EXPECT_EQ(form->edit(PrintField::Scale)->text(), "50.000");
  EXPECT_EQ(width->text(), "2");  // as typed, the cursor where it was
  const int redAfter = countColour(form->previewPanel()->grab().toImage(), kRed);
  // The quarter is checked to within a fifth of itself: redBefore / 20 against redBefore / 4. That
  // allows for edges rounded to whole preview pixels.
  EXPECT_NEAR(redAfter, redBefore / 4, redBefore / 20);  // half as wide, half as high

  // Millimetres for the width, from the list with the keyboard.
  QComboBox* unit = form->unitList(PrintField::Width);
  unit->setFocus();
  QTest::keyClick(unit, Qt::Key_Down);
  // Changing the unit converts the number and leaves the size alone: 2 x 25.4 = 50.8. The height
  // has its own unit, which is why 3 is still expected for it below.
  EXPECT_EQ(width->text(), "50.8");

  QTest::mouseClick(form->saveButton(), Qt::LeftButton);
  EXPECT_TRUE(form->saved());
  EXPECT_DOUBLE_EQ(form->settings().Width, 50.8);
  EXPECT_EQ(form->settings().WidthUnit, 1);
  EXPECT_DOUBLE_EQ(form->settings().Height, 3);
  EXPECT_TRUE(prompter.errors().isEmpty());
}

TEST_F(PrintDialogTest, CentreOffFreesThePositionAndABadNumberIsSaid) {
  auto form = open();
  QLineEdit* top = form->edit(PrintField::Top);
  EXPECT_FALSE(top->isEnabled());
  // The click is aimed near the left edge, where the tick box is. The default, the middle of the
  // widget, can fall beyond the label when the layout stretches the box.
  QTest::mouseClick(form->centerBox(), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(top->isEnabled());

  typeInto(top, "x");
  // One key was typed, so exactly one message is expected; a longer bad text could bring one for
  // each key.
  EXPECT_EQ(prompter.errors(), QStringList{"Top value requires a number."});
  EXPECT_EQ(form->fitLabel()->text(), "Value requires a number.");
  QTest::mouseClick(form->saveButton(), Qt::LeftButton);
  EXPECT_FALSE(form->saved());  // the dialog stays with the box as typed
  EXPECT_EQ(top->text(), "x");

  // Off the sheet: said under the preview, not left to a blank sheet.
  typeInto(top, "20");
  // 20 is a valid number, but as a top position in inches it lies below the 10.5 inch printable
  // height, so nothing would be printed.
  EXPECT_EQ(form->fitLabel()->text(),
            "The picture lies outside the printable area, so the sheet would stay blank.");
}

TEST_F(PrintDialogTest, SavingPaperModeFillsTheSheetAndDisablesThePosition) {
  auto form = open();
  typeInto(form->edit(PrintField::Scale), "50");
  QTest::mouseClick(form->savePaperBox(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(form->model().boxes().savePaper);
  EXPECT_FALSE(form->centerBox()->isEnabled());
  EXPECT_FALSE(form->edit(PrintField::Left)->isEnabled());
  // 2 x 3 inch copies on 8 x 10.5 inches: four columns and three rows.
  ASSERT_TRUE(form->previewPanel()->shown());
  // 8 / 2 gives four columns, and 10.5 / 3 = 3.5 is rounded down to three rows, since only whole
  // copies count.
  EXPECT_EQ(form->previewPanel()->shown()->copies.size(), 12u);
}

TEST_F(PrintDialogTest, PageSettingsTurnTheSheetAndTheCentredPositionFollows) {
  auto form = open();
  // Replaces the system's page dialog: it turns the printer's page and returns whether that
  // worked, as an accepted dialog would.
  form->runPageSetup = [](QPrinter& p) { return p.setPageOrientation(QPageLayout::Landscape); };
  QTest::mouseClick(form->pageSetButton(), Qt::LeftButton);
  EXPECT_EQ(form->model().sheet(), QSizeF(3150, 2400));
  ASSERT_TRUE(form->previewPanel()->shown());
  const QRect sheet = form->previewPanel()->shown()->sheet;
  EXPECT_GT(sheet.width(), sheet.height());
  // A 4 x 6 inch copy centred on 10.5 x 8 inches.
  EXPECT_EQ(form->edit(PrintField::Left)->text(), "3.250");
  // Half of what is left over: (10.5 - 4) / 2 = 3.25 from the left and (8 - 6) / 2 = 1 from the
  // top.
  EXPECT_EQ(form->edit(PrintField::Top)->text(), "1.000");
}

TEST_F(PrintDialogTest, WithoutAPrinterPrintGoesIntoAPdfFileOfTheSheet) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  auto form = open();
  typeInto(form->edit(PrintField::Scale), "50");
  QTest::mouseClick(form->savePaperBox(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(form->cropMarksBox(), Qt::LeftButton, {}, QPoint(5, 5));
  const QString file = dir.filePath("sheet.pdf");
  // The name is given without a suffix, while the file is looked for as sheet.pdf, so this also
  // checks that the suffix is added.
  prompter.files = {dir.filePath("sheet")};
  QTest::mouseClick(form->printButton(), Qt::LeftButton);
  ASSERT_FALSE(prompter.entries.empty());
  EXPECT_EQ(prompter.entries.front().kind, "information");
  EXPECT_EQ(prompter.entries.front().text, "Can not find any printer.");
  EXPECT_TRUE(prompter.errors().isEmpty()) << prompter.errors().join("; ").toStdString();
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->saved());  // printing keeps nothing

  // The PDF page is the full Letter sheet, 8.5 x 72 = 612 by 11 x 72 = 792 points, not just the
  // printable area.
  EXPECT_EQ(pdfPageSize(file), QSizeF(612, 792));
  const std::vector<PdfImage> images = pdfImages(file);
  ASSERT_FALSE(images.empty());
  EXPECT_EQ(images[0].width, 1200);
  EXPECT_EQ(images[0].xPpi, 600);  // 1200 pixels over 2 inches
  // The whole sheet the preview showed: 4 x 3 copies.
  const QImage page = pdfPageImage(file, 1, 20);
  for (int i = 0; i < 12; ++i) {
    // At 20 pixels per inch the margin is 5 pixels, a column 40, and each of the three rows gets
    // 210 / 3 = 70. Copy 5 is in column 1, row 1, so its middle is at (65, 110).
    const QPoint centre(5 + 40 * (i % 4) + 20, 5 + 70 * (i / 4) + 35);
    // Near red is enough, as the colour may shift slightly on its way into the PDF and back.
    EXPECT_GT(qRed(page.pixel(centre)), 240) << "copy " << i;
    EXPECT_LT(qGreen(page.pixel(centre)), 16) << "copy " << i;
  }
}

TEST(FullScreenPreviewTest, ASmallPageShowsAtItsOwnSizeCentred) {
  // Smaller than the screen, so not enlarged: (1600 - 400) / 2 = 600 and (1000 - 300) / 2 = 350.
  EXPECT_EQ(FullScreenPreview::placement(QSize(400, 300), QSize(1600, 1000)),
            QRect(600, 350, 400, 300));
  // Too large, so it is shrunk by the tighter side: 1000 / 2400 turns 3000 into 1250, leaving
  // (1600 - 1250) / 2 = 175 at each side.
  EXPECT_EQ(FullScreenPreview::placement(QSize(3000, 2400), QSize(1600, 1000)),
            QRect(175, 0, 1250, 1000));
}

// Opens the whole window and puts its own printer on the Letter PDF sheet, so actions run against
// known paper.
class PrintWindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    openWindow();
    window->rebuildPage(true);
    letterPaper(window->output().printer());
  }
  // Runs `action`, whose dialog asks `question`, while `inside` acts on it.
  void withDialog(ActionId action, const QString& question,
                  const std::function<void(PrintSetupDialog&)>& inside) {
    dialogs.expect(question, as<PrintSetupDialog>(inside));
    run(action);
    // A dialog that never opened would leave its answer queued and the checks in `inside` unrun;
    // this makes that a failure.
    EXPECT_EQ(dialogs.pending(), 0u) << actionEntry(action).name;
  }
};

TEST_F(PrintWindowTest, SaveAsPdfWritesThePageAtItsSize) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const QSize page(window->document().Page.width(), window->document().Page.height());
  prompter.files = {work.filePath("collage")};
  dialogs.expect("PDF Options", accept());
  window->action(ActionId::SaveAsPdf)->trigger();
  const QString file = work.filePath("collage.pdf");
  // The page is laid out at 300 pixels per inch and a PDF counts 72 points per inch, hence 72 /
  // 300, written as 0.24 further down.
  EXPECT_EQ(pdfPageSize(file), QSizeF(page.width() * 72.0 / 300, page.height() * 72.0 / 300));
  const std::vector<PdfImage> images = pdfImages(file);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(QSize(images[0].width, images[0].height), page);
  EXPECT_EQ(images[0].xPpi, 300);
  EXPECT_EQ(images[0].encoding, "jpeg");

  // For a print shop: 3 mm of bleed, crop marks, no loss; offered again next time.
  prompter.files = {work.filePath("for print")};
  dialogs.expect("PDF Options", as<PdfOptionsDialog>([](PdfOptionsDialog& d) {
                   d.bleedList()->setCurrentIndex(1);
                   QTest::mouseClick(d.cropMarksBox(), Qt::LeftButton, {}, QPoint(5, 5));
                   d.picturesList()->setCurrentIndex(1);
                   EXPECT_FALSE(d.qualityBox()->isEnabled());
                   QTest::mouseClick(d.okButton(), Qt::LeftButton);
                 }));
  window->action(ActionId::SaveAsPdf)->trigger();
  const QString print = work.filePath("for print.pdf");
  std::map<QString, QRectF> boxes = pdfBoxes(print);
  EXPECT_NEAR(boxes["TrimBox"].width(), page.width() * 0.24, 0.01);
  // 3 mm is about 35 pixels at 300 per inch, and both sides together add 70. A 3000 pixel page
  // gives a trim width of 720 points and a bleed width of 736.8.
  EXPECT_NEAR(boxes["BleedBox"].width(), (page.width() + 70) * 0.24, 0.01);
  // Poppler reports "image" for pictures not stored as JPEG, so this shows the lossless choice
  // took effect.
  EXPECT_EQ(pdfImages(print).at(0).encoding, "image");
  bool offered = false;
  dialogs.expect("PDF Options", as<PdfOptionsDialog>([&](PdfOptionsDialog& d) {
                   offered = d.bleedList()->currentIndex() == 1 && d.cropMarksBox()->isChecked();
                   // Escape leaves before a file name is asked for, so none is queued for this
                   // third run.
                   QTest::keyClick(&d, Qt::Key_Escape);
                 }));
  window->action(ActionId::SaveAsPdf)->trigger();
  EXPECT_TRUE(offered);
}

// CMYK for a print shop: the printer profile is chosen in the dialog and
// checked there (a display profile is refused by name, and OK waits for a
// printer's); the PDF comes out in the printer's CMYK, and the choice is
// offered again.
TEST_F(PrintWindowTest, SaveAsPdfInCmykThroughAChosenPrinterProfile) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const QString profile = printerProfile(), display = rgbDisplayProfile();
  if (profile.isEmpty()) GTEST_SKIP() << "libgs-common (the CMYK printer profile) missing";
  // Handed out in order, one for each file question: the two clicks on the profile button take the
  // first two, and saving takes the last.
  prompter.files = {display, profile, work.filePath("for the press")};
  dialogs.expect("PDF Options", as<PdfOptionsDialog>([](PdfOptionsDialog& d) {
                   EXPECT_FALSE(d.profileButton()->isEnabled());
                   d.coloursList()->setCurrentIndex(1);
                   EXPECT_FALSE(d.okButton()->isEnabled()) << "no profile yet";
                   QTest::mouseClick(d.profileButton(), Qt::LeftButton);
                   EXPECT_FALSE(d.okButton()->isEnabled()) << "the display profile taken";
                   QTest::mouseClick(d.profileButton(), Qt::LeftButton);
                   EXPECT_EQ(d.profileLabel()->text(), "default_cmyk.icc");
                   QTest::mouseClick(d.okButton(), Qt::LeftButton);
                 }));
  window->action(ActionId::SaveAsPdf)->trigger();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(prompter.errors(), QStringList{"The colour profile " + display +
                                           " cannot be used: it is a display profile, not a "
                                           "printer profile."});
  const std::vector<PdfImage> images = pdfImages(work.filePath("for the press.pdf"));
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].colour, "cmyk");

  bool offered = false;
  dialogs.expect("PDF Options", as<PdfOptionsDialog>([&](PdfOptionsDialog& d) {
                   // The label shows just the file name, so the full path is compared through the
                   // tool tip.
                   offered = d.coloursList()->currentIndex() == 1 &&
                             d.profileLabel()->toolTip() == profile && d.okButton()->isEnabled();
                   QTest::keyClick(&d, Qt::Key_Escape);
                 }));
  window->action(ActionId::SaveAsPdf)->trigger();
  EXPECT_TRUE(offered);
}

// File > Print without a printer asks where the PDF goes, and says before
// it cuts: the 10 x 8 inch page with its bleed is wider than a Letter sheet.
TEST_F(PrintWindowTest, PrintWithoutAPrinterAsksForThePdfAndWarnsOfTheCut) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  window->output().hasPrinter = [] { return false; };
  prompter.files = {work.filePath("direct")};
  prompter.answers = {Prompter::Answer::Yes};
  run(ActionId::Print);
  QStringList kinds;
  for (const auto& e : prompter.entries) kinds << e.kind + ": " + e.text;
  // Compares the whole list, so an extra message or a changed order fails too: the file is asked
  // for before the warning about the cut.
  EXPECT_EQ(kinds, (QStringList{
                       "information: Can not find any printer.",
                       "save: Save as PDF...",
                       "yesno: Part of the picture lies outside the printable area and will be "
                       "cut off.",
                   }));
  const QString file = work.filePath("direct.pdf");
  EXPECT_EQ(pdfPageSize(file), QSizeF(612, 792));
  const std::vector<PdfImage> images = pdfImages(file);
  ASSERT_FALSE(images.empty());
  // Still 300 both ways: the picture was cut at the printable area, not shrunk to fit it.
  EXPECT_EQ(images[0].xPpi, 300);
  EXPECT_EQ(images[0].yPpi, 300);
}

TEST_F(PrintWindowTest, PrintSetupSaveKeepsTheSettingsAndCancelDoesNot) {
  withDialog(ActionId::PrintSetup, "Print Setup", [](PrintSetupDialog& form) {
    typeInto(form.edit(PrintField::Bleed), "0.25");
    QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
  });
  // 0.125 is the bleed the window started with, so the typed 0.25 was dropped on Cancel.
  EXPECT_DOUBLE_EQ(window->state().settings().Print.Bleed, 0.125);

  // The same form opened through another action; saving from it must reach the same stored
  // settings.
  withDialog(ActionId::PrintPreview, "Print Preview", [](PrintSetupDialog& form) {
    typeInto(form.edit(PrintField::Bleed), "0.25");
    QTest::mouseClick(form.saveButton(), Qt::LeftButton);
  });
  EXPECT_DOUBLE_EQ(window->state().settings().Print.Bleed, 0.25);
}

TEST_F(PrintWindowTest, CtrlPShowsThePreviewAndEscCloses) {
  bool closed = false;
  QRect shownAt;
  // This dialog is expected by its class name, unlike the others, which are expected by their
  // titles.
  dialogs.expect("fotelle::FullScreenPreview",
                 as<FullScreenPreview>([&](FullScreenPreview& preview) {
                   // Read while the preview is still open; `closed` is also taken here, right
                   // after the key, to show that Escape itself closed it.
                   shownAt = preview.picture()->geometry();
                   QTest::keyClick(&preview, Qt::Key_Escape);
                   closed = !preview.isVisible();
                 }));
  window->canvas().setFocus();
  ctrl(Qt::Key_P);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(shownAt.isEmpty());
}

}  // namespace
}  // namespace fotelle::test

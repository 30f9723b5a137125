/*
 * The dialog is a view on a PrintSetupModel: a click or typed text goes to the model, and
 * showModel() then copies the model's boxes, enabled states and preview back into the widgets.
 * Signals are blocked during that copy, which keeps the handlers from running in a loop. "Save"
 * commits the model itself and sets saved(), whereas printing commits a copy and leaves the
 * model's settings alone. Widgets sit at fixed positions, and fitCaptions() moves them apart for
 * longer captions once they have been built.
 */
#include "editor/export/print_setup_dialog.h"

#include "editor/dialog_runner.h"
#include "editor/export/printer_dialogs.h"
#include "editor/export/sheet_preview_panel.h"
#include "i18n/language.h"
#include "imaging/picture_error.h"
#include "imaging/prompter.h"
#include "output/pdf_export.h"
#include "output/print/printer_job.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace fotelle {

namespace {

// Used both for the panel and for the preview asked of the model, so the drawing is computed for
// the size it is shown at.
constexpr int kPanelSide = 265;

// The sheet in whole page pixels, as the dialog opens on it.
QSizeF wholePixels(QSizeF sheet) {
  // For example, a sheet of 2479.6 by 3507.4 becomes 2480 by 3507.
  return QSizeF(qRound(sheet.width()), qRound(sheet.height()));
}

// One line of a group: caption, edit box and unit list, at positions relative to the group box. A
// null unitAt means the field has no unit list.
struct FieldRow {
  PrintField field;
  const char* label;  // the language key, also the design text
  QPoint labelAt, editAt, unitAt;
  int editWidth;
};

}  // namespace

PrintSetupDialog::PrintSetupDialog(const PrintSettings& settings, const QImage& picture,
                                   QPrinter& printer, const Translator& texts, Prompter& prompter,
                                   DialogRunner& dialogs, const QString& title, QWidget* parent)
    : QDialog(parent),
      model_(settings, picture.size(), wholePixels(ReadPrinterGeometry(printer).pagePixels())),
      picture_(picture),
      printer_(printer),
      texts_(texts),
      prompter_(prompter),
      captions_(texts) {
  // The runner is captured by reference, so it has to outlive the dialog. Both functions are
  // public members and can be replaced after construction.
  runPrintDialog = [this, &dialogs](QPrinter& p) { return RunPrintDialog(dialogs, p, this); };
  runPageSetup = [this, &dialogs](QPrinter& p) { return RunPageSetupDialog(dialogs, p, this); };
  hasPrinter = &HasPrinter;
  setWindowTitle(title);
  build();
  // Must follow build(), because it writes to the widgets through their pointers.
  showModel();
}

PrintSetupDialog::~PrintSetupDialog() = default;

void PrintSetupDialog::build() {
  setFixedSize(691, 345);
  preview_ = new SheetPreviewPanel(picture_, kPanelSide, this);
  preview_->move(14, 40);
  preview_->setAccessibleName(accessibleCaption(texts_.text("Preview")));

  // No layout manages these boxes, so each is sized to its caption here. fitCaptions() later
  // relies on those sizes.
  const auto check = [this](QWidget* parent, const char* key, QPoint at) {
    auto* box = new QCheckBox(parent);
    box->move(at);
    captions_.add(box, key, key);
    box->adjustSize();
    return box;
  };
  savePaper_ = check(this, "Saving Paper Mode", {295, 37});
  auto* position = new QGroupBox(this);
  position->setGeometry(295, 58, 282, 105);
  captions_.add(position, "Position", "Position");
  auto* size = new QGroupBox(this);
  size->setGeometry(295, 168, 282, 137);
  captions_.add(size, "Print Size", "Print Size");
  center_ = check(position, "Center Image", {87, 80});
  fitPage_ = check(size, "Scale to Fit Page", {136, 24});
  borderBox_ = check(size, "Display Border Box", {239, 50});
  // Hidden, yet still created and connected, so showModel() can treat it like the other check
  // boxes. fitCaptions() leaves it out when it widens the group.
  borderBox_->hide();
  cropMarks_ = check(this, "Crop Marks", {590, 175});

  // The boxes stand a little further right than the old layout had them, so
  // the captions with their colons fit in this toolkit's fonts.
  const FieldRow rows[] = {
      {PrintField::Top, "Top:", {10, 27}, {60, 24}, {126, 24}, 62},
      {PrintField::Left, "Left:", {10, 56}, {60, 53}, {126, 53}, 62},
      {PrintField::Scale, "Scale:", {10, 27}, {60, 24}, {}, 58},
      {PrintField::Height, "Height:", {10, 55}, {60, 52}, {132, 52}, 68},
      {PrintField::Width, "Width:", {10, 83}, {60, 80}, {132, 80}, 68},
      {PrintField::Bleed, "Bleed:", {10, 110}, {60, 107}, {132, 107}, 68},
  };
  for (const FieldRow& row : rows) {
    QWidget* group =
        row.field == PrintField::Top || row.field == PrintField::Left ? position : size;
    auto* label = new QLabel(group);
    label->move(row.labelAt);
    captions_.add(label, row.label, row.label);
    label->adjustSize();
    auto* edit = new QLineEdit(group);
    edit->setGeometry(QRect(row.editAt, QSize(row.editWidth, 22)));
    edit->setAccessibleName(accessibleCaption(texts_.text(row.label)).remove(':'));
    label->setBuddy(edit);
    // Copied so that the handlers below hold their own value, since the table of rows is gone once
    // build() returns.
    const PrintField field = row.field;
    // textEdited comes from the user's typing and not from setText(), unlike textChanged.
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { edited(field, text); });
    edits_[int(field)] = edit;
    // Scale is a percentage and stops here. Its entry in units_ stays null, which later code has
    // to test for.
    if (row.unitAt.isNull()) continue;
    auto* units = new QComboBox(group);
    units->setGeometry(QRect(row.unitAt, QSize(group == position ? 90 : 100, 22)));
    // The index in this list is the unit number passed to the model, 0 for inches and 1 for
    // millimetres, so the order matters.
    units->addItems({texts_.text("Inch"), texts_.text("millimeter")});
    units->setAccessibleName(edit->accessibleName() + " " + texts_.text("Unit"));
    connect(units, &QComboBox::currentIndexChanged, this,
            [this, field](int unit) { unitChosen(field, unit); });
    units_[int(field)] = units;
  }
  auto* percent = new QLabel("%", size);
  percent->move(122, 27);
  fitPage_->move(140, 24);

  // clicked is used rather than toggled because setChecked() does not emit it. The refresh
  // afterwards shows what the model changed in other boxes and in the preview.
  connect(center_, &QCheckBox::clicked, this, [this](bool on) {
    model_.centerClicked(on);
    showModel();
  });
  connect(fitPage_, &QCheckBox::clicked, this, [this](bool on) {
    model_.fitPageClicked(on);
    showModel();
  });
  connect(savePaper_, &QCheckBox::clicked, this, [this](bool on) {
    model_.savePaperClicked(on);
    showModel();
  });
  connect(borderBox_, &QCheckBox::clicked, this, [this](bool on) { model_.borderBoxClicked(on); });
  connect(cropMarks_, &QCheckBox::clicked, this, [this](bool on) { model_.cropMarksClicked(on); });

  const auto button = [this](const char* key, const QString& design, int y) {
    auto* b = new QPushButton(this);
    b->setGeometry(590, y, 98, 25);
    captions_.add(b, key, design);
    return b;
  };
  print_ = button("Print...", "&Print...", 41);
  cancel_ = button("Cancel", "&Cancel", 72);
  save_ = button("Save", "&Save", 105);
  pageSet_ = button("Page Settings", "&Page Settings", 138);
  save_->setDefault(true);
  connect(print_, &QPushButton::clicked, this, &PrintSetupDialog::ButtonPrintClick);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(save_, &QPushButton::clicked, this, &PrintSetupDialog::ButtonOKClick);
  connect(pageSet_, &QPushButton::clicked, this, &PrintSetupDialog::ButtonPageSetClick);

  fitLabel_ = new QLabel(this);
  fitLabel_->setGeometry(14, 312, 663, 24);
  fitLabel_->setWordWrap(true);
  fitLabel_->setStyleSheet("color: #b00000");
  // Comes last, since it measures and moves the groups, buttons, check boxes and warning line made
  // above.
  fitCaptions(position, size);
}

// Widens the groups first, then places the button column to their right, then widens the window.
// Each step uses the result of the one before. With short captions the original positions and the
// width of 691 remain.
void PrintSetupDialog::fitCaptions(QWidget* position, QWidget* size) {
  // The boxes of each group start where its widest label ends.
  constexpr int kBoxesAt = 60, kGap = 6;
  int groupRight = 0;
  for (QWidget* group : {position, size}) {
    int labelsEnd = 0;
    for (QLabel* label : group->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
      // Only captions start left of x 60. The "%" label at 122 belongs to the boxes, so it is not
      // measured but moves with them.
      if (label->x() < kBoxesAt) labelsEnd = std::max(labelsEnd, label->geometry().right());
    }
    // If the widest caption ends at 79, the shift is 79 + 6 - 60 = 25, so a box at 60 moves to 85
    // and a unit list at 126 to 151. A caption ending at 50 would give -4, which is held at 0.
    int shift = std::max(0, labelsEnd + kGap - kBoxesAt);
    for (QWidget* w : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (w->x() >= kBoxesAt) w->move(w->x() + shift, w->y());
    }
    // A check box beside the boxes may reach past the group's edge.
    for (QCheckBox* box : group->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly)) {
      // The dialog is not on screen yet, so isVisible() would be false for every box.
      // isVisibleTo() asks whether the box would show along with the dialog.
      if (!box->isVisibleTo(this)) continue;
      // The check box has already moved, so this is the whole growth needed, not an addition to
      // the shift. In a group 282 wide, a right edge at 320 needs 320 + 6 - 282 = 44, which
      // replaces a shift of 25.
      shift = std::max(shift, box->geometry().right() + kGap - group->width());
    }
    group->resize(group->width() + shift, group->height());
    groupRight = std::max(groupRight, group->geometry().right());
  }
  // The buttons and "Crop Marks" stand right of the groups, as wide as the
  // widest caption.
  const int columnAt = std::max(590, groupRight + 13);
  int columnWidth = 98;
  const QPushButton* const buttons[] = {print_, cancel_, save_, pageSet_};
  for (const QPushButton* b : buttons) columnWidth = std::max(columnWidth, b->sizeHint().width());
  for (QPushButton* b : {print_, cancel_, save_, pageSet_})
    b->setGeometry(columnAt, b->y(), columnWidth, b->height());
  cropMarks_->move(columnAt, cropMarks_->y());
  // Counted after the buttons are placed, so a long "Crop Marks" caption widens the window but not
  // the buttons.
  columnWidth = std::max(columnWidth, cropMarks_->width());
  // The original figures give 590 + 98 + 3 = 691. With the column at 614 and the same button
  // width, the window becomes 715 wide.
  const int width = std::max(691, columnAt + columnWidth + 3);
  setFixedSize(width, height());
  // Keeps a margin of 14 on both sides: 691 - 28 is the label's original 663.
  fitLabel_->resize(width - 28, fitLabel_->height());
}

// Copies the model into the widgets; the widgets' own signals stay quiet, so
// only the user's typing and clicks run the handlers.
void PrintSetupDialog::showModel() {
  const PrintSetupBoxes& b = model_.boxes();
  // Both arrays are indexed like edits_ and units_, by the number of the PrintField, so their
  // order must follow that enum. The 0 for Scale is only a filler, as that field has no unit list.
  const QString texts[6] = {b.top, b.left, b.scale, b.height, b.width, b.bleed};
  const int units[6] = {b.topUnit, b.leftUnit, 0, b.heightUnit, b.widthUnit, b.bleedUnit};
  for (int i = 0; i < 6; ++i) {
    // A box that already shows the text keeps its cursor.
    if (edits_[i]->text() != texts[i]) {
      const QSignalBlocker block(edits_[i]);
      edits_[i]->setText(texts[i]);
    }
    if (units_[i] != nullptr) {
      const QSignalBlocker block(units_[i]);
      units_[i]->setCurrentIndex(units[i]);
    }
  }
  const std::pair<QCheckBox*, bool> checks[] = {{savePaper_, b.savePaper},
                                                {center_, b.center},
                                                {fitPage_, b.fitPage},
                                                {borderBox_, b.borderBox},
                                                {cropMarks_, b.cropMarks}};
  for (const auto& [box, on] : checks) {
    const QSignalBlocker block(box);
    box->setChecked(on);
  }
  // Position and size are enabled separately, as the model decides. Bleed is in neither loop and
  // stays enabled.
  for (const PrintField f : {PrintField::Top, PrintField::Left}) {
    edits_[int(f)]->setEnabled(model_.positionEnabled());
    units_[int(f)]->setEnabled(model_.positionEnabled());
  }
  for (const PrintField f : {PrintField::Scale, PrintField::Height, PrintField::Width}) {
    edits_[int(f)]->setEnabled(model_.sizeEnabled());
    if (units_[int(f)] != nullptr) units_[int(f)]->setEnabled(model_.sizeEnabled());
  }
  center_->setEnabled(model_.centerEnabled());

  // The model gives no preview when it cannot work one out from the boxes. The panel then receives
  // the empty value, and the warning line asks for a number.
  const std::optional<SheetPreview> shown = model_.preview(kPanelSide);
  preview_->showPreview(shown);
  const QString warning =
      shown ? PrintFitMessage(shown->fit) : QStringLiteral("Value requires a number.");
  fitLabel_->setText(warning.isEmpty() ? QString() : texts_.text(warning));
  fitLabel_->setAccessibleName(fitLabel_->text());
}

void PrintSetupDialog::showMessage(const std::optional<PrintSetupMessage>& message) {
  if (!message) return;
  // Focus is set before the message is shown, so the user returns to the box at fault. A message
  // without a field leaves the focus where it is.
  if (message->focus) edits_[int(*message->focus)]->setFocus();
  prompter_.error(message->text);
}

// The widgets are refreshed before the message appears, so the dialog behind it already matches
// the model.
void PrintSetupDialog::edited(PrintField field, const QString& text) {
  const std::optional<PrintSetupMessage> message = model_.edited(field, text);
  showModel();
  showMessage(message);
}

void PrintSetupDialog::unitChosen(PrintField field, int unit) {
  const std::optional<PrintSetupMessage> message = model_.unitChanged(field, unit);
  showModel();  // on a message the list goes back to the box's unit
  showMessage(message);
}

void PrintSetupDialog::ButtonOKClick() {
  // A message means the values were refused: the dialog stays open and saved_ stays false. The
  // caller checks saved() before it takes the settings.
  const std::optional<PrintSetupMessage> message = model_.commit();
  if (message) {
    showMessage(message);
    return;
  }
  saved_ = true;
  accept();
}

void PrintSetupDialog::ButtonPageSetClick() {
  // If the page setup is cancelled, the model keeps its sheet. Otherwise the new paper size is
  // read back from the printer, where the page setup left it.
  if (!runPageSetup(printer_)) return;
  model_.sheetChanged(ReadPrinterGeometry(printer_).pagePixels());
  showModel();
}

void PrintSetupDialog::ButtonPrintClick() {
  if (!hasPrinter()) {
    prompter_.information("Can not find any printer.");
    printToPdf();
    return;
  }
  // Cancelling the print dialog returns to this one with its values intact.
  if (!runPrintDialog(printer_)) return;
  // Printing keeps nothing in the main window ("Save" does that); the values
  // are checked as "Save" checks them.
  PrintSetupModel committed = model_;
  if (const auto message = committed.commit()) {
    showMessage(message);
    return;
  }
  // std::get throws if the placement holds something other than a PrintPlacement, so the commit
  // check has to come first.
  const auto placement = std::get<PrintPlacement>(committed.placement());
  const SheetLayout layout =
      DialogPrintLayout(ReadPrinterGeometry(printer_), placement, printer_.copyCount());
  // A layout that cuts the picture goes through without a question, because the line under the
  // preview already warns of it.
  if (layout.fit == PrintFit::Empty || layout.fit == PrintFit::Outside) {
    prompter_.error(PrintFitMessage(layout.fit));
    return;
  }
  if (!PrintSheets(printer_, picture_, layout, model_.boxes().cropMarks, jobTitle)) {
    prompter_.error("The printer could not start the print job.");
    return;
  }
  // Closes without setting saved_, so the caller stores nothing after printing.
  close();
}

// Without a printer the sheets go into a PDF file on the paper of the page
// setup, laid out as on the printer: the whole sheet the preview shows.
void PrintSetupDialog::printToPdf() {
  // The values are checked on a copy before a file name is asked for, so a wrong entry is reported
  // first and the dialog's own model stays uncommitted.
  PrintSetupModel committed = model_;
  if (const auto message = committed.commit()) {
    showMessage(message);
    return;
  }
  const QString path = ChoosePdfPath(prompter_, texts_);
  if (path.isEmpty()) return;
  const auto placement = std::get<PrintPlacement>(committed.placement());
  const QPageLayout page = printer_.pageLayout();
  // PdfPrintLayout() supplies the geometry and copy count, and the callback applies the same
  // layout function as the printer route.
  const SheetLayout layout =
      PdfPrintLayout(page, placement.savePaper, [&](const PrinterGeometry& g, int copies) {
        return DialogPrintLayout(g, placement, copies);
      });
  if (layout.fit == PrintFit::Empty || layout.fit == PrintFit::Outside) {
    prompter_.error(PrintFitMessage(layout.fit));
    return;
  }
  try {
    WritePrintSheetsPdf(path, picture_, layout, page, model_.boxes().cropMarks);
  } catch (const PictureError& e) {
    // A failed write leaves the dialog open, so the user can try again with another file.
    prompter_.error(QString::fromStdString(e.what()));
    return;
  }
  close();
}

}  // namespace fotelle

/*
 * Builds a fixed-size dialog over a private copy of the page settings and turns its controls back
 * into settings on OK. The constructor first fills the controls and only then connects their
 * signals, so the initial state runs no handlers. While the dialog is open, the radio buttons
 * decide which controls are enabled, and a unit change rewrites the size boxes from the units last
 * shown. confirm collects everything into one input and has CheckImageSettings judge it: a message
 * keeps the dialog open, while settings go to accepted_, which run returns.
 */
#include "editor/design/image_settings_dialog.h"

#include "editor/dialog_runner.h"
#include "i18n/language.h"
#include "imaging/picture_file.h"
#include "imaging/picture_geometry.h"
#include "imaging/save_formats.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <variant>

namespace fotelle {

namespace {

// Red sits in the lowest byte, the reverse of Qt's own RGB order: 0xFF8000 is red 0x00, green
// 0x80, blue 0xFF.
QColor colorOfValue(int32_t value) {
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int32_t valueOfColor(const QColor& color) {
  return int32_t(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// A unit the lists do not offer (a damaged settings file) is shown as inches.
uint8_t knownUnit(uint8_t unit) {
  return unit == kUnitMillimetre ? uint8_t(kUnitMillimetre) : uint8_t(kUnitInch);
}

}  // namespace

ImageSettingsDialog::ImageSettingsDialog(const PageSettings& settings, const QString& programDir,
                                         Prompter& prompter, DialogRunner& dialogs,
                                         const Translator& texts, QWidget* parent)
    : QDialog(parent),
      settings_(SettingsAsShown(settings)),
      programDir_(programDir),
      prompter_(prompter),
      dialogs_(dialogs) {
  // The units serve as list indexes further down, so they are narrowed to the two known ones
  // first.
  settings_.WidthUnit = knownUnit(settings_.WidthUnit);
  settings_.HeightUnit = knownUnit(settings_.HeightUnit);
  color_ = settings_.BKColor & 0xFFFFFF;
  imageFile_ = settings_.BKImageFile;
  setWindowTitle(texts.text("CUSTOM SETTINGS"));
  setFixedSize(548, 388);

  // --- size
  auto* sizeGroup = new QGroupBox(texts.text("Size"), this);
  sizeGroup->setGeometry(8, 6, 262, 196);
  predefine_ = new QRadioButton(texts.text("Predefine"), sizeGroup);
  predefine_->setGeometry(12, 24, 200, 22);
  sizeList_ = new QComboBox(sizeGroup);
  sizeList_->setGeometry(32, 50, 140, 26);
  for (const PredefinedPageSize& size : predefinedPageSizes()) {
    sizeList_->addItem(QString::fromUtf8(size.entry));
  }
  customize_ = new QRadioButton(texts.text("Customize"), sizeGroup);
  customize_->setGeometry(12, 88, 200, 22);
  // box and unit are references to the member pointers, so each call builds a row and also sets
  // the members for it.
  const auto numberBox = [&](const QString& caption, int y, QLineEdit*& box, QComboBox*& unit) {
    auto* label = new QLabel(texts.text(caption), sizeGroup);
    label->setGeometry(32, y, 56, 26);
    box = new QLineEdit(sizeGroup);
    box->setGeometry(90, y, 72, 26);
    box->setMaxLength(7);
    // Digits and the decimal point only; deleting stays possible.
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), box));
    label->setBuddy(box);
    unit = new QComboBox(sizeGroup);
    unit->setGeometry(168, y, 82, 26);
    // The order of the entries matters: a stored unit goes to setCurrentIndex as it is, and
    // confirm hands the index back as the unit.
    unit->addItem(texts.text("Inch"));
    unit->addItem(texts.text("Cm"));
  };
  numberBox("Width:", 118, widthBox_, widthUnit_);
  numberBox("Height:", 152, heightBox_, heightUnit_);

  // --- orientation
  auto* orientationGroup = new QGroupBox(texts.text("Orientation"), this);
  orientationGroup->setGeometry(8, 208, 262, 90);
  landscape_ = new QRadioButton(texts.text("Landscape"), orientationGroup);
  landscape_->setGeometry(12, 26, 200, 22);
  portrait_ = new QRadioButton(texts.text("Portrait"), orientationGroup);
  portrait_->setGeometry(12, 56, 200, 22);

  // --- background
  auto* backgroundGroup = new QGroupBox(texts.text("Background"), this);
  backgroundGroup->setGeometry(278, 6, 262, 292);
  transparent_ = new QRadioButton(texts.text("Transparent"), backgroundGroup);
  transparent_->setGeometry(12, 24, 150, 22);
  colorRadio_ = new QRadioButton(texts.text("Color"), backgroundGroup);
  colorRadio_->setGeometry(12, 56, 90, 22);
  colorButton_ = new QPushButton(backgroundGroup);
  colorButton_->setGeometry(108, 54, 90, 26);
  imageRadio_ = new QRadioButton(texts.text("Image"), backgroundGroup);
  imageRadio_->setGeometry(12, 90, 90, 22);
  load_ = new QPushButton(texts.text("Load..."), backgroundGroup);
  load_->setGeometry(108, 88, 90, 26);
  preview_ = new QLabel(backgroundGroup);
  preview_->setGeometry(30, 124, 118, 112);
  preview_->setFrameShape(QFrame::Box);
  preview_->setAlignment(Qt::AlignCenter);
  tile_ = new QRadioButton(texts.text("Tile"), backgroundGroup);
  tile_->setGeometry(160, 132, 96, 22);
  center_ = new QRadioButton(texts.text("Center"), backgroundGroup);
  center_->setGeometry(160, 166, 96, 22);
  stretch_ = new QRadioButton(texts.text("Stretch"), backgroundGroup);
  stretch_->setGeometry(160, 200, 96, 22);
  // The kind and the fill share one box; each is a choice of its own.
  auto* kinds = new QButtonGroup(this);
  kinds->addButton(transparent_, 0);
  kinds->addButton(colorRadio_, 1);
  kinds->addButton(imageRadio_, 2);
  auto* fills = new QButtonGroup(this);
  fills->addButton(tile_, 0);
  fills->addButton(center_, 1);
  fills->addButton(stretch_, 2);

  ok_ = new QPushButton(texts.text("OK", "&OK"), this);
  ok_->setGeometry(354, 346, 88, 30);
  ok_->setDefault(true);
  cancel_ = new QPushButton(texts.text("Cancel", "&Cancel"), this);
  cancel_->setGeometry(452, 346, 88, 30);

  // --- the settings shown
  sizeList_->setCurrentIndex(
      settings_.PredifineType < sizeList_->count() ? int(settings_.PredifineType) : -1);
  // Any nonzero CollageSizeType counts as a custom size. With a predefined size the two number
  // boxes stay empty until Customize is chosen, but the unit lists and the shown units are set
  // together here, because unitChosen compares one with the other.
  if (settings_.CollageSizeType != 0) {
    customize_->setChecked(true);
    fillSizeBoxes();
  } else {
    predefine_->setChecked(true);
    widthUnit_->setCurrentIndex(settings_.WidthUnit);
    heightUnit_->setCurrentIndex(settings_.HeightUnit);
    widthUnitShown_ = settings_.WidthUnit;
    heightUnitShown_ = settings_.HeightUnit;
  }
  // No signal is connected yet, so the setChecked calls ran no handler and the enabling rules have
  // to be applied directly.
  applySizeRule();
  (settings_.Orientation == 1 ? portrait_ : landscape_)->setChecked(true);
  (settings_.BKType == 0   ? transparent_
   : settings_.BKType == 2 ? imageRadio_
                           : colorRadio_)
      ->setChecked(true);
  chooseColor(color_);
  showPreview();
  // This reads the radio buttons, so it has to follow the choice of kind. With BKType 2 it enables
  // Load and the three fills and disables the colour button.
  applyBackgroundRule();
  (settings_.BKImageFillType == 0   ? tile_
   : settings_.BKImageFillType == 1 ? center_
                                    : stretch_)
      ->setChecked(true);

  // Switching to Customize refills the boxes from settings_, so numbers typed before a change to
  // Predefine and back are replaced.
  connect(customize_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) fillSizeBoxes();
    applySizeRule();
  });
  connect(widthUnit_, &QComboBox::currentIndexChanged, this,
          [this](int unit) { unitChosen(true, unit); });
  connect(heightUnit_, &QComboBox::currentIndexChanged, this,
          [this](int unit) { unitChosen(false, unit); });
  // A change of kind toggles one button off and another on; reacting to the second alone runs the
  // rule once.
  connect(kinds, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) applyBackgroundRule();
  });
  connect(colorButton_, &QPushButton::clicked, this, [this] {
    const QColor chosen = dialogs_.chooseColor(colorOfValue(color_), this);
    if (chosen.isValid()) chooseColor(valueOfColor(chosen));
  });
  connect(load_, &QPushButton::clicked, this, &ImageSettingsDialog::loadBackground);
  connect(ok_, &QPushButton::clicked, this, &ImageSettingsDialog::confirm);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<PageSettings> ImageSettingsDialog::run(QWidget* parent, const PageSettings& settings,
                                                     const QString& programDir, Prompter& prompter,
                                                     DialogRunner& dialogs,
                                                     const Translator& texts) {
  ImageSettingsDialog dialog(settings, programDir, prompter, dialogs, texts, parent);
  // Opened from the window, the dialog is named after the window's button.
  dialog.setWindowTitle(texts.text("Image Settings"));
  // The result is copied out of the local dialog before it is destroyed, and it is empty unless
  // confirm stored settings.
  dialogs.run(dialog);
  return dialog.acceptedSettings();
}

void ImageSettingsDialog::fillSizeBoxes() {
  const SizeBoxes boxes = SizeBoxesOf(settings_);
  widthBox_->setText(boxes.widthText);
  heightBox_->setText(boxes.heightText);
  // Unblocked, setCurrentIndex would run unitChosen while the shown units still name the old ones,
  // and the text just written would be converted although it is already in its new unit.
  const QSignalBlocker blockWidth(widthUnit_);
  const QSignalBlocker blockHeight(heightUnit_);
  widthUnit_->setCurrentIndex(boxes.widthUnit);
  heightUnit_->setCurrentIndex(boxes.heightUnit);
  widthUnitShown_ = boxes.widthUnit;
  heightUnitShown_ = boxes.heightUnit;
}

void ImageSettingsDialog::applySizeRule() {
  const bool custom = customize_->isChecked();
  sizeList_->setEnabled(!custom);
  widthBox_->setEnabled(custom);
  heightBox_->setEnabled(custom);
  widthUnit_->setEnabled(custom);
  heightUnit_->setEnabled(custom);
}

void ImageSettingsDialog::applyBackgroundRule() {
  const bool image = imageRadio_->isChecked();
  colorButton_->setEnabled(colorRadio_->isChecked());
  load_->setEnabled(image);
  tile_->setEnabled(image);
  center_->setEnabled(image);
  stretch_->setEnabled(image);
}

void ImageSettingsDialog::unitChosen(bool widthList, int unit) {
  // An index of -1 means the list has no current entry, and the unit already shown needs no
  // conversion.
  if (unit < 0 || unit == (widthList ? widthUnitShown_ : heightUnitShown_)) return;
  // The list has already moved, so the old units must come from the shown-unit members. When the
  // width list goes from 0 to 1, before still carries 0 and ChangeSizeUnit gets 1 as the new unit.
  const SizeBoxes before{widthBox_->text(), heightBox_->text(), widthUnitShown_, heightUnitShown_};
  const UnitChange change = ChangeSizeUnit(before, widthList, unit);
  widthBox_->setText(change.boxes.widthText);
  heightBox_->setText(change.boxes.heightText);
  widthUnitShown_ = change.boxes.widthUnit;
  heightUnitShown_ = change.boxes.heightUnit;
  {
    // The change comes back with both units, so either list may have to move. Blocking the signals
    // keeps that from entering unitChosen again.
    const QSignalBlocker blockWidth(widthUnit_);
    const QSignalBlocker blockHeight(heightUnit_);
    widthUnit_->setCurrentIndex(widthUnitShown_);
    heightUnit_->setCurrentIndex(heightUnitShown_);
  }
  if (change.message) showMessage(*change.message);
}

void ImageSettingsDialog::showMessage(const SettingsMessage& message) {
  // The message comes first and the focus moves afterwards, so the user ends up in the control the
  // message names.
  ShowSettingsMessage(prompter_, message);
  switch (message.focus) {
    case SettingsFocus::WidthBox:
      widthBox_->setFocus();
      break;
    case SettingsFocus::HeightBox:
      heightBox_->setFocus();
      break;
    case SettingsFocus::SizeList:
      sizeList_->setFocus();
      break;
    case SettingsFocus::None:
      break;
  }
  if (message.dropDownSizeList && isVisible()) sizeList_->showPopup();
}

void ImageSettingsDialog::chooseColor(int32_t color) {
  // Cutting off the top byte keeps color_ to its three colour bytes. The value 0x0000FF is red and
  // gives the name #ff0000 for the style sheet and the tooltip.
  color_ = color & 0xFFFFFF;
  const QColor c = colorOfValue(color_);
  colorButton_->setStyleSheet(
      QStringLiteral("QPushButton { background-color: %1; border: 1px solid #707070; }"
                     "QPushButton:disabled { background-color: #e0e0e0; border: 1px solid "
                     "#b0b0b0; }")
          .arg(c.name()));
  colorButton_->setToolTip(c.name());
}

void ImageSettingsDialog::loadBackground() {
  // The first Load starts in the background folder under programDir_; later ones start where the
  // last picture was chosen, for as long as this dialog lives.
  if (loadFolder_.isEmpty()) loadFolder_ = QDir(programDir_).filePath("background") + "/";
  // The format names go in English; the prompter shows them in the language.
  const QString path = prompter_.chooseOpenFile(
      load_->text(), pictureOpenFilter([](const QString& text) { return text; }), loadFolder_);
  if (path.isEmpty()) return;
  loadFolder_ = QFileInfo(path).absolutePath() + "/";
  imageFile_ = path;
  showPreview();
}

void ImageSettingsDialog::showPreview() {
  QPixmap shown(preview_->size());
  shown.fill(palette().color(QPalette::Window));
  // With no file to show, the pixmap stays in the plain window colour, which also wipes an earlier
  // preview.
  if (!imageFile_.isEmpty() && QFileInfo(imageFile_).isFile()) {
    Bitmap32 picture;
    if (LoadPictureFile(imageFile_, picture, prompter_) && !picture.empty()) {
      // The label is 118 by 112, which leaves 116 by 110 for the picture. If FitWithin brings w
      // and h to 116 by 58, the picture is centred at x 1, y 27.
      int w = shown.width() - 2, h = shown.height() - 2;  // inside the frame
      FitWithin(picture.width(), picture.height(), w, h);
      if (w > 0 && h > 0) {
        QPainter p(&shown);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QRect((shown.width() - w) / 2, (shown.height() - h) / 2, w, h),
                    picture.image());
      }
    }
  }
  preview_->setPixmap(shown);
}

void ImageSettingsDialog::confirm() {
  ImageSettingsInput input;
  input.customSize = !predefine_->isChecked();
  input.widthText = widthBox_->text();
  input.heightText = heightBox_->text();
  input.widthUnit = widthUnit_->currentIndex();
  input.heightUnit = heightUnit_->currentIndex();
  // With nothing selected the list reports -1; predefinedIndex then keeps its default instead of
  // taking that value.
  if (sizeList_->currentIndex() >= 0) input.predefinedIndex = sizeList_->currentIndex();
  input.orientation = landscape_->isChecked() ? 0 : 1;
  input.backgroundKind = transparent_->isChecked() ? 0 : imageRadio_->isChecked() ? 2 : 1;
  input.color = color_;
  input.imageFile = imageFile_;
  input.fillType = tile_->isChecked() ? 0 : center_->isChecked() ? 1 : 2;
  // The boxes' validator also lets an empty text or 1.2.3 through, so both sizes are handed over
  // as text and not as numbers.
  auto checked = CheckImageSettings(settings_, input);
  // After a failed check accepted_ is not set and the dialog stays open, so the user can correct
  // the input and press OK again.
  if (const auto* message = std::get_if<SettingsMessage>(&checked)) {
    showMessage(*message);
    return;
  }
  accepted_ = std::get<PageSettings>(checked);
  accept();
}

}  // namespace fotelle

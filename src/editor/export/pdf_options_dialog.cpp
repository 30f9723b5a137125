/*
 * The dialog edits a copy of the PDF options through its controls and builds the result only when
 * options() is called. Most values stay in the controls until then, but the chosen profile path is
 * written into the copy at once, since no control holds the full path as its value. Changes in the
 * three lists run enableControls(), which greys out what does not apply and holds back OK while
 * CMYK has no profile. List positions carry meaning here, so the order of the entries must match
 * the index tests.
 */
#include "editor/export/pdf_options_dialog.h"

#include "editor/language/captions.h"
#include "i18n/language.h"
#include "imaging/picture_error.h"
#include "imaging/prompter.h"
#include "output/cmyk_profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace fotelle {

namespace {

constexpr double kMillimetresPerInch = 25.4;

// The bleed list's entries and their sizes in inches; the last is custom.
struct BleedChoice {
  const char* caption;
  double inches;
};
// The sizes are in inches, so 3 mm is 3 / 25.4, about 0.1181. The -1 of the custom entry is never
// used as a size: bleedChoiceOf() stops before it and options() reads the spin box instead.
constexpr BleedChoice kBleedChoices[] = {
    {"None", 0}, {"3 mm", 3 / kMillimetresPerInch}, {"1/8 in", 0.125}, {"Custom", -1}};
// The list is filled in table order, so this must stay the index of the table's last entry.
constexpr int kCustomBleed = 3;

// Where Debian's packages put colour profiles.
constexpr char kSystemProfiles[] = "/usr/share/color/icc";

int bleedChoiceOf(double inches) {
  for (int i = 0; i < kCustomBleed; ++i) {
    if (std::abs(kBleedChoices[i].inches - inches) < 1e-6) return i;
  }
  return kCustomBleed;
}

}  // namespace

PdfOptionsDialog::PdfOptionsDialog(const PrintPdfOptions& options, const Translator& texts,
                                   Prompter& prompter, QWidget* parent)
    : QDialog(parent), options_(options), texts_(texts), prompter_(prompter) {
  setWindowTitle(texts.text("PDF Options"));
  setAccessibleName(windowTitle());
  auto* form = new QFormLayout(this);
  const auto labelled = [&](const char* caption, QWidget* control) {
    auto* label = new QLabel(texts.text(caption), this);
    label->setBuddy(control);
    control->setAccessibleName(accessibleCaption(label->text()));
    form->addRow(label, control);
  };

  bleed_ = new QComboBox(this);
  for (const BleedChoice& choice : kBleedChoices) bleed_->addItem(texts.text(choice.caption));
  labelled("Bleed:", bleed_);
  customBleed_ = new QDoubleSpinBox(this);
  customBleed_->setRange(0, kMaxPdfBleedInches * kMillimetresPerInch);
  // The box rounds to a tenth of a millimetre, so 1/8 inch (3.175 mm) appears as 3.2. The exact
  // value survives because options() takes listed sizes from the table.
  customBleed_->setDecimals(1);
  customBleed_->setSuffix(" mm");
  customBleed_->setValue(options.bleedInches * kMillimetresPerInch);
  labelled("Custom bleed:", customBleed_);
  bleed_->setCurrentIndex(bleedChoiceOf(options.bleedInches));

  cropMarks_ = new QCheckBox(texts.text("Crop marks"), this);
  cropMarks_->setChecked(options.cropMarks);
  cropMarks_->setAccessibleName(accessibleCaption(cropMarks_->text()));
  form->addRow(QString(), cropMarks_);

  pictures_ = new QComboBox(this);
  pictures_->addItem(texts.text("JPEG (smaller file)"));
  pictures_->addItem(texts.text("Lossless (larger file)"));
  // Index 0 is JPEG here, in enableControls() and in options(), so a reordered list needs all
  // three changed.
  pictures_->setCurrentIndex(options.pictures == PdfPictures::Jpeg ? 0 : 1);
  labelled("Pictures:", pictures_);
  quality_ = new QSpinBox(this);
  quality_->setRange(1, 100);
  quality_->setValue(options.jpegQuality);
  labelled("Quality:", quality_);

  colours_ = new QComboBox(this);
  colours_->addItem(texts.text("RGB (sRGB output intent)"));
  colours_->addItem(texts.text("CMYK (printer profile)"));
  colours_->setCurrentIndex(options.colours == PdfColours::Rgb ? 0 : 1);
  labelled("Colours:", colours_);
  chooseProfile_ = new QPushButton(texts.text("Choose..."), this);
  labelled("Printer profile:", chooseProfile_);
  // The label beside it carries the row's name; the button says what it does.
  chooseProfile_->setAccessibleName(accessibleCaption(texts.text("Choose a Printer Profile")));
  profileName_ = new QLabel(this);
  profileName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow(QString(), profileName_);
  showProfile();

  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(texts.text("OK"), QDialogButtonBox::AcceptRole);
  ok_->setDefault(true);
  QPushButton* cancel = buttons->addButton(texts.text("Cancel"), QDialogButtonBox::RejectRole);
  for (QPushButton* b : {ok_, cancel}) b->setAccessibleName(accessibleCaption(b->text()));
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Connected only after the controls exist, because enableControls() uses the OK button as well.
  // The direct call below sets the opening state, which no signal has announced.
  connect(bleed_, &QComboBox::currentIndexChanged, this, &PdfOptionsDialog::enableControls);
  connect(pictures_, &QComboBox::currentIndexChanged, this, &PdfOptionsDialog::enableControls);
  connect(colours_, &QComboBox::currentIndexChanged, this, &PdfOptionsDialog::enableControls);
  connect(chooseProfile_, &QPushButton::clicked, this, &PdfOptionsDialog::chooseProfile);
  enableControls();
}

void PdfOptionsDialog::enableControls() {
  customBleed_->setEnabled(bleed_->currentIndex() == kCustomBleed);
  quality_->setEnabled(pictures_->currentIndex() == 0);
  const bool cmyk = colours_->currentIndex() == 1;
  chooseProfile_->setEnabled(cmyk);
  profileName_->setEnabled(cmyk);
  // RGB needs no profile. With CMYK chosen and an empty path OK is disabled, and it comes back
  // when a profile is chosen or the list returns to RGB.
  ok_->setEnabled(!cmyk || !options_.cmykProfile.isEmpty());
}

// A profile that cannot be used is said at once and the one before kept.
void PdfOptionsDialog::chooseProfile() {
  // Browsing starts beside the current profile. Without one it starts in the system's profile
  // folder if that exists.
  QString folder = QFileInfo(options_.cmykProfile).absolutePath();
  if (options_.cmykProfile.isEmpty())
    folder = QDir(kSystemProfiles).exists() ? kSystemProfiles : "";
  const QString path =
      prompter_.chooseOpenFile(texts_.text("Choose a Printer Profile"),
                               "ICC colour profiles|*.icc;*.icm;*.ICC;*.ICM", folder);
  if (path.isEmpty()) return;
  try {
    // The result is dropped: the file is read only to learn whether it throws, before its path
    // replaces the old one.
    CmykProfile::read(path);
  } catch (const PictureError& e) {
    prompter_.error(QString::fromStdString(e.what()));
    return;
  }
  options_.cmykProfile = path;
  showProfile();
  enableControls();
}

void PdfOptionsDialog::showProfile() {
  const QString& path = options_.cmykProfile;
  profileName_->setText(path.isEmpty() ? texts_.text("(none)") : QFileInfo(path).fileName());
  // The label shows just the file name, so the tooltip carries the full path to tell apart
  // profiles of the same name.
  profileName_->setToolTip(path);
  profileName_->setAccessibleName(accessibleCaption(texts_.text("Printer profile:")));
  // The accessible name is taken by the row's caption, so the file name is given as the
  // description.
  profileName_->setAccessibleDescription(profileName_->text());
}

// Starting from the stored copy carries along what has no control of its own, such as the profile
// path. That path is kept even when RGB is chosen, and the quality even when the pictures are
// lossless.
PrintPdfOptions PdfOptionsDialog::options() const {
  PrintPdfOptions o = options_;
  const int choice = bleed_->currentIndex();
  // The custom box holds millimetres and the options hold inches: 5.0 mm becomes about 0.197. The
  // last table entry has no real size, so it must not be read here.
  o.bleedInches = choice == kCustomBleed ? customBleed_->value() / kMillimetresPerInch
                                         : kBleedChoices[choice].inches;
  o.cropMarks = cropMarks_->isChecked();
  o.pictures = pictures_->currentIndex() == 0 ? PdfPictures::Jpeg : PdfPictures::Lossless;
  o.jpegQuality = quality_->value();
  o.colours = colours_->currentIndex() == 0 ? PdfColours::Rgb : PdfColours::Cmyk;
  return o;
}

}  // namespace fotelle

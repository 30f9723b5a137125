/*
 * Builds the collage controls in one column and turns clicks and edits into the page's own
 * signals. Values come back by two routes: showOptions puts a set of options on the controls
 * silently, and showState rewrites the message and enables OK and Shuffle from the preview's
 * state. The controls' captions are registered with Captions, so they can be put in a new language
 * later; the message is not, and changes only when showState runs.
 */
#include "editor/design/collage_page.h"

#include "editor/design/collage_preview.h"
#include "editor/language/captions.h"
#include "i18n/language.h"
#include "persistence/project_memory.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace fotelle {

namespace {

struct ModeCaption {
  const char* key;
  const char* design;
};

ModeCaption captionOf(layout::Mode mode) {
  switch (mode) {
    case layout::Mode::Rows:
      return {"Rows", "&Rows"};
    case layout::Mode::Columns:
      return {"Columns", "&Columns"};
    case layout::Mode::Mosaic:
      return {"Mosaic", "&Mosaic"};
    case layout::Mode::Grid:
      return {"Grid", "&Grid"};
  }
  // Reached only by a value outside the four modes, which is then captioned as Rows.
  return {"Rows", "&Rows"};
}

// At most this many names of photos left out are listed; the collage's
// message names them all.
constexpr int kNamesListed = 5;

}  // namespace

CollagePage::CollagePage(const Translator& texts, Captions& captions, QWidget* parent)
    : QWidget(parent), texts_(texts) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  for (size_t i = 0; i < kModes.size(); ++i) {
    const layout::Mode mode = kModes[i];
    auto* button = new QRadioButton(this);
    button->setObjectName(QString("CollageMode%1").arg(i));
    const ModeCaption caption = captionOf(mode);
    captions.add(button, caption.key, caption.design);
    // Choosing another mode toggles two buttons, the old one off and the new one on; only the
    // second is reported, so one choice gives one modeChosen.
    connect(button, &QRadioButton::toggled, this, [this, mode](bool on) {
      if (on) emit modeChosen(mode);
    });
    column->addWidget(button);
    modes_[i] = button;
  }

  auto* sizes = new QGridLayout;
  // Fills the member passed as `box` and puts it in a grid row. The caption function keeps `key`
  // as a bare pointer and can run long after this call, so the keys have to be string literals or
  // live as long.
  const auto addBox = [&](int row, const char* key, QSpinBox*& box,
                          void (CollagePage::*changed)(int)) {
    auto* label = new QLabel(this);
    box = new QSpinBox(this);
    box->setRange(0, kMaxPixels);
    box->setSingleStep(10);
    label->setBuddy(box);
    QSpinBox* spin = box;
    captions.addCustom(label, [this, label, spin, key] {
      const QString text = texts_.text(key);
      label->setText(text);
      label->setAccessibleName(accessibleCaption(text));
      // The box is named by its label, without the colon.
      spin->setAccessibleName(accessibleCaption(text).remove(':').trimmed());
      spin->setSuffix(" " + texts_.text("px"));
    });
    // The box reports while a number is being typed: entering 120 over a selected value sends 1,
    // 12 and 120, each as a change of its own.
    connect(box, &QSpinBox::valueChanged, this, changed);
    sizes->addWidget(label, row, 0);
    sizes->addWidget(box, row, 1);
  };
  addBox(0, "Spacing:", spacing_, &CollagePage::spacingChanged);
  addBox(1, "Margin:", margin_, &CollagePage::marginChanged);
  spacing_->setObjectName("CollageSpacing");
  margin_->setObjectName("CollageMargin");
  column->addLayout(sizes);

  shuffle_ = new QPushButton(this);
  shuffle_->setObjectName("CollageShuffle");
  captions.add(shuffle_, "Shuffle", "&Shuffle");
  captions.addCustom(shuffle_, [this] {
    shuffle_->setToolTip(texts_.text("Lay the photos out in another order"));
  });
  connect(shuffle_, &QPushButton::clicked, this, &CollagePage::shuffleRequested);
  column->addWidget(shuffle_);

  state_ = new QLabel(this);
  state_->setObjectName("CollageState");
  state_->setWordWrap(true);
  column->addWidget(state_);
  column->addStretch(1);

  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(this);
  ok_->setObjectName("CollageOk");
  captions.add(ok_, "OK", "OK");
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &CollagePage::accepted);
  cancel_ = new QPushButton(this);
  cancel_->setObjectName("CollageCancel");
  captions.add(cancel_, "Cancel", "Cancel");
  connect(cancel_, &QPushButton::clicked, this, &CollagePage::cancelled);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  column->addLayout(buttons);
}

// Relies on modes_ running parallel to kModes; a mode not listed there gives null.
QRadioButton* CollagePage::modeButton(layout::Mode mode) const {
  for (size_t i = 0; i < kModes.size(); ++i)
    if (kModes[i] == mode) return modes_[i];
  return nullptr;
}

// Each radio button is blocked only during its own turn. Going from Rows to Grid, Rows refuses to
// be unchecked while it is the group's checked button, then goes off when Grid is checked; its
// toggled(false) does get out, but the handler ignores it. The spin boxes clamp to 0 to
// kMaxPixels, so a spacing of 400 would show as 300.
void CollagePage::showOptions(const layout::Options& options) {
  for (size_t i = 0; i < kModes.size(); ++i) {
    const QSignalBlocker quiet(modes_[i]);
    modes_[i]->setChecked(kModes[i] == options.mode);
  }
  const QSignalBlocker quietSpacing(spacing_);
  const QSignalBlocker quietMargin(margin_);
  spacing_->setValue(options.spacing);
  margin_->setValue(options.margin);
}

void CollagePage::showState(const CollagePreview& preview) {
  QStringList lines;
  if (!preview.shapesKnown()) {
    lines << texts_.text("Reading the photos...");
  } else {
    // The problem is consulted only once the photos' shapes are known; until then the reading
    // message stands in its place.
    switch (preview.problem()) {
      case CollagePreview::Problem::None:
        lines << texts_.text("Photos: %1").arg(preview.photos().size());
        // Making the collage decodes the new photos whole, within what one
        // project may take: said now rather than after OK.
        if (preview.fullSizeBytes() > kProjectMemoryBudget) {
          lines << texts_.text(
              "More photos than one project can hold at full size: some will be left out.");
        }
        break;
      case CollagePreview::Problem::NoPhotos:
        lines << texts_.text("There are no photos to lay out.");
        break;
      case CollagePreview::Problem::PageTooSmall:
        lines << texts_.text("The photos do not fit on the page with this spacing and margin.");
        break;
      case CollagePreview::Problem::Other:
        lines << preview.problemText();
        break;
    }
  }
  // Added after whichever message came first, so unreadable photos are named even while others are
  // still being read.
  const QStringList left = preview.unreadable();
  if (!left.isEmpty()) {
    lines << texts_.text("Left out (cannot be read):");
    for (int i = 0; i < std::min(int(left.size()), kNamesListed); ++i)
      lines << QFileInfo(left[i]).fileName();
    // Seven unreadable photos give five names and the dots; exactly five give no dots.
    if (left.size() > kNamesListed) lines << "...";
  }
  state_->setText(lines.join('\n'));
  state_->setAccessibleName(state_->text());
  // OK depends on there being a layout, not on the message, so the warning about full size leaves
  // it enabled. Shuffle also needs a second photo, since one has no other order.
  ok_->setEnabled(preview.layout().has_value());
  shuffle_->setEnabled(preview.layout().has_value() && preview.photos().size() > 1);
}

}  // namespace fotelle

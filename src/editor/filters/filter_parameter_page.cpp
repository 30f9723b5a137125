/*
 * Presents the controls for one filter at a time and turns their positions into filter parameters.
 * open fits the fixed set of one check box and three sliders to the filter, hiding those it does
 * not use. User changes are announced without values, so the receiver calls params to read the
 * current state. The page computes no preview itself; it displays the one passed to showPreview.
 */
#include "editor/filters/filter_parameter_page.h"

#include "editor/language/captions.h"
#include "i18n/language.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

namespace fotelle {

namespace {

// A filter's name on one line (the tiles break "Brightness and Contrast").
QString oneLine(QString text) {
  // The pair goes first so that a Windows line break becomes one space and leaves no stray
  // carriage return.
  return text.replace("\r\n", " ").replace('\n', ' ');
}

}  // namespace

FilterParameterPage::FilterParameterPage(const Translator& texts, Captions& captions,
                                         QWidget* parent)
    : QWidget(parent), texts_(texts) {
  name_ = new QLabel(this);
  name_->setGeometry(6, 11, 176, 17);
  preview_ = new QLabel(this);
  preview_->setGeometry(3, 34, 180, 180);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setAutoFillBackground(true);
  QPalette white = preview_->palette();
  white.setColor(QPalette::Window, Qt::white);
  preview_->setPalette(white);

  checkBox_ = new QCheckBox(this);
  checkBox_->setGeometry(5, 223, 97, 17);
  // Unlike toggled, clicked is not emitted by setChecked, so only the user's own change is
  // announced.
  connect(checkBox_, &QCheckBox::clicked, this, &FilterParameterPage::parametersChanged);
  const int labelTops[] = {224, 272, 322};
  const int trackTops[] = {246, 291, 339};
  for (size_t n = 0; n < 3; ++n) {
    labels_[n] = new QLabel(this);
    labels_[n]->setGeometry(6, labelTops[n], 176, 17);
    tracks_[n] = new QSlider(Qt::Horizontal, this);
    tracks_[n]->setGeometry(4, trackTops[n], 176, 21);
    tracks_[n]->setObjectName(QString("TrackBarParam%1").arg(n + 1));
    // All three share one change handler.
    connect(tracks_[n], &QSlider::valueChanged, this, &FilterParameterPage::parametersChanged);
  }

  // The page's button captions stay English in every language.
  apply_ = new QPushButton(this);
  apply_->setGeometry(10, 389, 80, 27);
  captions.add(apply_, {}, "&Apply");
  connect(apply_, &QPushButton::clicked, this, &FilterParameterPage::applyRequested);
  cancel_ = new QPushButton(this);
  cancel_->setGeometry(96, 389, 80, 27);
  captions.add(cancel_, {}, "&Cancel");
  connect(cancel_, &QPushButton::clicked, this, &FilterParameterPage::cancelRequested);
  captions.addCustom(this, [this] {
    applyTexts();
    preview_->setAccessibleName(accessibleCaption(texts_.text("Preview")));
  });
  close();
}

// Stores the filter's address, so the filter must live until close or the next open. The controls
// are set with their signals blocked; otherwise a preview could be requested while some sliders
// still hold the previous filter's values.
void FilterParameterPage::open(const FilterInfo& filter) {
  filter_ = &filter;
  setup_ = ParameterPageSetup(filter);
  checkBox_->setVisible(setup_.checkBox);
  {
    const QSignalBlocker quiet(checkBox_);
    // The box starts checked wherever it is shown, and unchecked when hidden.
    checkBox_->setChecked(setup_.checkBox);
  }
  for (size_t n = 0; n < 3; ++n) {
    const std::optional<FilterTrack>& track = setup_.tracks[n];
    labels_[n]->setVisible(track.has_value());
    tracks_[n]->setVisible(track.has_value());
    if (!track) continue;
    const QSignalBlocker quiet(tracks_[n]);
    // The range has to come before the value, because a slider clamps its value to the range in
    // force: under 0 to 99, a start of -20 would become 0.
    tracks_[n]->setRange(track->minimum, track->maximum);
    tracks_[n]->setValue(track->start);
    // Keyboard steps of about a twentieth of the range, as a track bar pages.
    tracks_[n]->setPageStep(std::max(1, (track->maximum - track->minimum) / 20));
  }
  applyTexts();
}

// Forgets the filter but leaves the widgets as they are; switching away from the page is up to the
// caller.
void FilterParameterPage::close() {
  filter_ = nullptr;
  setup_ = {};
}

// Passes all three slider values, and a hidden slider still reports whatever it last held. The
// setup's number goes along to tell which filter they are for.
FilterParams FilterParameterPage::params() const {
  return ParameterPageParams(setup_.number,
                             {tracks_[0]->value(), tracks_[1]->value(), tracks_[2]->value()},
                             checkBox_->isChecked());
}

void FilterParameterPage::showPreview(const Bitmap32& preview) {
  // An empty preview clears the label instead of leaving the last picture in place.
  preview_->setPixmap(preview.empty() ? QPixmap() : QPixmap::fromImage(preview.image()));
}

// Runs from open as well as from the captions callback, so it must also work with no filter open:
// the name then stays as it was, and the empty setup skips the slider labels.
void FilterParameterPage::applyTexts() {
  if (filter_ != nullptr) name_->setText(oneLine(texts_.text(QString::fromLatin1(filter_->name))));
  const QString colorized = texts_.text("Colorized");
  checkBox_->setText(colorized);
  checkBox_->setAccessibleName(colorized);
  for (size_t n = 0; n < 3; ++n) {
    const std::optional<FilterTrack>& track = setup_.tracks[n];
    if (!track) continue;
    const QString label = texts_.text(QString::fromLatin1(track->label));
    labels_[n]->setText(label);
    tracks_[n]->setAccessibleName(label);
  }
}

}  // namespace fotelle

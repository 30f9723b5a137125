#include "editor/pages/text_page.h"

#include "editor/dialog_runner.h"
#include "editor/language/captions.h"
#include "editor/pages/pic_file_list.h"
#include "editor/pages/text_box.h"
#include "i18n/language.h"
#include "imaging/bitmap32.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace fotelle {

namespace {

QColor colourOf(int32_t value) {
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void paintSwatch(QPushButton* swatch, int32_t value) {
  swatch->setStyleSheet(QString("background-color: %1;").arg(colourOf(value).name()));
}

// The text box keeps lines as typed; layers keep them separated by CR LF.
QString layerText(const QString& boxText) {
  QString text = boxText;
  return text.replace("\r\n", "\n").replace("\n", "\r\n");
}

// The placement lists, in the order of the placement numbers.
const QStringList kHorizontalPlaces = {"Left", "Center", "Right", "Custom"};
const QStringList kVerticalPlaces = {"Top", "Middle", "Bottom", "Custom"};

// Refills a list with the texts of `keys`, keeping its chosen entry and
// telling nobody (the page state has not changed).
void refill(QComboBox* box, const QStringList& keys, const Translator& texts) {
  const QSignalBlocker quiet(box);
  const int chosen = box->currentIndex();
  box->clear();
  for (const QString& key : keys) box->addItem(texts.text(key));
  box->setCurrentIndex(chosen);
}

}  // namespace

void TextPage::addCaptions(Captions& captions, const Translator& texts) {
  captions.add(inputLabel_, "Please Input Text", "Please Input Text");
  captions.add(horizontalLabel_, "Horizontal", "Horizontal");
  captions.add(verticalLabel_, "Vertical", "Vertical");
  captions.add(insert_, "Insert Text", "&Insert Text");
  captions.add(modifyButton_, "Modify Text", "&Modify Text");
  captions.add(shadow_, "Shadow", "Shadow");
  captions.add(outline_, "Outline", "Outline");
  captions.add(texture_, "Texture", "Texture");
  captions.addCustom(this, [this, &texts] {
    refill(horizontal_, kHorizontalPlaces, texts);
    refill(vertical_, kVerticalPlaces, texts);
    // The paragraph buttons show the first letter of their word.
    for (int i = 0; i < 3; ++i) {
      const QString word = texts.text(kHorizontalPlaces[i]);
      paragraph_[i]->setText(word.left(1));
      paragraph_[i]->setToolTip(word);
      paragraph_[i]->setAccessibleName(word);
    }
    const auto hint = [](QWidget* w, const QString& text) {
      w->setToolTip(text);
      w->setAccessibleName(text);
    };
    hint(colour_, texts.text("Color"));
    hint(outlineColour_, texts.text("Outline") + " - " + texts.text("Color"));
    hint(outlineWidth_, texts.text("Outline") + " - " + texts.text("Value"));
    hint(size_, texts.text("Size"));
  });
}

TextPage::TextPage(EditContext& context, TextPageState& state, const QString& programDir,
                   const QString& accessText, DialogRunner& dialogs, QWidget* parent)
    : QWidget(parent), c_(context), page_(state), accessText_(accessText), dialogs_(dialogs) {
  clock_.start();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  inputLabel_ = new QLabel(QStringLiteral("Please Input Text"), this);
  column->addWidget(inputLabel_);
  text_ = new TextBox(this);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFixedHeight(70);
  column->addWidget(text_);

  auto* fontRow = new QGridLayout;
  font_ = new QFontComboBox(this);
  size_ = new QComboBox(this);
  size_->setEditable(true);
  size_->addItems(
      {"50", "60", "70", "80", "100", "120", "160", "200", "240", "280", "320", "400", "500"});
  size_->setCurrentIndex(-1);
  size_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), size_));
  colour_ = new QPushButton(this);
  colour_->setFixedSize(24, 22);
  fontRow->addWidget(font_, 0, 0, 1, 4);
  fontRow->addWidget(size_, 1, 0, 1, 2);
  fontRow->addWidget(colour_, 1, 2);
  const auto toggle = [this](const QString& caption) {
    auto* b = new QToolButton(this);
    b->setText(caption);
    b->setCheckable(true);
    return b;
  };
  bold_ = toggle("B");
  italic_ = toggle("I");
  underline_ = toggle("U");
  QFont f = bold_->font();
  f.setBold(true);
  bold_->setFont(f);
  f.setBold(false);
  f.setItalic(true);
  italic_->setFont(f);
  f.setItalic(false);
  f.setUnderline(true);
  underline_->setFont(f);
  fontRow->addWidget(bold_, 2, 0);
  fontRow->addWidget(italic_, 2, 1);
  fontRow->addWidget(underline_, 2, 2);
  auto* paragraphs = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    paragraph_[i] = toggle({});
    paragraphs->addButton(paragraph_[i], i);
    fontRow->addWidget(paragraph_[i], 3, i);
  }
  column->addLayout(fontRow);

  auto* placement = new QGridLayout;
  horizontal_ = new QComboBox(this);
  horizontal_->addItems(kHorizontalPlaces);
  vertical_ = new QComboBox(this);
  vertical_->addItems(kVerticalPlaces);
  horizontalLabel_ = new QLabel(QStringLiteral("Horizontal"), this);
  verticalLabel_ = new QLabel(QStringLiteral("Vertical"), this);
  placement->addWidget(horizontalLabel_, 0, 0);
  placement->addWidget(horizontal_, 0, 1);
  placement->addWidget(verticalLabel_, 1, 0);
  placement->addWidget(vertical_, 1, 1);
  column->addLayout(placement);

  // One above the other: side by side, longer captions than English are cut.
  auto* buttons = new QVBoxLayout;
  insert_ = new QPushButton(QStringLiteral("&Insert Text"), this);
  modifyButton_ = new QPushButton(QStringLiteral("&Modify Text"), this);
  buttons->addWidget(insert_);
  buttons->addWidget(modifyButton_);
  column->addLayout(buttons);

  shadow_ = new QCheckBox(QStringLiteral("Shadow"), this);
  column->addWidget(shadow_);
  auto* outlineRow = new QHBoxLayout;
  outline_ = new QCheckBox(QStringLiteral("Outline"), this);
  outlineColour_ = new QPushButton(this);
  outlineColour_->setFixedSize(24, 22);
  outlineRow->addWidget(outline_);
  outlineRow->addWidget(outlineColour_);
  column->addLayout(outlineRow);
  outlineWidth_ = new QSlider(Qt::Horizontal, this);
  outlineWidth_->setRange(1, 100);
  column->addWidget(outlineWidth_);
  texture_ = new QCheckBox(QStringLiteral("Texture"), this);
  column->addWidget(texture_);
  textures_ = new PicFileList(this);
  textures_->files = TileFiles::Photos;
  column->addWidget(textures_, 1);
  textures_->setDirectory(QDir(programDir).filePath("Textures"));
  // A texture is chosen from the start, so ticking "Texture" shows one.
  if (page_.textureFile.isEmpty() && textures_->SelectIndex(0))
    page_.textureFile = textures_->selectedTile()->fileName();

  showState();

  text_->installEventFilter(this);
  connect(text_, &QPlainTextEdit::textChanged, this, [this] {
    bursts_.continuous(TextEditBursts::TextBox, clock_.elapsed());
    page_.text = layerText(text_->toPlainText());
    handle(TextTyped(c_, page_, accessText_));
    text_->setFocus();
  });
  connect(font_, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
    page_.fontFamily = font.family();
    modify();
  });
  connect(size_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    page_.sizeText = text;
    bursts_.continuous(TextEditBursts::SizeBox, clock_.elapsed());
    handle(ModifyText(c_, page_));
  });
  connect(colour_, &QPushButton::clicked, this, [this] { pickColour(page_.color, colour_, true); });
  const auto styleBit = [this](QToolButton* b, uint8_t bit) {
    connect(b, &QToolButton::toggled, this, [this, bit](bool on) {
      page_.style = on ? uint8_t(page_.style | bit) : uint8_t(page_.style & ~bit);
      modify();
    });
  };
  styleBit(bold_, kTextBold);
  styleBit(italic_, kTextItalic);
  styleBit(underline_, kTextUnderline);
  connect(paragraphs, &QButtonGroup::idClicked, this, [this](int id) {
    page_.paraAlign = uint8_t(id);
    modify();
  });
  connect(horizontal_, &QComboBox::activated, this, [this](int index) {
    page_.hAlign = uint8_t(index);
    AlignTextOnPage(c_, true, uint8_t(index));
  });
  connect(vertical_, &QComboBox::activated, this, [this](int index) {
    page_.vAlign = uint8_t(index);
    AlignTextOnPage(c_, false, uint8_t(index));
  });
  connect(insert_, &QPushButton::clicked, this, [this] {
    bursts_.discrete();
    handle(InsertText(c_, page_, accessText_));
  });
  connect(modifyButton_, &QPushButton::clicked, this, [this] { modify(); });
  connect(shadow_, &QCheckBox::clicked, this, [this](bool on) {
    page_.shadow = on;
    if (on) {
      emit shadowDialogRequested();
      const TNewRotLayer* layer = c_.document.SelectedLayer(lkText);
      const QSignalBlocker quiet(shadow_);
      shadow_->setChecked(layer != nullptr && layer->ShadowOn);
    } else {
      SwitchTextShadowOff(c_);
    }
  });
  connect(outline_, &QCheckBox::clicked, this, [this](bool on) {
    page_.outlineOn = on;
    modify();
  });
  connect(outlineColour_, &QPushButton::clicked, this,
          [this] { pickColour(page_.outlineColor, outlineColour_, page_.outlineOn); });
  connect(outlineWidth_, &QSlider::valueChanged, this, [this](int value) {
    page_.outlineWidth = value;
    if (!page_.outlineOn) return;
    bursts_.continuous(TextEditBursts::OutlineWidth, clock_.elapsed());
    handle(ModifyText(c_, page_));
  });
  connect(texture_, &QCheckBox::clicked, this, [this](bool on) {
    page_.textureOn = on;
    modify();
  });
  connect(textures_, &PicFileList::tileClicked, this, [this](const QString& file) {
    page_.textureFile = file;
    if (page_.textureOn) modify();
  });
}

void TextPage::prepareToShow() {
  if (page_.sizeText.trimmed().isEmpty()) {
    const QSignalBlocker quiet(size_);
    page_.sizeText = "200";
    size_->setCurrentText("200");
  }
  if (page_.fontFamily.isEmpty()) {
    // Arial when it is installed, else a sans-serif every desktop has.
    const QStringList families = QFontDatabase::families();
    const QString family = families.contains("Arial")         ? QString("Arial")
                           : families.contains("DejaVu Sans") ? QString("DejaVu Sans")
                                                              : font_->currentFont().family();
    const QSignalBlocker quiet(font_);
    font_->setCurrentFont(QFont(family));
    page_.fontFamily = family;
  }
  text_->setFocus();
}

bool TextPage::eventFilter(QObject* watched, QEvent* event) {
  // Typing after the user went elsewhere (a click, Tab) is a step of its
  // own; the canvas taking the focus for the layer the first letter made is
  // no such visit.
  if (watched == text_ && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
        reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
      bursts_.discrete();
  }
  return QWidget::eventFilter(watched, event);
}

void TextPage::modify() {
  bursts_.discrete();
  handle(ModifyText(c_, page_));
}

void TextPage::handle(const TextOutcome& outcome) {
  if (outcome.authoringUnlocked) emit authoringUnlocked();
  if (outcome.layerScale >= 0) emit layerScaleShown(outcome.layerScale);
  switch (outcome.focus) {
    case TextFocus::SizeBox:
      size_->setFocus();
      break;
    case TextFocus::TextBox:
      text_->setFocus();
      break;
    default:
      break;
  }
}

void TextPage::pickColour(int32_t& colour, QPushButton* swatch, bool modifyAfter) {
  const QColor chosen = dialogs_.chooseColor(colourOf(colour), this);
  if (!chosen.isValid()) return;
  colour = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
  paintSwatch(swatch, colour);
  if (modifyAfter) modify();
}

void TextPage::loadFromLayer(const TNewRotLayer& layer) {
  bursts_.discrete();
  LoadTextPage(layer, page_);
  showState();
  page_.live = true;
}

void TextPage::showState() {
  // The controls show the state without running their handlers.
  const QSignalBlocker b1(text_), b2(font_), b3(size_), b4(bold_), b5(italic_), b6(underline_),
      b7(horizontal_), b8(vertical_), b9(shadow_), b10(outline_), b11(outlineWidth_), b12(texture_);
  QString boxText = page_.text;
  text_->setPlainText(boxText.replace("\r\n", "\n"));
  if (!page_.fontFamily.isEmpty()) font_->setCurrentFont(QFont(page_.fontFamily));
  size_->setCurrentText(page_.sizeText);
  paintSwatch(colour_, page_.color);
  bold_->setChecked(page_.style & kTextBold);
  italic_->setChecked(page_.style & kTextItalic);
  underline_->setChecked(page_.style & kTextUnderline);
  paragraph_[std::min<int>(page_.paraAlign, 2)]->setChecked(true);
  horizontal_->setCurrentIndex(std::min<int>(page_.hAlign, 3));
  vertical_->setCurrentIndex(std::min<int>(page_.vAlign, 3));
  shadow_->setChecked(page_.shadow);
  outline_->setChecked(page_.outlineOn);
  paintSwatch(outlineColour_, page_.outlineColor);
  outlineWidth_->setValue(page_.outlineWidth);
  texture_->setChecked(page_.textureOn);
  if (page_.textureOn) textures_->SelectFile(page_.textureFile);
}

}  // namespace fotelle

#pragma once

#include "commands/text_commands.h"

#include <QElapsedTimer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QToolButton;

namespace fotelle {

class Captions;
class DialogRunner;
class PicFileList;
class Translator;

// The "Text" page: its controls show and edit a TextPageState (the window's),
// and every change runs the text commands on the selected text layer.
class TextPage : public QWidget {
  Q_OBJECT

 public:
  TextPage(EditContext& context, TextPageState& state, const QString& programDir,
           const QString& accessText, DialogRunner& dialogs, QWidget* parent = nullptr);

  // Registers the page's captions, the placement lists and the hints of the
  // colour and width controls, so they follow the language.
  void addCaptions(Captions& captions, const Translator& texts);

  // The page as a selected text layer shows it (nothing is re-rendered).
  void loadFromLayer(const TNewRotLayer& layer);
  // Showing the page: a size and a font are chosen when none is.
  void prepareToShow();

  // The controls show the page state again (undo, redo or a resize wrote
  // it), without running their handlers.
  void refresh() { showState(); }

  QPlainTextEdit* textBox() const { return text_; }
  QPushButton* insertButton() const { return insert_; }
  QComboBox* sizeBox() const { return size_; }
  QComboBox* horizontalBox() const { return horizontal_; }
  QComboBox* verticalBox() const { return vertical_; }

 signals:
  // The text was the authoring access text: the window shows its menu items.
  void authoringUnlocked();
  // The "Image:" box is to show this scale.
  void layerScaleShown(int percent);
  // Checking "Shadow": the window opens the shadow dialog.
  void shadowDialogRequested();

 protected:
  // The text box losing the focus ends its typing burst.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void modify();
  void handle(const TextOutcome& outcome);
  void showState();
  void pickColour(int32_t& colour, QPushButton* swatch, bool modifyAfter);

  EditContext& c_;
  TextPageState& page_;
  TextEditBursts bursts_{c_.history};
  QElapsedTimer clock_;
  QString accessText_;
  DialogRunner& dialogs_;
  QPlainTextEdit* text_ = nullptr;
  QFontComboBox* font_ = nullptr;
  QComboBox* size_ = nullptr;
  QPushButton* colour_ = nullptr;
  QToolButton* bold_ = nullptr;
  QToolButton* italic_ = nullptr;
  QToolButton* underline_ = nullptr;
  QToolButton* paragraph_[3] = {};
  QComboBox* horizontal_ = nullptr;
  QComboBox* vertical_ = nullptr;
  QCheckBox* shadow_ = nullptr;
  QCheckBox* outline_ = nullptr;
  QPushButton* outlineColour_ = nullptr;
  QSlider* outlineWidth_ = nullptr;
  QCheckBox* texture_ = nullptr;
  QLabel* inputLabel_ = nullptr;
  QLabel* horizontalLabel_ = nullptr;
  QLabel* verticalLabel_ = nullptr;
  QPushButton* insert_ = nullptr;
  QPushButton* modifyButton_ = nullptr;
  PicFileList* textures_ = nullptr;
};

}  // namespace fotelle

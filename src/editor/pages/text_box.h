#pragma once

#include <QPlainTextEdit>

namespace fotelle {

// A plain text box that takes a paste only of text, and at most kMaxPasted
// characters of it. Qt 6.4's text control crashes on a paste from an X11
// clipboard that holds nothing (or only a picture), and a pasted book would
// become one text layer the size of a wall.
class TextBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  static constexpr int kMaxPasted = 4000;

  using QPlainTextEdit::QPlainTextEdit;

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace fotelle

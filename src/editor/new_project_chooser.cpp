#include "editor/new_project_chooser.h"

#include "i18n/language.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace fotelle {

namespace {

// Upper case for ASCII letters only, as the button captions are made.
QString asciiUpper(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    if (c >= 'a' && c <= 'z') c = QChar(c.unicode() - 'a' + 'A');
  }
  return out;
}

}  // namespace

NewProjectChooser::NewProjectChooser(const QString& programDir, const Translator& texts,
                                     QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(texts.text("New Project"));
  auto* headline = new QLabel(texts.text("CHOOSE A TEMPLATE"), this);
  QFont big = headline->font();
  big.setPointSize(18);
  big.setBold(true);
  headline->setFont(big);
  headline->move(40, 50);
  headline->adjustSize();

  const QString root = QDir(programDir).filePath("template");
  QStringList entries;
  if (QDir(root).exists()) {
    // Categories are the folders (the category pictures beside them are
    // not), by name whatever the case, as file systems list in no set order.
    entries =
        QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  }
  int n = 0;
  const auto addButton = [&](const QString& caption, const std::function<void()>& run) {
    auto* b = new QPushButton(texts.text(caption, caption), this);
    b->setGeometry(QRect(buttonPosition(n), QSize(145, 30)));
    connect(b, &QPushButton::clicked, this, [this, run] {
      run();
      accept();
    });
    ++n;
    return b;
  };
  for (const QString& entry : entries) {
    const QString caption = asciiUpper(entry);
    addButton(caption, [this, root, entry, caption, &texts] {
      choice_ = Category;
      categoryPath_ = QDir(root).filePath(entry) + "/";
      categoryCaption_ = texts.text(caption, caption);
    });
  }
  addButton(asciiUpper("Blank Template"), [this] { choice_ = Blank; });
  const int rows = (n + 2) / 3;
  setFixedSize(40 * 2 + 2 * 196 + 145, 128 + rows * 50 + 30);
}

}  // namespace fotelle

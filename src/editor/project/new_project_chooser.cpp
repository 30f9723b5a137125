#include "editor/project/new_project_chooser.h"

#include "i18n/language.h"
#include "persistence/settings_file.h"
#include "persistence/template_library.h"

#include <QDir>
#include <QFileInfo>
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

// A button's caption: the translation of its upper-case name, in capitals
// too (language files compare keys without case, so one entry serves the
// chooser's "TRAVEL" and the browser's "Travel").
QString buttonCaption(const Translator& texts, const QString& caption) {
  return texts.text(caption, caption).toUpper();
}

}  // namespace

NewProjectChooser::NewProjectChooser(const QString& programDir, const Translator& texts,
                                     const QStringList& recentProjects, QWidget* parent)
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
  // Listed afresh at every New Project, so a category unpacked into the
  // library shows without a restart.
  const QStringList entries = TemplateCategories(root);
  int n = 0;
  const auto addButton = [&](const QString& caption, const std::function<void()>& run) {
    auto* b = new QPushButton(buttonCaption(texts, caption), this);
    b->setAccessibleName(b->text());
    b->setAutoDefault(false);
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
      categoryCaption_ = buttonCaption(texts, caption);
    });
  }
  // The user's own templates, once there are some.
  const QString own = userTemplateFolder();
  if (!QDir(own).entryList({"*.fcg"}, QDir::Files).isEmpty()) {
    addButton("MY TEMPLATES", [this, own, &texts] {
      choice_ = Category;
      categoryPath_ = own + "/";
      categoryCaption_ = buttonCaption(texts, "MY TEMPLATES");
    });
  }
  addButton("BLANK TEMPLATE", [this] { choice_ = Blank; });
  const int rows = (n + 2) / 3;
  const int width = 40 * 2 + 2 * 196 + 145;
  int bottom = 128 + rows * 50;
  if (!recentProjects.isEmpty()) {
    auto* recentTitle = new QLabel(texts.text("RECENT PROJECTS"), this);
    QFont bold = recentTitle->font();
    bold.setBold(true);
    recentTitle->setFont(bold);
    recentTitle->move(40, bottom);
    recentTitle->adjustSize();
    bottom += recentTitle->height() + 8;
    for (const QString& file : recentProjects) {
      const bool there = QFileInfo(file).isFile();
      QString caption = QFileInfo(file).fileName();
      if (!there) caption += " " + texts.text("(missing)");
      auto* b = new QPushButton(caption.replace('&', "&&"), this);
      b->setAccessibleName(caption);
      b->setToolTip(QDir::toNativeSeparators(file));
      b->setAutoDefault(false);
      b->setEnabled(there);
      b->setStyleSheet("text-align: left; padding-left: 8px;");
      b->setGeometry(40, bottom, width - 80, 26);
      connect(b, &QPushButton::clicked, this, [this, file] {
        choice_ = Recent;
        recentPath_ = file;
        accept();
      });
      bottom += 30;
    }
  }
  setFixedSize(width, bottom + 30);
}

}  // namespace fotelle

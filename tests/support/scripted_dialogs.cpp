#include "support/scripted_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace fotelle::test {

QString questionOf(const QDialog& dialog) {
  if (const auto* box = qobject_cast<const QMessageBox*>(&dialog)) return box->text();
  if (!dialog.windowTitle().isEmpty()) return dialog.windowTitle();
  return QString::fromLatin1(dialog.metaObject()->className());
}

ScriptedDialogs::~ScriptedDialogs() {
  for (const Step& step : script_)
    ADD_FAILURE() << "the dialog \"" << step.question.toStdString() << "\" was never asked";
}

ScriptedDialogs& ScriptedDialogs::expect(const QString& question, Answer reply) {
  script_.push_back({question, std::move(reply)});
  return *this;
}

int ScriptedDialogs::answer(QDialog& dialog) {
  const QString question = questionOf(dialog);
  asked << question;
  if (script_.empty()) {
    ADD_FAILURE() << "an unexpected dialog asked \"" << question.toStdString() << "\"";
    return QDialog::Rejected;
  }
  Step step = std::move(script_.front());
  script_.pop_front();
  if (!question.startsWith(step.question)) {
    ADD_FAILURE() << "the dialog asked \"" << question.toStdString() << "\" where \""
                  << step.question.toStdString() << "\" was expected";
    return QDialog::Rejected;
  }
  const auto answerShown = [&] {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << question.toStdString();
    step.answer(dialog);
    if (dialog.isVisible()) {
      ADD_FAILURE() << "the answer left the dialog \"" << question.toStdString() << "\" open";
      dialog.reject();
    }
  };
  QWidget* over = QApplication::activeWindow();
  if (dialog.inherits("QPageSetupDialog")) {
    // It applies the paper to the printer in exec() itself: run by exec(),
    // answered from inside its event loop as soon as that runs.
    QMetaObject::invokeMethod(&dialog, answerShown, Qt::QueuedConnection);
    dialog.exec();
  } else {
    // Shown and modal as exec() shows it, so the dialog sets itself up as a
    // user sees it; answered once it is on the screen.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    answerShown();
  }
  // Afterwards the window it was shown over is active again, as after exec().
  if (over != nullptr && over != &dialog && over->isVisible()) {
    over->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(over)) << question.toStdString();
  }
  return dialog.result();
}

ScriptedDialogs::Answer accept() {
  return [](QDialog& dialog) { dialog.accept(); };
}

ScriptedDialogs::Answer reject() {
  return [](QDialog& dialog) { dialog.reject(); };
}

ScriptedDialogs::Answer click(QMessageBox::StandardButton button) {
  return as<QMessageBox>([button](QMessageBox& box) {
    QAbstractButton* b = box.button(button);
    ASSERT_NE(b, nullptr) << "the box has no such button";
    QTest::mouseClick(b, Qt::LeftButton);
  });
}

ScriptedDialogs::Answer chooseFile(const QString& path, QString* seen) {
  return as<QFileDialog>([path, seen](QFileDialog& dialog) {
    if (seen != nullptr) *seen = dialog.directory().absolutePath();
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->selectAll();
    QTest::keyClicks(name, path);
    // The Open or Save button, as a user clicks it: Return may go to the
    // name's completion list when one shows.
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
  });
}

ScriptedDialogs::Answer cancelFile(QString* seen) {
  return as<QFileDialog>([seen](QFileDialog& dialog) {
    if (seen != nullptr) *seen = dialog.directory().absolutePath();
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
}

}  // namespace fotelle::test

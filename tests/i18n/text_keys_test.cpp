// Every key the program reads from the language files is in its own list of
// texts, from which the translators' template.ini and the shipped languages
// are written. The program's sources are read for the ways a key is read:
// a text lookup, a message to the prompter, a message constant, a caption
// registered with its key, or a row of the action table.

#include "i18n/language.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

// Adjacent string literals ("a" "b") as one text.
QString joinedLiterals(const QString& code) {
  static const QRegularExpression literal(R"re("((?:[^"\\]|\\.)*)")re");
  QString text;
  for (const QRegularExpressionMatch& m : literal.globalMatch(code)) text += m.captured(1);
  return text;
}

// Keys read in `source`, by "file:line".
QMap<QString, QString> keysReadIn(const QString& file, const QString& source) {
  const QString literals = R"re(((?:"(?:[^"\\]|\\.)*"\s*)+))re";
  const QRegularExpression forms[] = {
      // texts.text("key") and state_.text("key", ...)
      QRegularExpression(R"(\btext\(\s*)" + literals + R"([,)])"),
      // prompter.error("message", ...) and its kin
      QRegularExpression(R"(\b(?:error|information|askYesNo|askYesNoCancel)\(\s*)" + literals +
                         R"([,)])"),
      // constexpr const char* kSomethingText = "message";
      QRegularExpression(R"(\bk\w*Text\s*=\s*)" + literals + ";(?!\\s*// not translated)"),
      // captions.add(widget, "key", "design")
      QRegularExpression(R"(\bcaptions\w*(?:\(\))?\.add\([^,;]+,\s*)" + literals + ","),
      // the action table's rows: {.id = ..., .key = "key", .design = "&Design", ...}
      QRegularExpression(R"(\.key\s*=\s*)" + literals + "[,}]"),
  };
  QMap<QString, QString> keys;
  for (const QRegularExpression& form : forms) {
    for (const QRegularExpressionMatch& m : form.globalMatch(source)) {
      const QString key = joinedLiterals(m.captured(1));
      const int line = int(source.left(m.capturedStart()).count('\n')) + 1;
      keys.insert(key, file + ":" + QString::number(line));
    }
  }
  return keys;
}

TEST(TextKeysTest, EveryKeyTheProgramReadsIsInTheTemplate) {
  const QSet<QString> listed(englishTexts().begin(), englishTexts().end());
  // Settings keys are read with the same lookup, from the settings file.
  const QSet<QString> settingsKeys = {"AccessText", "BKImageFile", "LanguagePage", "TemplatePage",
                                      "UserPhoto"};
  QStringList missing;
  int filesRead = 0;
  QDirIterator it(FOTELLE_SOURCE_SRC, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.contains("/persistence/settings_file")) continue;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    ++filesRead;
    const QMap<QString, QString> keys = keysReadIn(path.section('/', -2), file.readAll());
    for (auto k = keys.begin(); k != keys.end(); ++k) {
      if (!listed.contains(k.key()) && !settingsKeys.contains(k.key()))
        missing << k.value() + ": \"" + k.key() + "\"";
    }
  }
  EXPECT_GT(filesRead, 50) << "the sources were not found";
  EXPECT_TRUE(missing.isEmpty()) << "read but not in englishTexts():\n"
                                 << missing.join("\n").toStdString();
}

TEST(TextKeysTest, TheReadingFormsAreRecognised) {
  const QString sample = R"(
    texts.text("Alpha");
    prompter.error("Beta " "gamma", detail);
    inline constexpr const char* kDeltaText = "Delta";
    inline constexpr const char* kSetupText = "Epsilon";  // not translated
    captions.add(button, "Zeta", "&Zeta");
    {.id = ActionId::Eta, .name = "Eta", .key = "Eta key", .design = "&Eta"},
  )";
  EXPECT_EQ(keysReadIn("x", sample).keys(),
            (QStringList{"Alpha", "Beta gamma", "Delta", "Eta key", "Zeta"}));
}

}  // namespace
}  // namespace fotelle

#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace fotelle {

// A plain INI file: "[Section]" lines, then "key=value" lines. Values are the
// text after the first "=", kept as they are (a translation may hold ";", ","
// or quotes); keys and values are trimmed of surrounding blanks. Section and
// key names compare without case, as the desktop INI routines do. Reading
// never fails: an unreadable, binary or huge file reads as what it holds up to
// a limit, or as empty.
class IniFile {
 public:
  // At most this much of a file is read; settings and language files are a
  // few kilobytes.
  static constexpr qint64 kMaxBytes = 4 << 20;

  static IniFile read(const QString& path);
  static IniFile parse(const QByteArray& content);

  bool contains(const QString& section, const QString& key) const;
  QString value(const QString& section, const QString& key, const QString& fallback = {}) const;

 private:
  struct Section {
    QString name;
    std::vector<std::pair<QString, QString>> entries;
  };
  const Section* find(const QString& section) const;
  std::vector<Section> sections_;
};

// Writes an INI file section by section, keys in the order they are added.
class IniWriter {
 public:
  void section(const QString& name);
  void value(const QString& key, const QString& text);
  void value(const QString& key, int number);
  void value(const QString& key, bool flag);
  void value(const QString& key, double number);
  // Replaces the file with what was written; false when it cannot be written.
  bool save(const QString& path) const;

 private:
  QString text_;
};

// Reads an integer as the INI routines do: decimal, optionally signed; false
// for anything else.
bool parseIniInt(const QString& text, int& out);
// Reads a real written with "." or with a decimal comma.
bool parseIniReal(const QString& text, double& out);

}  // namespace fotelle

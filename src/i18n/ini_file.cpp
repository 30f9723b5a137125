/*
 * Reads INI text into sections of key and value pairs, and writes such text. IniFile::parse makes
 * one pass over the lines and files each pair under the latest section header; contains and value
 * then search from the front, so the first match wins over later duplicates. IniWriter gathers its
 * text in memory in call order, and only save touches the disk.
 */
#include "i18n/ini_file.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fotelle {

IniFile IniFile::read(const QString& path) {
  // Opened without waiting (a FIFO would block the start-up for ever) and read
  // only when it is a regular file.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  struct stat st;
  QFile file;
  // The type is tested on the open descriptor, not on the path, so what was tested is also what
  // gets read. After a successful open, file owns fd and closes it; in this branch it has to be
  // closed by hand.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return {};
  }
  return parse(file.read(kMaxBytes));
}

IniFile IniFile::parse(const QByteArray& content) {
  IniFile ini;
  QString text = QString::fromUtf8(content);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  Section* current = nullptr;
  for (QStringView line : QStringView(text).split('\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(';')) continue;
    if (line.startsWith('[')) {
      const qsizetype end = line.indexOf(']');
      if (end < 0) continue;
      ini.sections_.push_back({line.mid(1, end - 1).trimmed().toString(), {}});
      // Taken anew after each push_back, which may move the sections and leave an older pointer
      // dangling.
      current = &ini.sections_.back();
      continue;
    }
    const qsizetype eq = line.indexOf('=');
    // Drops keys that come before the first section, and lines without "=" or without a key, such
    // as "=5".
    if (current == nullptr || eq <= 0) continue;
    current->entries.emplace_back(line.left(eq).trimmed().toString(),
                                  line.mid(eq + 1).trimmed().toString());
  }
  return ini;
}

const IniFile::Section* IniFile::find(const QString& section) const {
  for (const Section& s : sections_) {
    if (s.name.compare(section, Qt::CaseInsensitive) == 0) return &s;
  }
  return nullptr;
}

bool IniFile::contains(const QString& section, const QString& key) const {
  const Section* s = find(section);
  if (s == nullptr) return false;
  for (const auto& [k, v] : s->entries) {
    if (k.compare(key, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
  const Section* s = find(section);
  if (s == nullptr) return fallback;
  for (const auto& [k, v] : s->entries) {
    if (k.compare(key, Qt::CaseInsensitive) == 0) return v;
  }
  return fallback;
}

void IniWriter::section(const QString& name) {
  if (!text_.isEmpty()) text_ += "\n";
  text_ += "[" + name + "]\n";
}

void IniWriter::value(const QString& key, const QString& text) {
  // A line break inside a value would start a new key on reading.
  QString oneLine = text;
  oneLine.replace('\r', ' ').replace('\n', ' ');
  text_ += key + "=" + oneLine + "\n";
}

void IniWriter::value(const QString& key, int number) {
  value(key, QString::number(number));
}

void IniWriter::value(const QString& key, bool flag) {
  // The explicit QString matters: a bare literal would rather convert to bool and call this same
  // overload for ever.
  value(key, QString(flag ? "1" : "0"));
}

void IniWriter::value(const QString& key, double number) {
  value(key, QString::number(number, 'g', QLocale::FloatingPointShortest));
}

bool IniWriter::save(const QString& path) const {
  // QSaveFile writes to a temporary file that commit puts in place, so after a failed write the
  // old file is still there.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = text_.toUtf8();
  return file.write(bytes) == bytes.size() && file.commit();
}

bool parseIniInt(const QString& text, int& out) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok, 10);
  if (ok) out = v;
  return ok;
}

bool parseIniReal(const QString& text, double& out) {
  QString t = text.trimmed();
  t.replace(',', '.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace fotelle

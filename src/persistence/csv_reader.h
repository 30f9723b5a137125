#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace fotelle {

// One record of a CSV text and the line it starts on (1-based), so a
// message can point the user at it.
struct CsvRecord {
  int line = 0;
  QStringList fields;
};

// A CSV text that breaks the format: a quote inside an unquoted field, text
// after a closing quote, or a quoted field that never ends. The message
// names the line.
class CsvError : public std::runtime_error {
 public:
  CsvError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Reads CSV as RFC 4180 writes it: fields separated by commas, records by
// CRLF or LF; a field in double quotes may hold commas, line breaks and
// doubled quotes (""), which stand for one. Lines that are blank are
// skipped; fields are taken as they are, blanks included. Throws CsvError.
std::vector<CsvRecord> ReadCsv(const QString& text);

}  // namespace fotelle

/*
 * Splits CSV text into records in one pass over its characters, with flags for being inside
 * quotes, just past a closing quote, and within a begun record. Commas close a field and line ends
 * close a record; a format error throws, so the caller gets the whole list or nothing.
 */
#include "persistence/csv_reader.h"

namespace fotelle {

namespace {

std::string at(int line, const char* what) {
  return "Line " + std::to_string(line) + " of the CSV file: " + what + ".";
}

}  // namespace

std::vector<CsvRecord> ReadCsv(const QString& text) {
  std::vector<CsvRecord> records;
  CsvRecord record;
  QString field;
  int line = 1;
  bool quoted = false;      // inside a quoted field
  bool wasQuoted = false;   // the current field was quoted and has closed
  bool recordOpen = false;  // something of the current record has been read
  const auto endField = [&] {
    record.fields << field;
    field.clear();
    wasQuoted = false;
  };
  const auto endRecord = [&] {
    // A blank line never opens a record, so it adds none, while "a," gives two fields, the second
    // empty.
    if (recordOpen) {
      endField();
      records.push_back(std::move(record));
    }
    record = CsvRecord{};
    recordOpen = false;
  };
  // A byte-order mark some editors write first is no part of the header.
  const qsizetype start = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
  for (qsizetype i = start; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!recordOpen && c != '\r' && c != '\n') {
      recordOpen = true;
      record.line = line;
    }
    if (quoted) {
      if (c == '"') {
        // Inside quotes, "a""b" yields a"b: the pair adds one quote and the extra step skips its
        // second half.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
          wasQuoted = true;
        }
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (c == ',') {
      endField();
    } else if (c == '\n' || c == '\r') {
      // CRLF is taken as one line end, or the line count would rise twice.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRecord();
      ++line;
    } else if (wasQuoted) {
      throw CsvError(line, at(line, "text after a closing quote"));
    } else if (c == '"') {
      if (!field.isEmpty()) throw CsvError(line, at(line, "a quote inside an unquoted field"));
      quoted = true;
    } else {
      field += c;
    }
  }
  // By now the line count has run on to the end of the text, so the record's first line is
  // reported.
  if (quoted) throw CsvError(record.line, at(record.line, "a quoted field that never ends"));
  // Stores a last record that has no line break after it.
  endRecord();
  return records;
}

}  // namespace fotelle

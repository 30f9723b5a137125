// The CSV reader of batch manifests: the quoting rules of RFC 4180 and the
// line each record and each fault is reported on.

#include "persistence/csv_reader.h"

#include <gtest/gtest.h>

namespace fotelle {
namespace {

// The two lists run in parallel: entry i of each belongs to the same record, so comparing whole
// lists also checks the number of records.
struct Parsed {
  std::vector<int> lines;
  std::vector<QStringList> fields;
};

Parsed parse(const QString& text) {
  Parsed p;
  for (const CsvRecord& r : ReadCsv(text)) {
    p.lines.push_back(r.line);
    p.fields.push_back(r.fields);
  }
  return p;
}

TEST(CsvReader, ReadsFieldsRecordsAndQuoting) {
  struct Case {
    const char* name;
    QString text;
    std::vector<int> lines;
    std::vector<QStringList> fields;
  } cases[] = {
      {"plain", "a,b\nc,d\n", {1, 2}, {{"a", "b"}, {"c", "d"}}},
      {"no final line break, CRLF", "a,b\r\nc,d", {1, 2}, {{"a", "b"}, {"c", "d"}}},
      {"empty fields", ",x,\n", {1}, {{"", "x", ""}}},
      {"blanks kept", " a , b \n", {1}, {{" a ", " b "}}},
      {"quoted comma and doubled quote",
       "\"a,b\",\"say \"\"hi\"\"\"\n",
       {1},
       {{"a,b", "say \"hi\""}}},
      {"quoted line break counts its line",
       "\"two\nlines\",x\nnext\n",
       {1, 3},
       {{"two\nlines", "x"}, {"next"}}},
      {"blank lines skipped", "a\n\n\r\nb\n", {1, 4}, {{"a"}, {"b"}}},
      {"byte-order mark", QString(QChar(0xFEFF)) + "h1,h2\n", {1}, {{"h1", "h2"}}},
      {"empty quoted field", "\"\",a\n", {1}, {{"", "a"}}},
      {"nothing", "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed p = parse(c.text);
    EXPECT_EQ(p.lines, c.lines);
    EXPECT_EQ(p.fields, c.fields);
  }
}

TEST(CsvReader, FaultsNameTheirLine) {
  struct Case {
    QString text;
    int line;
    const char* says;
  } cases[] = {
      {"a,b\nc\"d,e\n", 2, "quote inside"},
      {"a\n\"b\"c\n", 2, "after a closing quote"},
      {"a\nb\n\"never\nends\n", 3, "never ends"},
  };
  for (const Case& c : cases) {
    try {
      ReadCsv(c.text);
      // Reached only when no error was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.says;
    } catch (const CsvError& e) {
      EXPECT_EQ(e.line(), c.line) << c.says;
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace fotelle

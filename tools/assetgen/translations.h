#pragma once

#include <QString>

#include <vector>

namespace assetgen {

// One text in every shipped language. The English text is the key of the
// language files; a row that leaves a language out (a null or empty text)
// stops the generator.
struct Translation {
  const char* english;
  const char* german;
  const char* french;
  const char* spanish;
  const char* italian;
  const char* portuguese;  // as written in Brazil
  const char* dutch;
  const char* polish;
};

// A shipped language: its file in Languages/, the name the Languages menu
// shows, the locale of Qt's catalogue and of dates, and its column.
struct Language {
  const char* file;
  const char* name;
  const char* locale;
  const char* Translation::*text;
};

// The seven languages besides English, in the order of the columns.
const std::vector<Language>& languages();

// The texts of the program (every key of fotelle::englishTexts()).
const std::vector<Translation>& translations();
// The names of the library's categories, folders, templates and assets.
const std::vector<Translation>& libraryNames();
// The texts written on the library's templates (their titles).
const std::vector<Translation>& templateTexts();

// The row whose English text is `english`; throws when there is none, so a
// template cannot carry a title without its translations.
const Translation& templateText(const QString& english);

// The caption of a calendar's month page ("01 January"), in `locale` ("en"
// for English) from the locale's own month names; its English caption in
// small letters names the page's file.
QString monthCaption(int month, const QString& locale);

// Throws unless every row names every language.
void requireComplete(const std::vector<Translation>& rows, const char* table);

}  // namespace assetgen

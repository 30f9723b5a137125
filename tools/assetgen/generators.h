#pragma once

#include <QString>

namespace assetgen {

// Each writes one part of the program folder `dir`.
void makeMasks(const QString& dir);
void makeFrames(const QString& dir);
void makeCliparts(const QString& dir);
void makeTextures(const QString& dir);
void makeBackgrounds(const QString& dir);
void makePhotos(const QString& dir);
void makeResources(const QString& dir);
void makeLanguages(const QString& dir);
void makeHelp(const QString& dir);
// The whole template library, with the calendar of `calendarYear`.
void makeTemplates(const QString& dir, int calendarYear);
// Only the calendar of `year`, into an existing library's template/Calendar.
void makeCalendar(const QString& dir, int year);
// The program's icon in icons/: fotelle-N.png for the desktop's sizes, fotelle.svg.
void makeIcons(const QString& dir);
// The commands' bundled icons in icons/actions/: NAME.svg per icon name.
void makeActionIcons(const QString& dir);

}  // namespace assetgen

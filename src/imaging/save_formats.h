#pragma once

#include "imaging/bitmap32.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace fotelle {

// The four formats every picture save dialog of the program offers (Save as
// Image, the webcam's Save to File), numbered as the entries of its filter.
enum class ExportFormat { Jpeg = 1, Bmp = 2, Gif = 3, Png = 4 };

// The save dialog's filter: the four (translated) format names with their
// patterns, joined with "|".
QString exportFilter(const std::function<QString(const QString&)>& translate);

// The open dialog's filter for pictures: every readable format first, then
// each format by its (translated) name, joined with "|".
QString pictureOpenFilter(const std::function<QString(const QString&)>& translate);

// The format of a 1-based filter entry; JPEG for anything else.
ExportFormat exportFormatOfEntry(int entry);

// The extension (without the dot) a format's entry writes: "jpg", "bmp", ...
QString extensionOf(ExportFormat format);

// Where a picture save dialog's answer is written, and in which format, so that
// a file's bytes are always the format its name says: a name typed with the
// extension of one of the four formats is written in that format, whichever
// entry was chosen; any other name gets the chosen entry's extension added
// ("page" and "trip.2024" with the JPG entry: "page.jpg", "trip.2024.jpg").
struct PictureTarget {
  QString path;
  ExportFormat format;
};
PictureTarget pictureTargetOf(const QString& chosen, int entry);

// The bytes the writer of `format` makes (300 pixels per inch where the
// format says it), for a file written by other means. Throws PictureError.
QByteArray EncodePicture(const Bitmap32& picture, ExportFormat format);

// Writes with the writer of `format`, whatever extension the path has.
// Throws PictureError.
void SavePictureAs(const QString& path, const Bitmap32& picture, ExportFormat format,
                   int dotsPerInch = 300);

}  // namespace fotelle

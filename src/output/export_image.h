#pragma once

#include "core/document.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace fotelle {

// The formats of the Save as Image dialog, numbered as its filter entries.
enum class ExportFormat { Jpeg = 1, Bmp = 2, Gif = 3, Png = 4 };

// The save dialog's filter: the four (translated) format names with their
// patterns, joined with "|".
QString exportFilter(const std::function<QString(const QString&)>& translate);

// The format of a 1-based filter entry; JPEG for anything else.
ExportFormat exportFormatOfEntry(int entry);

// Writes the flattened page with the writer of `format`, whatever extension the
// path has (a .png name chosen with the JPG entry holds JPEG data). The file
// says 300 pixels per inch where its format can. Throws PictureError.
void SaveAsImage(Document& document, const QString& path, ExportFormat format);

// The same, shrunk into 125 x 90 (never enlarged).
void SaveAsSmallImage(Document& document, const QString& path, ExportFormat format);

// The same, shrunk into `side` x `side` (never enlarged): a file manager's
// thumbnail of the project.
void SaveAsThumbnail(Document& document, const QString& path, ExportFormat format, int side);

}  // namespace fotelle

#pragma once

#include "core/document.h"
#include "imaging/save_formats.h"

#include <QString>

namespace fotelle {

// Writes the flattened page with the writer of `format`, whatever extension the
// path has (callers choose both with pictureTargetOf). The file says 300 pixels
// per inch where its format can. Throws PictureError.
void SaveAsImage(Document& document, const QString& path, ExportFormat format);

// The same, shrunk into 125 x 90 (never enlarged).
void SaveAsSmallImage(Document& document, const QString& path, ExportFormat format);

// The same, shrunk into `side` x `side` (never enlarged): a file manager's
// thumbnail of the project.
void SaveAsThumbnail(Document& document, const QString& path, ExportFormat format, int side);

// The page shrunk into width x height (never enlarged), its shape kept.
Bitmap32 PageWithin(const Bitmap32& page, int width, int height);

// What SaveAsSmallImage and SaveAsThumbnail write, from a page flattened
// already (SavePictureAs writes it whole).
void SavePageWithin(const Bitmap32& page, const QString& path, ExportFormat format, int width,
                    int height);
constexpr int kSmallImageWidth = 125, kSmallImageHeight = 90;

// A small JPEG of a flattened page (within 256 x 256) at most `maxBytes`
// long, for the project file; empty when even a plain one is longer.
QByteArray PagePreview(const Bitmap32& page, qsizetype maxBytes);
// The same of the document's page, flattened here.
QByteArray PagePreview(Document& document, qsizetype maxBytes);

}  // namespace fotelle

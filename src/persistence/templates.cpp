/*
 * Loads the pictures shown as thumbnails and puts captions into their letter case. Loading passes
 * three checks in order, existence, extension and decoding; the first that fails reports once and
 * returns false. The target bitmap is assigned only after the last one.
 */
#include "persistence/templates.h"

#include "imaging/picture_error.h"
#include "imaging/picture_file.h"
#include "imaging/stderr_prompter.h"

#include <QFileInfo>

namespace fotelle {

namespace {

QChar asciiUpper(QChar c) {
  return c >= 'a' && c <= 'z' ? QChar(c.unicode() - 32) : c;
}
QChar asciiLower(QChar c) {
  return c >= 'A' && c <= 'Z' ? QChar(c.unicode() + 32) : c;
}

}  // namespace

bool LoadThumbPicture(const QString& path, Bitmap32& bitmap, Prompter& prompter) {
  const QFileInfo info(path);
  if (!info.isFile()) {
    prompter.error(kThumbMissingText, path);
    return false;
  }
  const QString ext = info.suffix().toUpper();
  if (ext != "BMP" && ext != "JPG" && ext != "JPEG" && ext != "GIF" && ext != "PNG") {
    prompter.error(kThumbFormatText, path);
    return false;
  }
  // Read into a scratch picture so a damaged thumbnail leaves the tile's
  // picture as it was.
  Bitmap32 picture;
  // The decoder gets a prompter of its own, so the caller's prompter receives just the one message
  // reported here.
  SilentPrompter quiet;
  try {
    if (!LoadPictureFile(path, picture, quiet) || picture.empty()) {
      prompter.error(kThumbMissingText, path);
      return false;
    }
  } catch (const PictureError& e) {
    prompter.error(QString::fromUtf8(e.what()), path);
    return false;
  }
  bitmap = picture;
  return true;
}

QString Capitalize(const QString& text) {
  QString result = text;
  // "hELLO wORLD" becomes "Hello world": a blank does not start a new capital.
  for (qsizetype i = 0; i < result.size(); ++i)
    result[i] = i == 0 ? asciiUpper(result[i]) : asciiLower(result[i]);
  return result;
}

}  // namespace fotelle

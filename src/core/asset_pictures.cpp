/*
 * Turns stored asset names into file paths that stay inside a folder, and loads masks, sub-frames
 * and the page frame through them. A name passes confinedPath first, the files are then decoded
 * into local bitmaps, and the caller's bitmaps or the document are touched last, so an exception
 * from decoding leaves them as they were. A ".msk" companion is handed back separately for a
 * sub-frame but worked into the picture for a page frame.
 */
#include "core/asset_pictures.h"

#include "core/document.h"
#include "imaging/picture_file.h"
#include "imaging/picture_geometry.h"

#include <QDir>
#include <QFileInfo>

namespace fotelle {

QString storedToNative(const QString& stored) {
  QString s = stored;
  s.replace('\\', '/');
  return s;
}

QString confinedPath(const QString& folder, const QString& storedName, const QString& within) {
  const QString name = storedToNative(storedName.trimmed());
  // The ".." test looks at whole path parts after backslashes have become slashes: "a\..\b" is
  // refused, "a..b.png" is not.
  if (name.isEmpty() || QDir::isAbsolutePath(name) || name.contains(':') ||
      name.split('/').contains("..")) {
    return {};
  }
  const QString path = QDir(folder).filePath(name);
  QString root = QFileInfo(folder).canonicalFilePath();
  if (!within.isEmpty()) {
    // The folder `within` where it lies: a link there (or below it, to the
    // folder) is not followed out of it.
    const QFileInfo place(within);
    if (place.isSymLink()) return {};
    const QString parent = QFileInfo(place.absolutePath()).canonicalFilePath();
    // Links above `within` are resolved so that root can be compared with `real`, which is
    // canonical too. An unresolvable parent leaves root empty, and an existing file is then
    // refused below.
    root = parent.isEmpty() ? QString() : parent + "/" + place.fileName();
  }
  const QString real = QFileInfo(path).canonicalFilePath();  // empty when missing
  if (real.isEmpty()) return path;                           // missing: the caller skips it
  // The added slash keeps a sibling folder out: with root "/p/Frames", "/p/Frames2/a.png" does not
  // match.
  if (root.isEmpty() || !real.startsWith(root + "/")) return {};
  return path;
}

QString companionMaskPath(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  // The extra 1 removes the dot: "a.b.png" loses 4 characters and becomes "a.b.msk".
  const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
  return stem + ".msk";
}

bool LoadMaskAsset(const QString& programDir, const QString& name, Bitmap32& mask) {
  const QString path = confinedPath(QDir(programDir).filePath("Masks"), name);
  if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
  Bitmap32 read;
  LoadJpegFile(path, read);
  mask = read;
  return true;
}

bool LoadSubFrameAsset(const QString& programDir, const QString& name, Bitmap32& picture,
                       Bitmap32& mask) {
  const QString path = confinedPath(QDir(programDir).filePath("Frames"), name);
  if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
  Bitmap32 read, readMask;
  LoadPngFile(path, read);
  read.drawMode = DrawMode::dmBlend;
  const QString maskPath = companionMaskPath(path);
  if (QFileInfo(maskPath).isFile()) LoadGifFile(maskPath, readMask);
  picture = read;
  mask = readMask;
  return true;
}

TNewRotLayer* LoadPageFrame(Document& d, const QString& programDir, const QString& reference,
                            Prompter& prompter) {
  const QString name = reference.trimmed();
  const QString path = confinedPath(QDir(programDir).filePath("Frames"), name);
  if (path.isEmpty()) {
    // A name that would leave the library is never read: it counts as missing.
    prompter.error(kPictureMissingText, name);
    return nullptr;
  }
  Bitmap32 picture;
  if (!LoadPictureFile(path, picture, prompter) || picture.empty()) return nullptr;
  const QString maskPath = companionMaskPath(path);
  if (QFileInfo(maskPath).isFile()) {
    Bitmap32 mask;
    LoadGifFile(maskPath, mask);
    TintByMask(picture, mask, ToPixel(d.Settings.BKColor));
  }
  const QSize page = pageSize(d.Settings);
  const FloatRect whole{0, 0, float(page.width()), float(page.height())};
  TNewRotLayer* frame = d.FrameLayer;
  if (frame == nullptr) {
    frame = d.addContentLayer(picture, lkFrame, whole, name);
  } else {
    // The layer object is reused, so it keeps its place in the stack and pointers to it stay
    // valid. Centre, location and crop are reset for the new picture before Refresh.
    frame->Bitmap = picture;
    frame->Bitmap.drawMode = DrawMode::dmBlend;
    frame->SourceName = name;
    frame->BitmapCenter = QPointF(picture.width() / 2.0, picture.height() / 2.0);
    frame->SetLocation(whole);
    frame->SetCropRect({0, 0, picture.width(), picture.height()});
    frame->Refresh();
  }
  frame->Opacity = 255;
  d.FrameLayer = frame;
  return frame;
}

}  // namespace fotelle

#include "commands/placing.h"

#include "commands/framing_commands.h"
#include "core/asset_pictures.h"
#include "core/page_settings.h"
#include "core/rot_rubberband_layer.h"
#include "core/selection.h"
#include "framing/subject_framing.h"
#include "history/layer_snapshot.h"
#include "imaging/parallel.h"
#include "imaging/picture_error.h"
#include "imaging/picture_file.h"
#include "imaging/picture_geometry.h"
#include "imaging/save_formats.h"
#include "persistence/picture_prefetch.h"
#include "persistence/project_memory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fotelle {

namespace {

// A view scale of 0 would divide by zero; it counts as 1.
float usableScale(float scale) {
  return scale == 0 ? 1.0f : scale;
}

bool isCustomize(const QString& category) {
  return category.trimmed().toUpper() == QLatin1String("CUSTOMIZE");
}

// "Category\\file" as layers and undo steps keep names of library assets.
QString assetName(const QString& category, const QString& fileName) {
  return category.trimmed() + '\\' + QFileInfo(storedToNative(fileName)).fileName();
}

// The file of a library asset; empty when the name would leave its library
// folder (such a name is never read).
QString assetPath(const QString& programDir, const char* library, const QString& name) {
  return confinedPath(QDir(programDir).filePath(library), name);
}

// The asset's file as messages name it, refused or not.
QString shownAssetPath(const QString& programDir, const char* library, const QString& name) {
  return QDir(QDir(programDir).filePath(library)).filePath(storedToNative(name));
}

// Reads a picture file without touching any layer (from `ahead` when it read
// the file beforehand). False, after telling the user what the loader had to
// say, when there is no usable picture.
bool readPicture(Prompter& prompter, const QString& path, Bitmap32& picture, bool sayBad,
                 PicturePrefetch* ahead = nullptr) {
  Bitmap32 read;
  bool ok = false;
  try {
    ok = (ahead ? ahead->take(path, read, prompter) : LoadPictureFile(path, read, prompter)) &&
         read.width() > 0 && read.height() > 0;
  } catch (const PictureError& e) {
    // The loader throws instead of showing a box; its text names the file.
    if (!sayBad) prompter.error(QString::fromStdString(e.what()));
  }
  if (!ok) {
    if (sayBad) prompter.error(kBadImageText, path);
    return false;
  }
  picture = read;
  return true;
}

// The file name a photo shows for its source file; none without a file.
QString originalNameOf(const QString& sourceName) {
  return sourceName.isEmpty() ? QString() : QFileInfo(sourceName).fileName();
}

// The new picture of a layer as the layer shows it: a flipped layer keeps its
// picture mirrored, as undo and the project reader make it.
Bitmap32 asShown(const Bitmap32& picture, const TNewRotLayer& layer) {
  if (!layer.FlipH && !layer.FlipV) return picture;
  return Bitmap32(picture.image().mirrored(layer.FlipH, layer.FlipV));
}

// A new layer once its picture is read: on top, fitted into the page, selected
// alone, recorded.
TNewRotLayer* placePicture(EditContext& c, const Bitmap32& picture, uint8_t kind,
                           const QString& sourceName, QPointF at, PlaceAt how,
                           bool keepFrameOnTop) {
  Document& d = c.document;
  TNewRotLayer* layer = nullptr;
  {
    CanvasUpdate update(d);
    const QSize page = pageSize(d.Settings);
    int w = page.width(), h = page.height();
    FitWithin(picture.width(), picture.height(), w, h);
    if (how == PlaceAt::Centre) {
      // Centred on the point, then moved wholly onto the page (it fits).
      at = QPointF(std::clamp(std::round(at.x() - w / 2.0), 0.0, double(page.width() - w)),
                   std::clamp(std::round(at.y() - h / 2.0), 0.0, double(page.height() - h)));
    }
    const FloatRect location{float(at.x()), float(at.y()), float(at.x() + w), float(at.y() + h)};
    layer = d.addContentLayer(picture, kind, location, sourceName);
    if (kind == lkPhoto) layer->OriginalName = originalNameOf(sourceName);
    DeselectAll(d);
    SelectLayer(d, layer);
    if (keepFrameOnTop) d.KeepFrameOnTop();
    // Taken once the selection frames are gone and the page frame is in
    // place: the index is where undo finds the layer.
    c.record(ukLayersAdded).append(SnapshotLayer(*layer, layer->index()));
  }
  c.hooks.SetModified(true);
  return layer;
}

// The new picture goes into the layer, cropped to the layer's proportions on
// its subject (or about its centre); the layer keeps its place on the page.
void fillLayer(EditContext& c, TNewRotLayer& layer, const Bitmap32& read,
               const QString& sourceName) {
  Document& d = c.document;
  const Bitmap32 picture = asShown(read, layer);
  // Found in the picture as read, then mirrored as the layer shows it.
  const framing::Subjects subjects =
      framing::Mirrored(SubjectsEnteringSlot(c, read, sourceName), layer.FlipH, layer.FlipV);
  const IntRect crop = SlotCrop(QSize(picture.width(), picture.height()), layer.Location, subjects);

  CanvasUpdate update(d);
  PictureNode node;
  node.Index = layer.index();
  node.Before.SourceName = layer.Kind == lkPlaceholder ? QString() : layer.SourceName;
  node.Before.OriginalName = layer.OriginalName;
  // Kept even when the layer names its file: undo then does not depend on the
  // file still being there (the copy shares the layer's pixels).
  node.Before.Bitmap = layer.Bitmap;
  node.Before.CropRect = layer.CropRect;
  node.Before.Kind = layer.Kind;
  node.After.SourceName = sourceName;
  node.After.OriginalName = originalNameOf(sourceName);
  node.After.Bitmap = picture;
  node.After.CropRect = crop;
  node.After.Kind = lkPhoto;
  c.record(ukPicture).append(node);

  layer.beginUpdate();
  layer.Bitmap = picture;
  layer.Bitmap.drawMode = DrawMode::dmBlend;
  layer.Bitmap.resampler = Resampler::rfLinear;
  layer.SetCropRect(crop);
  layer.Kind = lkPhoto;
  layer.BitmapCenter = QPointF(picture.width() / 2.0, picture.height() / 2.0);
  layer.SourceName = sourceName;
  layer.OriginalName = node.After.OriginalName;
  layer.Refresh();
  layer.endUpdate();
  SyncRubberband(d, layer.Rubberband);
  d.Layers.notifyChanged();
}

// QFile::moveToTrash, except that a trash folder that cannot be made counts as
// a failure: Qt then reports success after moving the file into "files" of the
// working folder, so the file is put back and that stray entry removed.
bool moveToTrash(const QString& path) {
  const QDir here = QDir::current();
  const bool hadFiles = here.exists("files"), hadInfo = here.exists("info");
  QString inTrash;
  if (!QFile::moveToTrash(path, &inTrash)) return false;
  if (QDir::isAbsolutePath(inTrash)) return true;
  QFile::rename(here.absoluteFilePath(inTrash), path);
  QFile::remove(here.absoluteFilePath("info/" + QFileInfo(inTrash).fileName() + ".trashinfo"));
  if (!hadFiles) here.rmdir("files");
  if (!hadInfo) here.rmdir("info");
  return false;
}

bool takesPictures(const TNewRotLayer* layer) {
  return layer != nullptr && (layer->Kind == lkPhoto || layer->Kind == lkPlaceholder);
}

// Masks and sub-frames: the picture is read once, before any layer changes, so
// a file that cannot be read changes nothing and records nothing.
struct NamedPicture {
  Bitmap32 picture, mask;
};

bool readNamedPicture(EditContext& c, int32_t kind, const QString& name, NamedPicture& out) {
  const char* library = kind == ukMask ? "Masks" : "Frames";
  bool found = false;
  try {
    found = kind == ukMask ? LoadMaskAsset(c.programDir, name, out.picture)
                           : LoadSubFrameAsset(c.programDir, name, out.picture, out.mask);
    if (found && out.picture.empty()) {
      c.prompter.error(kBadImageText, shownAssetPath(c.programDir, library, name));
      return false;
    }
  } catch (const PictureError& e) {
    c.prompter.error(kBadImageText, QString::fromStdString(e.what()));
    return false;
  }
  if (!found) c.prompter.error(kPictureMissingText, shownAssetPath(c.programDir, library, name));
  return found;
}

bool giveNamedPicture(EditContext& c, int32_t kind, const QString& category,
                      const QString& fileName, const std::vector<TNewRotLayer*>& layers) {
  std::vector<TNewRotLayer*> targets;
  std::copy_if(layers.begin(), layers.end(), std::back_inserter(targets), takesPictures);
  if (targets.empty()) return false;
  const QString name = assetName(category, fileName);
  NamedPicture read;
  if (!readNamedPicture(c, kind, name, read)) return false;
  {
    CanvasUpdate update(c.document);
    UndoStep& step = c.record(kind);
    for (TNewRotLayer* layer : targets) {
      if (kind == ukMask) {
        step.append(NameChangeNode{layer->index(), layer->MaskName, name});
        layer->SetMask(read.picture);
        layer->MaskName = name;
      } else {
        step.append(NameChangeNode{layer->index(), layer->SubFrameName, name});
        layer->SubFrameName = name;
        layer->SetSubFrame(read.picture, read.mask);
      }
    }
  }
  c.hooks.SetModified(true);
  return true;
}

std::vector<TNewRotLayer*> selectedLayers(const Document& d) {
  std::vector<TNewRotLayer*> layers;
  for (TRotRubberbandLayer* frame : SelectionFrames(d)) {
    if (frame->ChildLayer) layers.push_back(frame->ChildLayer);
  }
  return layers;
}

}  // namespace

// --- drop targets -----------------------------------------------------------------

bool TracksDropTarget(AssetKind kind) {
  return kind != AssetKind::Clipart && kind != AssetKind::Frame && kind != AssetKind::CustomClipart;
}

bool AcceptsDrop(const TNewRotLayer* layer, AssetKind kind) {
  return TracksDropTarget(kind) && takesPictures(layer);
}

TNewRotLayer* DropTargetAt(const Document& document, QPointF viewPoint, AssetKind kind) {
  if (!TracksDropTarget(kind)) return nullptr;
  TNewRotLayer* layer = document.PickLayerAt(viewPoint);
  return AcceptsDrop(layer, kind) ? layer : nullptr;
}

std::array<QPoint, 4> DropOutline(const TNewRotLayer& layer) {
  const FloatRect view = layer.PageToView(layer.Location);
  const int left = roundEven(view.Left), top = roundEven(view.Top);
  const int right = roundEven(view.Right), bottom = roundEven(view.Bottom);
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  const double theta = -double(layer.Angle) * std::numbers::pi / 180.0;
  const double cosT = std::cos(theta), sinT = std::sin(theta);
  const auto turned = [&](int x, int y) {
    const double dx = x - cx, dy = y - cy;
    return QPoint(roundEven(cx + dx * cosT - dy * sinT), roundEven(cy + dx * sinT + dy * cosT));
  };
  const int l = left + 3, t = top + 3, r = right - 3, b = bottom - 3;
  return {turned(l, t), turned(r, t), turned(r, b), turned(l, b)};
}

// --- where new layers go ------------------------------------------------------------

QPointF VisibleTopLeft(const Document& document, QPoint canvasPosition) {
  const ViewTransform& view = document.Layers.view();
  // Page points are kept as Singles (layer locations): computed as such.
  return {std::max(0.0f, float(-canvasPosition.x()) / usableScale(view.scaleX)),
          std::max(0.0f, float(-canvasPosition.y()) / usableScale(view.scaleY))};
}

QPointF DropPointToPage(const Document& document, QPointF viewPoint) {
  const ViewTransform& view = document.Layers.view();
  return QPointF(roundEven((viewPoint.x() - view.shiftX) / usableScale(view.scaleX)),
                 roundEven((viewPoint.y() - view.shiftY) / usableScale(view.scaleY)));
}

int PlacedScalePercent(const TNewRotLayer& layer) {
  const int width = layer.CropRect.width();
  return width == 0 ? 0 : roundEven(layer.Location.width() * 100.0 / width);
}

// --- photos and clip art ---------------------------------------------------------------

TNewRotLayer* AddPictureLayer(EditContext& c, const QString& path, uint8_t kind,
                              const QString& sourceName, QPointF at, PlaceAt how) {
  Bitmap32 picture;
  if (!readPicture(c.prompter, path, picture, kind == lkPhoto)) return nullptr;
  return placePicture(c, picture, kind, sourceName, at, how, false);
}

TNewRotLayer* NewPhotoLayer(Document& d, const Bitmap32& picture, const QString& path,
                            const FloatRect& location, const IntRect& crop) {
  const QString sourceName = QFileInfo(path).absoluteFilePath();
  TNewRotLayer* layer = d.addContentLayer(picture, lkPhoto, location, sourceName, false);
  layer->OriginalName = originalNameOf(sourceName);
  layer->CropRect = crop;
  layer->Refresh();
  return layer;
}

TNewRotLayer* AddPhoto(EditContext& c, const QString& path, QPointF at, PlaceAt how) {
  return AddPictureLayer(c, path, lkPhoto, QFileInfo(path).absoluteFilePath(), at, how);
}

TNewRotLayer* DropPhoto(EditContext& c, const QString& path, QPointF viewPoint,
                        TNewRotLayer*& dropTarget) {
  TNewRotLayer* target = dropTarget;
  dropTarget = nullptr;
  if (target != nullptr) return ReplacePicture(c, *target, path) ? target : nullptr;
  return AddPhoto(c, path, DropPointToPage(c.document, viewPoint), PlaceAt::Centre);
}

bool ReplacePicture(EditContext& c, TNewRotLayer& layer, const QString& path) {
  if (!takesPictures(&layer)) return false;
  Bitmap32 picture;
  if (!readPicture(c.prompter, path, picture, true)) return false;
  fillLayer(c, layer, picture, QFileInfo(path).absoluteFilePath());
  c.hooks.SetModified(true);
  return true;
}

int ReplacePictures(EditContext& c, const std::vector<TNewRotLayer*>& layers,
                    const QStringList& paths) {
  const size_t count = std::min(layers.size(), size_t(paths.size()));
  std::vector<QString> distinct;
  for (size_t i = 0; i < count; ++i) {
    const QString path = paths[qsizetype(i)];
    if (std::find(distinct.begin(), distinct.end(), path) == distinct.end()) {
      distinct.push_back(path);
    }
  }
  // Each photo's subject is found where it was decoded, so the drops below
  // find it in the framing's cache. Told here, on the caller's thread, when
  // faces cannot be looked for.
  framing::SubjectFraming* framer = FramingOf(c);
  PicturePrefetch::Decoded analyse;
  if (framer != nullptr && framer->available(c.prompter)) {
    analyse = [framer](const QString& path, const Bitmap32& picture) {
      framer->subjectsOf(picture, QFileInfo(path).absoluteFilePath());
    };
  }
  // Several camera photos at once may take what one open project may.
  DecodeAllowance allowance(kProjectMemoryBudget);
  const ScopedDecodeAllowance charged(&allowance);
  PicturePrefetch ahead(distinct, WorkerCount(), &allowance, analyse);
  int filled = 0;
  for (size_t i = 0; i < count; ++i) {
    TNewRotLayer& layer = *layers[i];
    if (!takesPictures(&layer)) return filled;
    Bitmap32 picture;
    const QString& path = paths[qsizetype(i)];
    if (!readPicture(c.prompter, path, picture, true, &ahead)) return filled;
    fillLayer(c, layer, picture, QFileInfo(path).absoluteFilePath());
    c.hooks.SetModified(true);
    ++filled;
  }
  return filled;
}

bool ReplacePicture(EditContext& c, TNewRotLayer& layer, const Bitmap32& picture) {
  if (!takesPictures(&layer) || picture.width() <= 0 || picture.height() <= 0) return false;
  fillLayer(c, layer, picture, QString());
  c.hooks.SetModified(true);
  return true;
}

bool ChoosePictureForLayer(EditContext& c, TNewRotLayer* layer, QString& folder) {
  if (layer == nullptr) return false;
  if (layer->Locked) {
    c.prompter.information(kLayerLockedText);
    return false;
  }
  if (!takesPictures(layer)) return false;
  const QString photos = QDir(c.programDir).filePath("Photos");
  if (folder.isEmpty() && QFileInfo(photos).isDir()) folder = photos;
  // English title and format names: the prompter shows them in the language.
  const QString path = c.prompter.chooseOpenFile(
      "Open", pictureOpenFilter([](const QString& text) { return text; }), folder);
  if (path.isEmpty()) return false;
  folder = QFileInfo(path).absolutePath();
  return ReplacePicture(c, *layer, path);
}

TNewRotLayer* AddClipart(EditContext& c, const QString& category, const QString& fileName,
                         QPointF at, PlaceAt how) {
  const QString name = assetName(category, fileName);
  const QString path = assetPath(c.programDir, "Cliparts", name);
  if (path.isEmpty()) {
    c.prompter.error(kPictureMissingText, shownAssetPath(c.programDir, "Cliparts", name));
    return nullptr;
  }
  return AddPictureLayer(c, path, isCustomize(category) ? lkCustomClipart : lkClipart, name, at,
                         how);
}

TNewRotLayer* DropClipart(EditContext& c, const QString& category, const QString& fileName,
                          QPointF viewPoint, TNewRotLayer*& dropTarget) {
  dropTarget = nullptr;
  return AddClipart(c, category, fileName, DropPointToPage(c.document, viewPoint), PlaceAt::Centre);
}

QStringList AddCustomCliparts(const QString& programDir, const QStringList& files,
                              Prompter& prompter) {
  const QDir customize(QDir(programDir).filePath("Cliparts/Customize"));
  QStringList added;
  if (!customize.exists() && !QDir().mkpath(customize.path())) {
    prompter.error(kCopyFailedText, customize.path());
    return added;
  }
  for (const QString& file : files) {
    const QFileInfo source(file);
    QString target = customize.filePath(source.fileName());
    // A taken name gets a counter before its extension: name0.ext, name1.ext...
    const QString base = source.completeBaseName();
    const QString suffix = source.suffix().isEmpty() ? QString() : "." + source.suffix();
    for (int n = 0; QFileInfo::exists(target); ++n) {
      target = customize.filePath(base + QString::number(n) + suffix);
    }
    if (!source.isFile() || !QFile::copy(source.absoluteFilePath(), target)) {
      prompter.error(kCopyFailedText, file);
      continue;
    }
    added << target;
  }
  return added;
}

QStringList DeleteCustomCliparts(const QString& programDir, const QStringList& paths,
                                 Prompter& prompter) {
  const QString customize =
      QFileInfo(QDir(programDir).filePath("Cliparts/Customize")).canonicalFilePath();
  QStringList trashed;
  if (customize.isEmpty()) return trashed;
  for (const QString& path : paths) {
    const QFileInfo info(path);
    // Only the user's own clip art goes: a path that leads elsewhere (through
    // a link or "..") is not this command's to delete.
    if (!info.isFile() || info.isSymLink() || info.canonicalPath() != customize) continue;
    if (moveToTrash(info.absoluteFilePath())) {
      trashed << path;
    } else {
      prompter.error(kTrashFailedText, path);
    }
  }
  return trashed;
}

// --- masks, sub-frames and the page frame ----------------------------------------------

bool GiveMaskToSelection(EditContext& c, const QString& category, const QString& fileName) {
  return giveNamedPicture(c, ukMask, category, fileName, selectedLayers(c.document));
}

bool DropMask(EditContext& c, const QString& category, const QString& fileName,
              TNewRotLayer*& dropTarget) {
  TNewRotLayer* target = dropTarget;
  dropTarget = nullptr;
  return target != nullptr && giveNamedPicture(c, ukMask, category, fileName, {target});
}

bool GiveSubFrameToSelection(EditContext& c, const QString& category, const QString& fileName) {
  return giveNamedPicture(c, ukSubFrame, category, fileName, selectedLayers(c.document));
}

bool DropSubFrame(EditContext& c, const QString& category, const QString& fileName,
                  TNewRotLayer*& dropTarget) {
  TNewRotLayer* target = dropTarget;
  dropTarget = nullptr;
  return target != nullptr && giveNamedPicture(c, ukSubFrame, category, fileName, {target});
}

bool SetPageFrame(EditContext& c, const QString& category, const QString& fileName) {
  Document& d = c.document;
  const QString name = assetName(category, fileName);
  const QString before = d.FrameLayer ? d.FrameLayer->SourceName : QString();
  const std::optional<int> indexBefore =
      d.FrameLayer ? std::optional<int>(d.FrameLayer->index()) : std::nullopt;
  if (assetPath(c.programDir, "Frames", name).isEmpty()) {
    c.prompter.error(kPictureMissingText, shownAssetPath(c.programDir, "Frames", name));
    return false;
  }
  {
    CanvasUpdate update(d);
    try {
      // A missing file is reported by the loader; nothing changed then.
      if (LoadPageFrame(d, c.programDir, name, c.prompter) == nullptr) return false;
    } catch (const PictureError& e) {
      c.prompter.error(kBadImageText, QString::fromStdString(e.what()));
      return false;
    }
    // Only a new frame goes on top of the collage; a replaced one keeps its
    // place, so layers the user put above the old frame stay above the new.
    if (!indexBefore) d.KeepFrameOnTop();
    c.record(ukPageFrame).append(PageFrameNode{name, before, d.FrameLayer->index(), indexBefore});
  }
  c.hooks.SetModified(true);
  return true;
}

bool DropPageFrame(EditContext& c, const QString& category, const QString& fileName,
                   TNewRotLayer*& dropTarget) {
  dropTarget = nullptr;
  return SetPageFrame(c, category, fileName);
}

void DeletePageFrame(EditContext& c) {
  Document& d = c.document;
  if (d.FrameLayer == nullptr) return;
  {
    CanvasUpdate update(d);
    c.record(ukPageFrame)
        .append(PageFrameNode{QString(), d.FrameLayer->SourceName, std::nullopt,
                              d.FrameLayer->index()});
    DestroyLayer(d, d.FrameLayer);
    d.FrameLayer = nullptr;
  }
  c.hooks.SetModified(true);
}

// --- a captured webcam picture ------------------------------------------------------------

TNewRotLayer* AddCapturedPhoto(EditContext& c, const Bitmap32& picture) {
  if (picture.width() <= 0 || picture.height() <= 0) return nullptr;
  return placePicture(c, picture, lkPhoto, QString(), QPointF(0, 0), PlaceAt::TopLeft, true);
}

TNewRotLayer* PutCapturedPhoto(EditContext& c, const Bitmap32& picture, QPointF viewPoint) {
  if (picture.width() <= 0 || picture.height() <= 0) return nullptr;
  TNewRotLayer* layer = c.document.PickLayerAt(viewPoint);
  if (takesPictures(layer)) {
    if (layer->Locked) {
      c.prompter.information(kLayerLockedText);
      return nullptr;
    }
    return ReplacePicture(c, *layer, picture) ? layer : nullptr;
  }
  return placePicture(c, picture, lkPhoto, QString(), DropPointToPage(c.document, viewPoint),
                      PlaceAt::Centre, false);
}

}  // namespace fotelle

#include "persistence/project_io.h"

#include "core/rot_rubberband_layer.h"
#include "imaging/file_io.h"
#include "imaging/parallel.h"
#include "imaging/picture_error.h"
#include "imaging/picture_file.h"
#include "imaging/picture_geometry.h"
#include "persistence/layer_texts.h"
#include "persistence/project_xml.h"
#include "persistence/protected_text.h"
#include "persistence/save_protocol.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <memory>
#include <set>

namespace fotelle {

namespace {

constexpr char kErrorText[] = "The project file is error";
constexpr char kSaveErrorText[] = "The project could not be saved.";

QString fromStored(const QByteArray& bytes) {
  return QString::fromUtf8(bytes);
}
QByteArray toStored(const QString& text) {
  return text.toUtf8();
}

QString extensionOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  return suffix.isEmpty() ? QString() : "." + suffix;
}

int32_t roundToInt(float v) {
  return int32_t(std::nearbyint(double(v)));
}

QByteArray fontStyleText(uint8_t style) {
  QStringList members;
  if (style & 1) members << "fsBold";
  if (style & 2) members << "fsItalic";
  if (style & 4) members << "fsUnderline";
  if (style & 8) members << "fsStrikeOut";
  return ("[" + members.join(',') + "]").toUtf8();
}

// The style bits of "[fsBold,fsItalic]"; false for a text that is not a set.
bool parseFontStyle(const QString& text, uint8_t& style) {
  const QString t = text.trimmed();
  if (!t.startsWith('[') || !t.endsWith(']')) return false;
  uint8_t bits = 0;
  for (const QString& member : t.mid(1, t.size() - 2).split(',', Qt::SkipEmptyParts)) {
    const QString m = member.trimmed();
    if (m == "fsBold")
      bits |= 1;
    else if (m == "fsItalic")
      bits |= 2;
    else if (m == "fsUnderline")
      bits |= 4;
    else if (m == "fsStrikeOut")
      bits |= 8;
    else
      return false;
  }
  style = bits;
  return true;
}

TLayerFileHead layerRecord(const TNewRotLayer& layer, int n, bool asTemplate,
                           std::vector<ProjectPicture>& pictures) {
  TLayerFileHead r;
  r.Kind = layer.Kind;
  r.FlipH = layer.FlipH;
  r.FlipV = layer.FlipV;
  r.Angle = layer.Angle;
  r.Left = roundToInt(layer.Location.Left);
  r.Top = roundToInt(layer.Location.Top);
  r.Right = roundToInt(layer.Location.Right);
  r.Bottom = roundToInt(layer.Location.Bottom);
  r.Opacity = layer.Opacity;
  r.HasSubFrame = layer.SubFrameBitmap.empty() ? 0 : 1;
  r.SubFrameName = toStored(layer.SubFrameName);
  r.HasMask = layer.MaskBitmap.empty() ? 0 : 1;
  r.MaskName = toStored(layer.MaskName);
  r.CropLeft = layer.CropRect.Left;
  r.CropTop = layer.CropRect.Top;
  r.CropRight = layer.CropRect.Right;
  r.CropBottom = layer.CropRect.Bottom;
  r.ShadowOffsetX = layer.ShadowOffsetX;
  r.ShadowOffsetY = layer.ShadowOffsetY;
  r.Locked = layer.Locked;
  r.ShadowOn = layer.ShadowOn;
  r.ShadowOpacity = layer.ShadowOpacity;
  r.ShadowSoftness = layer.ShadowSoftness;
  r.ShadowColor = int32_t(layer.ShadowColor);
  QString name;
  const QString number = QString::number(n);
  switch (layer.Kind) {
    case lkPhoto:
      if (asTemplate) {
        r.Kind = lkPlaceholder;
      } else if (QFileInfo(layer.SourceName).isFile()) {
        name = number + extensionOf(layer.SourceName);
        pictures.push_back({"UserImage/" + name, layer.SourceName, {}});
      } else {
        name = number + ".png";
        pictures.push_back({"UserImage/" + name, {}, layer.Bitmap});
        r.FlipH = r.FlipV = 0;  // the saved picture is already mirrored
      }
      break;
    case lkText:
      name = number + ".png";
      pictures.push_back({"UserImage/" + name, {}, layer.Bitmap});
      break;
    case lkCustomClipart:
      name = number + ".png";
      pictures.push_back({"Clipart/Customize/" + name, {}, layer.Bitmap});
      break;
    default:
      name = layer.Kind == lkPlaceholder ? QString() : layer.SourceName;
      break;
  }
  if (!name.isEmpty()) r.SourceName = EncryptToHex(toStored(name), kProjectKey);
  if (r.Kind == lkText) {
    TTextFileHead t;
    t.Text = toStored(layer.Text);
    if (layer.Font) {
      t.FontName = toStored(layer.Font->name);
      t.FontSize = layer.Font->size;
      t.FontStyle = fontStyleText(layer.Font->style);
      t.FontColor = layer.Font->color;
    } else {
      t.FontStyle = "[]";
    }
    t.AntialiasLevel = layer.AntialiasLevel;
    t.HasTextStyle = layer.TextStyle ? 1 : 0;
    const TextStyleRecord style = layer.TextStyle.value_or(TextStyleRecord{});
    t.OutlineOn = style.OutlineOn ? 1 : 0;
    t.OutlineColor = style.OutlineColor;
    t.OutlineWidth = style.OutlineWidth;
    t.TextureFile = toStored("Textures\\" + QFileInfo(style.TextureFile).fileName());
    t.TextScaleX = style.TextScaleX;
    t.TextScaleY = style.TextScaleY;
    t.HAlign = style.HAlign;
    t.VAlign = style.VAlign;
    t.ParaAlign = style.ParaAlign;
    r.TextBlock = t;
  }
  return r;
}

TMainPhotoHead pageRecord(const Document& d, std::vector<ProjectPicture>& pictures) {
  const PageSettings& s = d.Settings;
  TMainPhotoHead p;
  p.CollageSizeType = s.CollageSizeType;
  p.WidthUnit = s.WidthUnit;
  p.HeightUnit = s.HeightUnit;
  p.Width = s.Width;
  p.Height = s.Height;
  p.BKType = s.BKType;
  p.PredifineType = s.PredifineType;
  p.Orientation = s.Orientation;
  p.BKImageFillType = s.BKImageFillType;
  p.BKColor = s.BKType == 1 ? s.BKColor : 0;
  if (s.BKType == 2) {
    QString name;
    if (QFileInfo(s.BKImageFile).isFile()) {
      name = "0" + extensionOf(s.BKImageFile);
      pictures.push_back({"UserImage/" + name, s.BKImageFile, {}});
    } else {
      name = "0.png";
      pictures.push_back({"UserImage/" + name, {}, d.Page});
    }
    p.BKImageName = EncryptToHex(toStored(name), kProjectKey);
  }
  return p;
}

// The page settings a page block describes; `background` is the resolved
// background picture (for a picture background).
PageSettings pageSettingsOf(const TMainPhotoHead& p, const QString& background) {
  PageSettings s;
  s.CollageSizeType = p.CollageSizeType;
  s.PredifineType = p.PredifineType;
  s.WidthUnit = p.WidthUnit;
  s.HeightUnit = p.HeightUnit;
  s.Width = p.Width > 0 ? p.Width : 3000;
  s.Height = p.Height > 0 ? p.Height : 2400;
  s.Orientation = p.Orientation;
  s.BKType = p.BKType;
  // The stored fill is kept for every background kind (it matters only for a
  // picture), so a project saved again writes what it read.
  s.BKImageFillType = p.BKImageFillType;
  if (s.BKType == 1) s.BKColor = p.BKColor;
  if (s.BKType == 2) s.BKImageFile = background;
  return s;
}

}  // namespace

TFileHead defaultFileHead() {
  return {0, EncryptToHex("2.1.20110329", kProjectKey), EncryptToHex(kIdentText1, kProjectKey),
          EncryptToHex(kIdentText2, kProjectKey)};
}

void DeleteFolderTree(const QString& path) {
  const QFileInfo info(path);
  if (info.isSymLink()) {
    QFile::remove(path);
    return;
  }
  if (!info.isDir()) return;
  QDir dir(path);
  for (const QFileInfo& entry :
       dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    if (entry.isDir() && !entry.isSymLink()) {
      DeleteFolderTree(entry.filePath());
    } else {
      // chmod follows a link: only the tree's own files are made removable.
      if (!entry.isSymLink())
        QFile(entry.filePath()).setPermissions(QFile::WriteOwner | QFile::ReadOwner);
      QFile::remove(entry.filePath());
    }
  }
  QDir().rmdir(path);
}

namespace {

// A photo layer's copy in UserImage: its name, and whether it is the picture
// as shown (encoded, mirrored already) rather than a copy of the layer's file.
struct PhotoCopy {
  TNewRotLayer* layer;
  QString name;
  bool shownPicture;
};

// The payload and, for each photo layer, its copy in UserImage.
ProjectPayload takePayload(const Document& d, TFileHead head, bool asTemplate,
                           std::vector<PhotoCopy>* photoCopies) {
  ProjectPayload payload;
  InfoFile info;
  info.Head = head;
  info.Page = pageRecord(d, payload.pictures);
  QJsonObject originals;
  LayerTexts texts;
  // Picture numbers count every item of the collection, selection frames too.
  for (int i = 0; i < d.Layers.count(); ++i) {
    TNewRotLayer* layer = d.Layers.contentAt(i);
    if (layer == nullptr) continue;
    info.Layers.push_back(layerRecord(*layer, i + 1, asTemplate, payload.pictures));
    // A text the user changed has left its translations behind.
    if (layer->Kind == lkText && layer->TextTranslations.values().contains(layer->Text))
      texts.insert(QString::number(i + 1) + ".png", layer->TextTranslations);
    if (layer->Kind != lkPhoto || asTemplate) continue;
    const QString copy = fromStored(DecryptFromHex(info.Layers.back().SourceName, kProjectKey));
    if (!layer->OriginalName.isEmpty()) originals.insert(copy, layer->OriginalName);
    if (photoCopies != nullptr) {
      photoCopies->push_back({layer, copy, payload.pictures.back().sourceFile.isEmpty()});
    }
  }
  payload.info = writeInfoFile(info);
  if (!originals.isEmpty()) payload.originalNames = QJsonDocument(originals).toJson();
  payload.layerTexts = writeLayerTexts(texts);
  return payload;
}

// Tells the context's progress that the open or save is over, however it ends.
struct ProgressDone {
  ProjectContext& c;
  ~ProgressDone() { c.progress(1, 1); }
};

}  // namespace

ProjectPayload TakeProjectPayload(const Document& d, TFileHead head, bool asTemplate) {
  head.IsTemplate = asTemplate ? 1 : 0;
  return takePayload(d, head, asTemplate, nullptr);
}

bool SaveProject(ProjectContext& c, const QString& target, bool asTemplate) {
  const QString file = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
  const QString folder = projectFolderFor(file);
  SaveFileSystem& fs = c.fileSystem != nullptr ? *c.fileSystem : systemSaveFileSystem();
  recoverInterruptedSave(file, fs);
  if (QFileInfo(folder).isDir() && !QFileInfo::exists(file)) {
    const QString question =
        c.texts.text("The project folder [%s] has existed, do you want to overwrite?")
            .replace("%s", QFileInfo(folder).fileName());
    if (!c.prompter.askYesNo(question)) return false;
  }
  std::vector<PhotoCopy> photoCopies;
  c.progress(0, 1);
  const ProgressDone done{c};
  try {
    c.fileHead.IsTemplate = asTemplate ? 1 : 0;
    ProjectPayload payload = takePayload(c.document, c.fileHead, asTemplate, &photoCopies);
    payload.preview = c.preview;
    // What this process last wrote into the folder: pictures unchanged since
    // are kept, not written again.
    FolderPictures pictures = savedFolderPictures(folder);
    writeProject(file, payload, fs, &pictures,
                 [&](int placed, int total) { c.progress(placed, total + 1); });
    rememberFolderPictures(folder, std::move(pictures));
  } catch (const SaveStepError& e) {
    c.prompter.error(c.texts.text(kSaveErrorText), e.path() + "\n" + e.reason());
    return false;
  } catch (const std::exception& e) {
    c.prompter.error(c.texts.text(kSaveErrorText), file + "\n" + QString::fromStdString(e.what()));
    return false;
  }
  // Later saves copy each photo layer's own picture, whatever the order of the
  // layers has become. A layer's flips tell how it shows its file: a copy
  // that holds the picture as shown is not flipped, as a reopen reads it
  // (kept flipped, the next save would store the flags over the mirrored
  // copy and the reopened photo would come out mirrored twice).
  for (const PhotoCopy& copy : photoCopies) {
    copy.layer->SourceName = QDir(folder).filePath("UserImage/" + copy.name);
    if (copy.shownPicture) copy.layer->FlipH = copy.layer->FlipV = false;
  }
  // A photo without the name the user chose is listed by its file's.
  if (!photoCopies.empty()) c.document.Layers.notifyChanged();
  if (!asTemplate) {
    c.projectPath = file;
    c.setModified(false);
  }
  return true;
}

namespace {

TNewRotLayer* addFrameLayer(ProjectContext& c, const TLayerFileHead& r) {
  const QString name = fromStored(DecryptFromHex(r.SourceName, kProjectKey));
  return LoadPageFrame(c.document, c.programDir, name, c.prompter);
}

// Builds one content layer; returns null when its picture is missing (the
// layer is then left out). Layers naming the same file share its picture.
// The photos' own file names by their copies' names (kOriginalNamesFile);
// none when the file is missing, too large or broken. Only file names are
// taken: a name never leads anywhere.
QHash<QString, QString> readOriginalNames(const QString& folder) {
  QHash<QString, QString> names;
  QFile file(QDir(folder).filePath(kOriginalNamesFile));
  if (file.size() > (1 << 20) || !file.open(QIODevice::ReadOnly)) return names;
  const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
  for (auto it = object.begin(); it != object.end(); ++it) {
    const QString name = QFileInfo(it.value().toString()).fileName();
    if (!name.isEmpty()) names.insert(it.key(), name);
  }
  return names;
}

TNewRotLayer* addLayer(ProjectContext& c, const QString& folder, const TLayerFileHead& r,
                       SharedPictures& pictures, const QHash<QString, QString>& originals,
                       const LayerTexts& texts) {
  Document& d = c.document;
  if (r.Kind != lkPhoto && r.Kind != lkText && r.Kind != lkClipart && r.Kind != lkCustomClipart &&
      r.Kind != lkPlaceholder) {
    return nullptr;
  }
  const QString name = fromStored(DecryptFromHex(r.SourceName, kProjectKey));
  const QString path = layerPicturePath(r, folder, c.programDir);
  // Text and custom clip art pictures were saved as shown, already mirrored:
  // only the flags are set for them; other pictures are read mirrored.
  const bool savedMirrored = r.Kind == lkText || r.Kind == lkCustomClipart;
  const bool mirrorH = !savedMirrored && r.FlipH == 1, mirrorV = !savedMirrored && r.FlipV == 1;
  Bitmap32 picture;
  if (r.Kind == lkPlaceholder) {
    picture = Bitmap32(10, 10, 0xFFFFFFFFu);
  } else {
    if (path.isEmpty()) {
      // A name that leads out of its folder (a link, "..") is never read; it
      // is named with the missing pictures and never copied in by relink.
      if (!name.trimmed().isEmpty()) {
        c.missingPictures.push_back(
            {name, QString(), false, r.CropLeft, r.CropTop, r.CropRight, r.CropBottom});
      }
      return nullptr;
    }
    if (!QFileInfo::exists(path)) {
      const bool inProject = r.Kind != lkClipart;  // clip art comes from the asset library
      const QString shown = r.Kind == lkPhoto ? originals.value(name, name) : name;
      c.missingPictures.push_back(
          {shown, path, inProject, r.CropLeft, r.CropTop, r.CropRight, r.CropBottom});
      return nullptr;
    }
    if (!pictures.load(path, mirrorH, mirrorV, picture, c.prompter)) return nullptr;
  }
  const FloatRect at{float(r.Left), float(r.Top), float(r.Right), float(r.Bottom)};
  // Built inside one update: the pictures derived from the settings are made
  // once, at the end.
  TNewRotLayer* l = d.addContentLayer(picture, r.Kind, at, r.Kind == lkPhoto ? path : name, false);
  l->beginUpdate();
  l->Refresh();  // asked for now, made when the update ends
  if (r.Kind == lkPhoto) l->OriginalName = originals.value(name);
  if (r.Kind == lkPlaceholder) {
    l->SourceName.clear();
    l->HintLine1 = c.texts.text("Double Click or");
    l->HintLine2 = c.texts.text("Drag Photo Here.");
  } else {
    // The picture is mirrored already; the crop below is stored mirrored too.
    l->FlipH = r.FlipH == 1;
    l->FlipV = r.FlipV == 1;
  }
  if (r.TextBlock) {
    const TTextFileHead& t = *r.TextBlock;
    l->Text = fromStored(t.Text).replace("\r\n", "\n").replace("\n", "\r\n");
    LayerFont font;
    font.name = fromStored(t.FontName).trimmed();
    font.size = font.name.isEmpty() ? 0 : (t.FontSize > 0 ? t.FontSize : 100);
    parseFontStyle(fromStored(t.FontStyle), font.style);
    font.color = t.FontColor;
    l->Font = font;
    l->AntialiasLevel = t.AntialiasLevel;
    TextStyleRecord style;
    if (t.HasTextStyle == 1) {
      style.OutlineOn = t.OutlineOn == 1;
      style.OutlineColor = t.OutlineColor;
      style.OutlineWidth = t.OutlineWidth;
      const QString texture = QFileInfo(storedToNative(fromStored(t.TextureFile))).fileName();
      if (!texture.isEmpty())
        style.TextureFile = QDir(c.programDir).filePath("Textures/" + texture);
      style.TextScaleX = t.TextScaleX;
      style.TextScaleY = t.TextScaleY;
      style.HAlign = t.HAlign;
      style.VAlign = t.VAlign;
      style.ParaAlign = t.ParaAlign;
    } else {
      style.OutlineWidth = 10;
      style.HAlign = 1;
      style.VAlign = 1;
    }
    l->TextStyle = style;
    l->TextTranslations = texts.value(name);
  }
  l->Angle = r.Angle;
  l->Locked = r.Locked == 1;
  l->SetLocation(at);
  l->Opacity = r.Opacity;
  if (r.HasSubFrame == 1) {
    const QString subName = fromStored(r.SubFrameName).trimmed();
    Bitmap32 sub, mask;
    if (LoadSubFrameAsset(c.programDir, subName, sub, mask)) {
      l->SubFrameName = subName;
      l->SetSubFrame(sub, mask);
    }
  }
  if (r.HasMask == 1) {
    const QString maskName = fromStored(r.MaskName).trimmed();
    Bitmap32 mask;
    if (LoadMaskAsset(c.programDir, maskName, mask)) {
      l->SetMask(mask);
      l->MaskName = maskName;
    }
  }
  l->CropRect = r.Kind == lkPlaceholder ? IntRect{0, 0, picture.width() - 1, picture.height() - 1}
                                        : IntRect{r.CropLeft, r.CropTop, r.CropRight, r.CropBottom};
  if (r.ShadowOn == 1) {
    l->ShadowOffsetX = r.ShadowOffsetX;
    l->ShadowOffsetY = r.ShadowOffsetY;
    l->SetShadowOpacity(r.ShadowOpacity);
    l->ShadowSoftness = r.ShadowSoftness;
    l->ShadowColor = uint32_t(r.ShadowColor);
    l->SetShadow(true);
  }
  l->endUpdate();
  return l;
}

// The bytes of the layers from index `from` on: their caches, and their own
// pictures where SharedPictures does not hold them (placeholders, frames).
int64_t newLayersBytes(const Document& d, int from) {
  int64_t bytes = 0;
  for (int i = from; i < d.Layers.count(); ++i) {
    const TNewRotLayer* l = d.Layers.contentAt(i);
    if (l == nullptr) continue;
    bytes += l->cacheBytes();
    if (l->Kind == lkPlaceholder || l->Kind == lkFrame) bytes += l->Bitmap.image().sizeInBytes();
  }
  return bytes;
}

// The distinct picture files the layers read, in the order the open reads them.
std::vector<QString> layerPictureFiles(const InfoFile& info, const QString& folder,
                                       const QString& programDir) {
  std::vector<QString> files;
  std::set<QString> seen;
  for (const TLayerFileHead& r : info.Layers) {
    if (r.Kind == lkFrame || r.Kind == lkPlaceholder) continue;
    const QString path = layerPicturePath(r, folder, programDir);
    if (path.isEmpty() || !QFileInfo::exists(path) || !seen.insert(path).second) continue;
    files.push_back(path);
  }
  return files;
}

// The detail of an open's error: the user's file and what is wrong with it.
QString reasonFor(const QString& file, const std::exception& e) {
  const auto* projectError = dynamic_cast<const ProjectFileError*>(&e);
  const QString reason =
      projectError != nullptr ? projectError->reason() : QString::fromStdString(e.what());
  return QDir::toNativeSeparators(file) + (reason.isEmpty() ? QString() : "\n" + reason);
}

void reportOverBudget(ProjectContext& c, const QString& file, int64_t needed) {
  const auto megabytes = [](int64_t bytes) {
    return QString::number((bytes + (1 << 20) - 1) >> 20);
  };
  c.prompter.error(c.texts
                       .text("The project needs about %1 MB of memory, more than the %2 MB one "
                             "open project may use.")
                       .arg(megabytes(needed), megabytes(c.memoryBudget)),
                   QDir::toNativeSeparators(file));
}

}  // namespace

bool OpenProject(ProjectContext& c, const QString& file, bool asTemplate) {
  c.missingPictures.clear();
  // An open only reads: what a crashed save left is the next save's to clear.
  QString folder;
  try {
    folder = readableProjectFolder(file, ReadProjectFolder(file));
  } catch (const ProjectFileError& e) {
    c.prompter.error(c.texts.text(kErrorText) + ".", reasonFor(file, e));
    return false;
  }
  // Everything is read and checked before the open document changes.
  InfoFile info;
  QString background;
  PageSettings page;
  int64_t needed = 0;
  try {
    info = readInfoFile(readRegularFile(QDir(folder).filePath("Info.fcd"), kMaxInfoFileBytes));
    if (info.Page.BKType == 2) {
      background = confinedPath(folder + "/UserImage",
                                fromStored(DecryptFromHex(info.Page.BKImageName, kProjectKey)));
      if (background.isEmpty() || !QFileInfo::exists(background)) {
        throw ProjectFileError("Its background picture is missing.");
      }
    }
    page = pageSettingsOf(info.Page, background);
    const QSize size = pageSize(page);
    checkPictureSize(size.width(), size.height());
    needed = EstimateProjectMemory(info, page, folder, c.programDir, c.scrollBox);
  } catch (const std::exception& e) {
    c.prompter.error(c.texts.text(kErrorText) + "!", reasonFor(file, e));
    return false;
  }
  if (needed > c.memoryBudget) {
    reportOverBudget(c, file, needed);
    return false;
  }

  // The estimate reads headers; the decoders themselves stop at the budget
  // too, whatever the files turn out to hold. An export lets each layer's
  // pictures go once drawn, so it is bounded by the estimate alone.
  DecodeAllowance allowance(c.memoryBudget);
  DecodeAllowance* const charged = c.layerBuilt ? nullptr : &allowance;
  // The layers' pictures are decoded on other threads from here on, the
  // background picture meanwhile on this one.
  std::unique_ptr<PicturePrefetch> prefetch;
  if (WorkerCount() > 1) {
    prefetch = std::make_unique<PicturePrefetch>(layerPictureFiles(info, folder, c.programDir),
                                                 WorkerCount(), charged);
  }

  Document& d = c.document;
  d.Layers.clear();
  d.Layers.setViewShown(!c.forExport);
  d.FrameLayer = nullptr;
  d.Settings = page;
  c.fileHead = info.Head;
  try {
    d.RebuildPage(true, c.scrollBox, c.prompter, c.texts.text("Size"));
  } catch (const std::exception& e) {
    c.prompter.error(c.texts.text(kErrorText) + "!",
                     QDir::toNativeSeparators(background.isEmpty() ? file : background) + "\n" +
                         QString::fromStdString(e.what()));
    return false;
  }
  const int total = int(info.Layers.size());
  const ProgressDone done{c};
  // The estimate above reads headers only; what the layers really take is
  // counted as they are built, and building stops at the budget.
  SharedPictures pictures(prefetch.get(), !c.layerBuilt, charged);
  const QHash<QString, QString> originals = readOriginalNames(folder);
  const LayerTexts texts = readLayerTexts(folder);
  int64_t used = 2 * int64_t(d.Page.image().sizeInBytes());
  for (const TLayerFileHead& r : info.Layers) {
    c.progress(d.Layers.count(), total);
    if (c.cancelled()) {
      d.Layers.clear();
      d.FrameLayer = nullptr;
      c.projectPath.clear();
      c.setModified(false);
      c.clearHistory();
      return false;
    }
    const int before = d.Layers.count();
    // The layer being built goes, the layers read so far stay.
    auto removeNewLayers = [&] {
      while (d.Layers.count() > before) {
        CanvasLayer* last = d.Layers.at(d.Layers.count() - 1);
        if (last == d.FrameLayer) d.FrameLayer = nullptr;
        d.Layers.remove(last);
      }
    };
    try {
      if (r.Kind == lkFrame) {
        addFrameLayer(c, r);
      } else {
        addLayer(c, folder, r, pictures, originals, texts);
      }
    } catch (const std::exception& e) {
      // A picture that cannot be decoded: named, with the decoder's reason.
      removeNewLayers();
      const QString picture =
          r.Kind == lkFrame ? QString() : layerPicturePath(r, folder, c.programDir);
      c.prompter.error(
          c.texts.text(kErrorText),
          (picture.isEmpty() ? QDir::toNativeSeparators(file) : QDir::toNativeSeparators(picture)) +
              "\n" + QString::fromStdString(e.what()));
      break;
    }
    const int64_t layersBytes = newLayersBytes(d, before);
    used += layersBytes;
    if (used + pictures.bytes() > c.memoryBudget) {
      removeNewLayers();
      reportOverBudget(c, file, used + pictures.bytes());
      break;
    }
    if (c.layerBuilt) {
      for (int i = before; i < d.Layers.count(); ++i) {
        if (TNewRotLayer* built = d.Layers.contentAt(i)) c.layerBuilt(*built);
      }
      used -= layersBytes - newLayersBytes(d, before);  // what was let go
    }
  }
  c.projectPath = asTemplate ? QString() : QDir::cleanPath(file);
  c.setModified(false);
  c.clearHistory();
  return true;
}

}  // namespace fotelle

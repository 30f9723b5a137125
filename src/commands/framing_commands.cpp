#include "commands/framing_commands.h"

#include "core/layer_kind.h"
#include "core/new_rot_layer.h"
#include "core/rot_rubberband_layer.h"
#include "core/selection.h"
#include "framing/crop_chooser.h"
#include "framing/subject_framing.h"
#include "imaging/picture_geometry.h"
#include "persistence/settings_file.h"

#include <QDir>

#include <algorithm>

namespace fotelle {

framing::SubjectFraming* SharedSubjectFraming() {
  // Beside the photo browser's thumbnail cache, keyed as it is, so the
  // editor and the command-line tool share what they found.
  static framing::SubjectFraming shared(
      QDir(userCacheFolder()).filePath("thumbdb/photodb1/Framing.sqlite"));
  return &shared;
}

framing::SubjectFraming* FramingOf(const EditContext& c) {
  if (!c.frameSubjects) return nullptr;
  return c.framing != nullptr ? c.framing : SharedSubjectFraming();
}

framing::Subjects SubjectsEnteringSlot(EditContext& c, const Bitmap32& read, const QString& path) {
  framing::SubjectFraming* framer = FramingOf(c);
  if (framer == nullptr || read.empty() || !framer->available(c.prompter)) return {};
  return framer->subjectsOf(read, path);
}

IntRect SlotCrop(QSize picture, const FloatRect& location, const framing::Subjects& subjects) {
  int cw = roundEven(location.width()), ch = roundEven(location.height());
  AspectCrop(picture.width(), picture.height(), cw, ch);
  const QPoint at = framing::PlaceCrop(subjects, picture, QSize(cw, ch));
  return {at.x(), at.y(), at.x() + std::max(cw - 1, 1), at.y() + std::max(ch - 1, 1)};
}

bool Reframe(EditContext& c, TNewRotLayer& layer) {
  if (layer.Kind != lkPhoto || layer.Locked || layer.Bitmap.empty()) return false;
  // The analysis is of the picture as its file holds it: a flipped layer's
  // picture is mirrored back for it, and the findings mirrored again.
  const bool flipped = layer.FlipH || layer.FlipV;
  const Bitmap32 read =
      flipped ? Bitmap32(layer.Bitmap.image().mirrored(layer.FlipH, layer.FlipV)) : layer.Bitmap;
  const framing::Subjects subjects =
      framing::Mirrored(SubjectsEnteringSlot(c, read, layer.SourceName), layer.FlipH, layer.FlipV);
  const IntRect crop =
      SlotCrop(QSize(layer.Bitmap.width(), layer.Bitmap.height()), layer.Location, subjects);
  if (crop == layer.CropRect) return false;
  {
    CanvasUpdate update(c.document);
    c.record(ukCrop).append(CropNode{layer.index(), layer.CropRect, crop});
    layer.SetCropRect(crop);
    layer.SetShadow(layer.ShadowOn);
    layer.Refresh();
    SyncRubberband(c.document, layer.Rubberband);
  }
  c.hooks.SetModified(true);
  return true;
}

}  // namespace fotelle

#pragma once

#include "commands/edit_context.h"
#include "framing/subjects.h"
#include "imaging/bitmap32.h"

#include <QPoint>
#include <QSize>
#include <QString>

namespace fotelle {

class TNewRotLayer;

// The program's shared subject framing: its analyses are kept beside the
// photo browser's thumbnail cache in the user's cache folder
// (thumbdb/photodb1/Framing.sqlite), so the editor and the command-line tool
// analyse a photo once between them.
framing::SubjectFraming* SharedSubjectFraming();

// The framing the context's commands use: none when it frames no subjects.
framing::SubjectFraming* FramingOf(const EditContext& context);

// What a picture entering a slot shows, as read from the file at `path`
// (empty: a picture without a file): faces, else the most salient region,
// when the context frames photos (`EditContext::frameSubjects`); nothing otherwise,
// and nothing when faces cannot be looked for (which is said once). From the
// cache when the file was analysed before.
framing::Subjects SubjectsEnteringSlot(EditContext& context, const Bitmap32& read,
                                       const QString& path);

// The crop of a picture of `picture` pixels in a slot of `location`'s shape:
// the largest part with the slot's proportions, placed on `subjects` (in the
// picture as shown) or else about the middle, one pixel short on each axis
// as filled layers have always been cropped (saved projects hold such crops);
// never under a pixel.
IntRect SlotCrop(QSize picture, const FloatRect& location, const framing::Subjects& subjects);

// Reframe: the crop of a photo layer chosen again as for a photo just put
// into its slot, framed on its subject (the user's own pan and zoom give way),
// or about the middle when framing is off. One crop step. False, with no
// step, when the layer is no photo, is locked, or already shows that crop.
bool Reframe(EditContext& context, TNewRotLayer& layer);

}  // namespace fotelle

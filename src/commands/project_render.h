#pragma once

#include "imaging/bitmap32.h"
#include "persistence/project_io.h"

#include <QString>

namespace fotelle {

// Opens a project for export and flattens its page while it is built: each
// layer is drawn as soon as the open has made it and then lets its pictures
// go, so drawing overlaps the decoding of the pictures above it and only the
// pictures under way are held at once. `page` is what FlattenPage gives for
// the same project opened whole. False when the open fails (reported through
// the context's prompter); PictureError when drawing runs out of memory.
bool RenderProject(ProjectContext& context, const QString& file, Bitmap32& page);

}  // namespace fotelle

#include "commands/project_render.h"

#include "imaging/buffer_reuse.h"
#include "output/flatten.h"

#include <optional>

namespace fotelle {

bool RenderProject(ProjectContext& context, const QString& file, Bitmap32& page) {
  context.forExport = true;
  // A layer's pictures, let go once it is drawn, are new pictures' buffers.
  const ReusePixelBuffers reuse;
  std::optional<PageFlattener> flattener;
  const auto start = [&] {
    if (!flattener) flattener.emplace(context.document.Page);
  };
  context.layerBuilt = [&](TNewRotLayer& layer) {
    start();  // the page is made before the first layer
    flattener->draw(layer);
    layer.ReleasePictures();
  };
  // The context outlives this call; the drawing above does not.
  struct Unhook {
    ProjectContext& c;
    ~Unhook() { c.layerBuilt = {}; }
  } unhook{context};
  if (!OpenProject(context, file, false)) return false;
  start();
  page = flattener->finish();
  return true;
}

}  // namespace fotelle

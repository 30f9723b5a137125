#pragma once

#include "history/un_re_do.h"

namespace fotelle {

// A full copy of `layer` at position `index` (pictures share pixels until
// either side changes them).
LayerSnapshot SnapshotLayer(const TNewRotLayer& layer, int index);

// Gives `layer` everything a snapshot holds. The layer's view pictures are
// rebuilt once at the end.
void RestoreLayer(const LayerSnapshot& snapshot, TNewRotLayer& layer);

}  // namespace fotelle

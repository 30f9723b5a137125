#pragma once

#include "browse/thumb_item.h"

namespace fotelle {

class ThumbsCache;

// Produces the thumbnail and picture facts of a working item: from the cache
// when it holds a usable record, else by decoding the file (and then writing
// the record). `cache` may be null (no cache). A file that cannot be read gets
// the placeholder picture and `failed`; nothing is stored for it. Sets the
// item's thumbnail, facts, display size, box, captions, `loaded`, `fromCache`.
void ProduceThumb(TThumbEx& item, const TThumbsSettings& settings, ThumbsCache* cache);

}  // namespace fotelle

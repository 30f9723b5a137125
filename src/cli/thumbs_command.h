#pragma once

#include <QStringList>

namespace fotelle::cli {

// thumbs DIR [--filter PATTERN] [--db FOLDER] [--size N] [--threads N]
// Runs a photo browser's loader over DIR without a window and prints how many
// thumbnails it made, how many came from the cache and how long it took. The
// cache lives where the editor keeps the photo browser's: thumbdb/photodb1
// beside the executable, or under FOTELLE_THUMBDB_DIR, or in --db.
int runThumbs(const QStringList& args);

}  // namespace fotelle::cli

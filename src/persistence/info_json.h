#pragma once

#include "persistence/info_file.h"

#include <QJsonObject>

namespace fotelle {

// The information file as JSON: {"header": {...}, "page": {...}, "layers":
// [{..., "text": {...}}]}, keyed by the records' field names, numbers as
// numbers, protected names unprotected with the project key ("text" only for
// text layers). A protected name that does not unprotect is shown as stored.
QJsonObject infoFileJson(const InfoFile& info);

}  // namespace fotelle

#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>

namespace fotelle {

// The texts of a template's text layers in other languages (a layer's
// TextTranslations), beside the information file, which has no room for
// them: a JSON object from the name of a text layer's picture in UserImage
// ("3.png", the name its record stores) to an object from locale to text.
// Readers that do not know the file leave it alone, as they do Names.json.
inline constexpr const char* kLayerTextsFile = "Texts.json";

// By picture name: locale ("en", "de", "pt_BR") to text.
using LayerTexts = QHash<QString, QMap<QString, QString>>;

// The file's bytes; empty when no layer has texts.
QByteArray writeLayerTexts(const LayerTexts& texts);

// The texts of `folder`'s file. A missing, oversized or broken file gives
// none; an entry whose locale is not a locale's name, or whose text is not a
// string or too long, is left out. Line breaks come back as "\r\n", as text
// layers keep them.
LayerTexts readLayerTexts(const QString& folder);

// The most a file is read, and the longest text taken.
inline constexpr qint64 kMaxLayerTextsBytes = 1 << 20;
inline constexpr int kMaxLayerTextLength = 4096;

}  // namespace fotelle

/*
 * Turns the layers' translations into JSON bytes and reads them back from a project folder. The
 * writer checks nothing but emptiness, while the reader tests each entry, so a bad one costs only
 * itself.
 */
#include "persistence/layer_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace fotelle {

QByteArray writeLayerTexts(const LayerTexts& texts) {
  QJsonObject file;
  for (auto layer = texts.begin(); layer != texts.end(); ++layer) {
    // Skipped so that a collection of only empty layers gives no bytes rather than a file of empty
    // objects.
    if (layer.value().isEmpty()) continue;
    QJsonObject byLocale;
    for (auto t = layer.value().begin(); t != layer.value().end(); ++t)
      byLocale.insert(t.key(), t.value());
    file.insert(layer.key(), byLocale);
  }
  // QJsonObject keeps its keys sorted, so the same texts give the same bytes.
  return file.isEmpty() ? QByteArray() : QJsonDocument(file).toJson();
}

LayerTexts readLayerTexts(const QString& folder) {
  LayerTexts texts;
  QFile file(QDir(folder).filePath(kLayerTextsFile));
  if (!QFileInfo(file).isFile() || file.size() > kMaxLayerTextsBytes ||
      !file.open(QIODevice::ReadOnly)) {
    return texts;
  }
  // Matches "en", "pt_BR" and "zh_Hant", but not "EN" or "en-US".
  static const QRegularExpression localeName("^[a-z]{2,3}(_[A-Z][A-Za-z0-9]{1,3})?$");
  // Broken JSON parses to an empty object, so the loop then finds nothing.
  const QJsonObject object = QJsonDocument::fromJson(file.read(kMaxLayerTextsBytes)).object();
  for (auto layer = object.begin(); layer != object.end(); ++layer) {
    const QJsonObject byLocale = layer.value().toObject();
    QMap<QString, QString> layerTexts;
    for (auto t = byLocale.begin(); t != byLocale.end(); ++t) {
      if (!t.value().isString() || !localeName.match(t.key()).hasMatch()) continue;
      QString text = t.value().toString();
      if (text.size() > kMaxLayerTextLength) continue;
      // Pairs are reduced first; otherwise "\r\n" would become "\r\r\n".
      text.replace("\r\n", "\n").replace("\n", "\r\n");
      layerTexts.insert(t.key(), text);
    }
    if (!layerTexts.isEmpty()) texts.insert(layer.key(), layerTexts);
  }
  return texts;
}

}  // namespace fotelle

#include "support/test_pictures.h"

#include <QFile>

#include <stdexcept>

namespace fotelle::test {

Bitmap32 pictureOf(std::initializer_list<std::initializer_list<uint32_t>> rows) {
  const int h = int(rows.size());
  const int w = h == 0 ? 0 : int(rows.begin()->size());
  Bitmap32 b(w, h);
  int y = 0;
  for (const auto& r : rows) {
    if (int(r.size()) != w) throw std::logic_error("pictureOf: ragged rows");
    int x = 0;
    for (uint32_t p : r) b.setPixel(x++, y, p);
    ++y;
  }
  return b;
}

Bitmap32 noisePicture(int width, int height, uint32_t seed, bool opaque) {
  Bitmap32 b(width, height);
  uint32_t s = seed * 2654435761u + 1;
  uint32_t* p = b.bits();
  for (int64_t i = 0; i < b.pixelCount(); ++i) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    p[i] = opaque ? (s | 0xFF000000u) : s;
  }
  return b;
}

std::vector<uint32_t> pixelsOf(const Bitmap32& bitmap) {
  const uint32_t* p = bitmap.constBits();
  return std::vector<uint32_t>(p, p + bitmap.pixelCount());
}

QString dataPath(const QString& relative) {
  return QStringLiteral(FOTELLE_TEST_DATA) + "/" + relative;
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
  return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write " + path.toStdString());
  }
}

}  // namespace fotelle::test

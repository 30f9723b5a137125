/*
 * Supplies test pictures and raw file access. Bitmaps are built in memory from given words or a
 * seeded sequence, while the PNG and the reduced photos go through the program's own codecs. The
 * file helpers throw on failure, so a test stops at the cause instead of going on with empty data.
 */
#include "support/test_pictures.h"

#include "imaging/jpeg_codec.h"
#include "imaging/picture_file.h"
#include "imaging/png_codec.h"

#include <QFile>

#include <zlib.h>

#include <stdexcept>

namespace fotelle::test {

Bitmap32 pictureOf(std::initializer_list<std::initializer_list<uint32_t>> rows) {
  const int h = int(rows.size());
  // The first row sets the width that the later rows must match. No rows at all give a 0 x 0
  // bitmap.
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
  // Adding 1 keeps seed 0 from giving a zero state, which the shifts and xors below could not
  // leave.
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

// Encodes one grey pixel, then overwrites the declared size in place. The 8-byte signature and
// 4-byte chunk length put the IHDR type at 12, its width at 16, its height at 20 and its CRC at
// 29. The CRC must be recomputed last, over 4 type bytes and 13 data bytes.
QByteArray pngDeclaring(int side) {
  QByteArray png = encodePng(Bitmap32(1, 1, 0xFF808080u));
  const auto putBigEndian32 = [&png](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = char(uint8_t(v >> (24 - 8 * i)));
  };
  putBigEndian32(16, uint32_t(side));  // IHDR width
  putBigEndian32(20, uint32_t(side));  // IHDR height
  // The chunk's CRC covers its type and data (bytes 12 to 28).
  putBigEndian32(29, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17)));
  return png;
}

QStringList smallerSamplePhotos(const QDir& library, const QString& folder, int denominator) {
  QStringList written;
  const QDir photos(library.filePath("Photos"));
  for (const QString& name : photos.entryList({"*.jpg"}, QDir::Files, QDir::Name)) {
    const QByteArray data = readFile(photos.filePath(name));
    Bitmap32 smaller;
    decodeJpeg({reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())}, smaller,
               denominator);
    written << QDir(folder).filePath(name);
    SaveJpegFile(written.back(), smaller);
  }
  return written;
}

}  // namespace fotelle::test

#pragma once

#include "imaging/bitmap32.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>
#include <vector>

namespace fotelle::test {

// A bitmap from rows of pixel words, e.g. pictureOf({{0xFF000000, 0xFFFFFFFF}}).
Bitmap32 pictureOf(std::initializer_list<std::initializer_list<uint32_t>> rows);
// A bitmap whose pixels follow a fixed pseudo-random sequence (all 32 bits vary).
Bitmap32 noisePicture(int width, int height, uint32_t seed = 1, bool opaque = false);
// The pixels of a bitmap as one vector, row-major.
std::vector<uint32_t> pixelsOf(const Bitmap32& bitmap);

// A PNG of a few hundred bytes whose header declares `side` x `side` pixels;
// its data does not fill them, so only what reads headers gets anywhere.
QByteArray pngDeclaring(int side);

// The library's sample photos (`library`/Photos/*.jpg, by name), decoded at
// 1/`denominator` of their size (2, 4 or 8) and written as JPEG files into
// `folder`: the same scenes with fewer pixels, for tests where the photos'
// size does not matter. Empty when the library has none.
QStringList smallerSamplePhotos(const QDir& library, const QString& folder, int denominator);

// The path of a file under tests/data.
QString dataPath(const QString& relative);
QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

}  // namespace fotelle::test

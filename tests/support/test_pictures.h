#pragma once

#include "imaging/bitmap32.h"

#include <QByteArray>
#include <QString>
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

// The path of a file under tests/data.
QString dataPath(const QString& relative);
QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

}  // namespace fotelle::test

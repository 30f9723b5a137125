#include "support/photo_files.h"

#include "support/exif_jpeg.h"

#include <QFile>
#include <QProcess>

#include <lcms2.h>
#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace fotelle::test {

namespace {

QByteArray be32(uint32_t v) {
  const char b[4] = {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
  return QByteArray(b, 4);
}

}  // namespace

bool runTool(const QString& program, const QStringList& arguments, QString* output) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  const bool ended = process.waitForStarted() && process.waitForFinished(120000);
  if (output != nullptr) *output = QString::fromLocal8Bit(process.readAll());
  return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QByteArray jpegWithIcc(const QByteArray& jpeg, const QByteArray& icc) {
  constexpr int kChunk = 65519;  // a segment's 65533 bytes less the 14 of its header
  const int count = int((icc.size() + kChunk - 1) / kChunk);
  QByteArray segments;
  for (int i = 0; i < count; ++i) {
    const QByteArray part = icc.mid(qsizetype(i) * kChunk, kChunk);
    const int length = 2 + 14 + int(part.size());
    segments += QByteArray("\xFF\xE2", 2);
    segments += char(length >> 8);
    segments += char(length & 0xFF);
    segments += QByteArray("ICC_PROFILE\0", 12);
    segments += char(i + 1);
    segments += char(count);
    segments += part;
  }
  return jpeg.left(2) + segments + jpeg.mid(2);
}

QByteArray pngWithIcc(const QByteArray& png, const QByteArray& icc) {
  uLongf packedSize = compressBound(uLong(icc.size()));
  QByteArray packed(qsizetype(packedSize), '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
           reinterpret_cast<const Bytef*>(icc.constData()), uLong(icc.size()));
  packed.truncate(qsizetype(packedSize));
  const QByteArray body = QByteArray("iCCP") + QByteArray("test\0\0", 6) + packed;
  const uint32_t crc =
      uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
  const QByteArray chunk = be32(uint32_t(body.size() - 4)) + body + be32(crc);
  constexpr int kAfterHeader = 8 + 25;  // signature, IHDR chunk
  return png.left(kAfterHeader) + chunk + png.mid(kAfterHeader);
}

bool addTiffIccProfile(const QString& path, const QByteArray& icc) {
  TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r+");
  if (tif == nullptr) return false;
  const bool ok = TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData()) &&
                  TIFFRewriteDirectory(tif);
  TIFFClose(tif);
  return ok;
}

QByteArray displayP3Profile() {
  const cmsCIExyY white{0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaries{{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
  const cmsFloat64Number params[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, params);
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(curve);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  QByteArray bytes(qsizetype(size), '\0');
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

QByteArray adobeRgbProfile() {
  QFile file("/usr/share/color/icc/colord/AdobeRGB1998.icc");
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Bitmap32 referenceToSrgb(const Bitmap32& picture, const QByteArray& icc) {
  cmsHPROFILE in = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
  cmsHPROFILE out = cmsCreate_sRGBProfile();
  cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_RGB_DBL, out, TYPE_RGB_DBL,
                                       INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
  Bitmap32 result(picture.width(), picture.height());
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const uint32_t p = picture.pixel(x, y);
      const double rgb[3] = {redOf(p) / 255.0, greenOf(p) / 255.0, blueOf(p) / 255.0};
      double srgb[3];
      cmsDoTransform(t, rgb, srgb, 1);
      auto level = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
      result.setPixel(x, y, argb(alphaOf(p), level(srgb[0]), level(srgb[1]), level(srgb[2])));
    }
  }
  cmsDeleteTransform(t);
  cmsCloseProfile(in);
  cmsCloseProfile(out);
  return result;
}

int largestDifference(const Bitmap32& a, const Bitmap32& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 256;
  int worst = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
      for (int shift : {0, 8, 16, 24}) {
        worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
      }
    }
  }
  return worst;
}

QByteArray rawSamples(const Bitmap32& picture, int samples, int bits) {
  QByteArray out;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const uint32_t p = picture.pixel(x, y);
      const uint32_t all[4] = {redOf(p), greenOf(p), blueOf(p), alphaOf(p)};
      for (int s = 0; s < samples; ++s) {
        const uint32_t v = samples == 1 ? all[1] : all[s];
        if (bits == 16) {
          out += char((v * 257) & 0xFF);
          out += char((v * 257) >> 8);
        } else {
          out += char(v);
        }
      }
    }
  }
  return out;
}

QByteArray exifBlock(int orientation) {
  ExifSpec spec;
  spec.orientation = orientation;
  const QByteArray jpeg = jpegWithExif(Bitmap32(8, 8, 0xFF808080u), spec);
  const qsizetype at = jpeg.indexOf(QByteArray("Exif\0\0", 6));
  const int length = (uint8_t(jpeg[at - 2]) << 8) | uint8_t(jpeg[at - 1]);
  return jpeg.mid(at + 6, length - 2 - 6);
}

}  // namespace fotelle::test

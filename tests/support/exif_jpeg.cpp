#include "support/exif_jpeg.h"

#include "imaging/jpeg_codec.h"

#include <cstdint>
#include <vector>

namespace fotelle::test {

namespace {

// A minimal little-endian TIFF writer: each directory entry keeps values of
// up to four bytes inline and the rest in a data area after all directories.
class Tiff {
 public:
  struct Entry {
    uint16_t tag, type;
    uint32_t count;
    QByteArray value;  // raw bytes of the value, little-endian
  };

  static QByteArray le16(uint16_t v) {
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    return QByteArray(b, 2);
  }
  static QByteArray le32(uint32_t v) {
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                       char(v >> 24)};
    return QByteArray(b, 4);
  }

  // Lays out the directories in order (IFD0, then the EXIF IFD, then IFD1)
  // and returns the TIFF bytes; the EXIF pointer and the thumbnail offset are
  // filled in here.
  static QByteArray build(std::vector<std::vector<Entry>> ifds, int exifIfdIndex, int ifd1Index,
                          const QByteArray& thumbnail) {
    // Offsets of the directories first.
    std::vector<uint32_t> offsets;
    uint32_t pos = 8;
    for (auto& ifd : ifds) {
      offsets.push_back(pos);
      pos += 2 + 12 * uint32_t(ifd.size()) + 4;
    }
    uint32_t dataPos = pos;
    QByteArray data;
    QByteArray out = "II" + le16(42) + le32(8);
    for (size_t i = 0; i < ifds.size(); ++i) {
      auto& ifd = ifds[i];
      out += le16(uint16_t(ifd.size()));
      for (Entry& e : ifd) {
        if (e.tag == 0x8769) e.value = le32(offsets[size_t(exifIfdIndex)]);
        out += le16(e.tag) + le16(e.type) + le32(e.count);
        if (e.tag == 0x0201) {  // the thumbnail's offset; its bytes go to the data area
          out += le32(dataPos + uint32_t(data.size()));
          data += thumbnail;
          if (data.size() % 2) data += '\0';
          continue;
        }
        if (e.value.size() <= 4) {
          out += e.value + QByteArray(4 - e.value.size(), '\0');
        } else {
          out += le32(dataPos + uint32_t(data.size()));
          data += e.value;
          if (data.size() % 2) data += '\0';
        }
      }
      // IFD0 links to IFD1; the others end the chain.
      const bool linkToIfd1 = i == 0 && ifd1Index >= 0;
      out += le32(linkToIfd1 ? offsets[size_t(ifd1Index)] : 0);
    }
    return out + data;
  }
};

QByteArray xp(const QString& text) {
  QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  return bytes + QByteArray(2, '\0');
}

}  // namespace

QByteArray jpegWithExif(const Bitmap32& picture, const ExifSpec& exif, int quality) {
  using E = Tiff::Entry;
  std::vector<E> ifd0, exifIfd, ifd1;
  if (exif.orientation) ifd0.push_back({0x0112, 3, 1, Tiff::le16(uint16_t(exif.orientation))});
  if (exif.xResolution) {
    ifd0.push_back({0x011A, 5, 1, Tiff::le32(uint32_t(exif.xResolution)) + Tiff::le32(1)});
    ifd0.push_back({0x0128, 3, 1, Tiff::le16(2)});
  }
  if (!exif.xpTitle.isEmpty())
    ifd0.push_back({0x9C9B, 1, uint32_t(exif.xpTitle.size() * 2 + 2), xp(exif.xpTitle)});
  if (!exif.xpComment.isEmpty())
    ifd0.push_back({0x9C9C, 1, uint32_t(exif.xpComment.size() * 2 + 2), xp(exif.xpComment)});
  if (!exif.xpAuthor.isEmpty())
    ifd0.push_back({0x9C9D, 1, uint32_t(exif.xpAuthor.size() * 2 + 2), xp(exif.xpAuthor)});
  if (!exif.dateTimeOriginal.isEmpty()) {
    const QByteArray date = exif.dateTimeOriginal.toLatin1() + '\0';
    exifIfd.push_back({0x9003, 2, uint32_t(date.size()), date});
  }
  std::vector<std::vector<E>> ifds;
  int exifIndex = -1, ifd1Index = -1;
  if (!exifIfd.empty()) ifd0.push_back({0x8769, 4, 1, {}});
  ifds.push_back(ifd0);
  if (!exifIfd.empty()) {
    exifIndex = int(ifds.size());
    ifds.push_back(exifIfd);
  }
  if (!exif.thumbnail.isEmpty()) {
    ifd1.push_back({0x0103, 3, 1, Tiff::le16(6)});
    ifd1.push_back({0x0201, 4, 1, {}});
    ifd1.push_back({0x0202, 4, 1, Tiff::le32(uint32_t(exif.thumbnail.size()))});
    ifd1Index = int(ifds.size());
    ifds.push_back(ifd1);
  }
  const QByteArray payload =
      QByteArray("Exif\0\0", 6) + Tiff::build(ifds, exifIndex, ifd1Index, exif.thumbnail);
  const QByteArray jpeg = encodeJpeg(picture, quality);
  const int length = int(payload.size()) + 2;
  QByteArray app1 = QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
  return jpeg.left(2) + app1 + jpeg.mid(2);
}

Bitmap32 markedPicture(int width, int height, uint32_t base, uint32_t corner) {
  Bitmap32 picture(width, height, base);
  for (int y = 0; y < height / 2; ++y) {
    for (int x = 0; x < width / 2; ++x) picture.setPixel(x, y, corner);
  }
  return picture;
}

}  // namespace fotelle::test

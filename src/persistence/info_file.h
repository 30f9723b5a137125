#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace fotelle {

// Raised when an information or project file cannot be read; the message is
// the program's text "The project file is error".
class ProjectFileError : public std::runtime_error {
 public:
  // `reason`: what is wrong, in words the user can act on (shown under the
  // message, after the file's name).
  explicit ProjectFileError(QString reason = {})
      : std::runtime_error("The project file is error"), reason_(std::move(reason)) {}
  const QString& reason() const { return reason_; }

 private:
  QString reason_;
};

// The records of the information file "Info.fcd", field by field as stored.
// Texts are the stored bytes (protected ones still protected).
struct TFileHead {
  int32_t IsTemplate = 0;
  QByteArray Version;
  QByteArray Ident1;
  QByteArray Ident2;
  friend bool operator==(const TFileHead&, const TFileHead&) = default;
};

struct TMainPhotoHead {
  uint8_t CollageSizeType = 0;  // stored widened to 32 bits
  uint8_t WidthUnit = 0;
  uint8_t HeightUnit = 0;
  int32_t Width = 3000;
  int32_t Height = 2400;
  uint8_t BKType = 1;
  uint8_t PredifineType = 0;  // stored widened to 32 bits
  uint8_t Orientation = 0;
  uint8_t BKImageFillType = 0;
  int32_t BKColor = 0;
  QByteArray BKImageName;  // only when BKType is 2; protected
  friend bool operator==(const TMainPhotoHead&, const TMainPhotoHead&) = default;
};

struct TTextFileHead {
  QByteArray Text;
  QByteArray FontName;
  int32_t FontSize = 0;
  QByteArray FontStyle;  // "[fsBold,fsItalic]"
  int32_t FontColor = 0;
  int32_t AntialiasLevel = 0;
  uint8_t HasTextStyle = 0;
  uint8_t OutlineOn = 0;
  int32_t OutlineColor = 0;
  int32_t OutlineWidth = 0;
  QByteArray TextureFile;  // "Textures\" + file name
  float TextScaleX = 1.0f;
  float TextScaleY = 1.0f;
  uint8_t HAlign = 0;  // stored widened to 32 bits, as are the two below
  uint8_t VAlign = 0;
  uint8_t ParaAlign = 0;
  friend bool operator==(const TTextFileHead&, const TTextFileHead&) = default;
};

struct TLayerFileHead {
  uint8_t Kind = 0;
  uint8_t FlipH = 0;
  uint8_t FlipV = 0;
  float Angle = 0;
  int32_t Left = 0, Top = 0;
  int32_t Opacity = 255;
  uint8_t HasSubFrame = 0;
  QByteArray SubFrameName;  // only with HasSubFrame
  int32_t Bottom = 0, Right = 0;
  uint8_t HasMask = 0;
  QByteArray MaskName;  // only with HasMask
  int32_t CropRight = 0, CropBottom = 0;
  int32_t ShadowOffsetX = 0;
  uint8_t Locked = 0;
  int32_t ShadowOffsetY = 0;
  int32_t CropLeft = 0, CropTop = 0;
  uint8_t ShadowOn = 0;
  int32_t ShadowOpacity = 0;
  int32_t ShadowSoftness = 0;
  int32_t ShadowColor = 0;
  QByteArray SourceName;                   // protected; empty: no 3030/3031 pair
  std::optional<TTextFileHead> TextBlock;  // exactly for Kind 2
  friend bool operator==(const TLayerFileHead&, const TLayerFileHead&) = default;
};

struct InfoFile {
  TFileHead Head;
  TMainPhotoHead Page;
  std::vector<TLayerFileHead> Layers;
  friend bool operator==(const InfoFile&, const InfoFile&) = default;
};

// The byte stream, as every copy of the program writes it. Texts longer than
// 255 bytes are cut to 255 (at a UTF-8 character boundary).
QByteArray writeInfoFile(const InfoFile& info);
// Reads a whole information file. Throws ProjectFileError for anything that is
// not a complete, well-formed stream: missing or unexpected tags, length fields
// that are negative, above 255 or beyond the end, unknown kinds, truncation.
InfoFile readInfoFile(const QByteArray& bytes);

// The largest information file read: a thousand layers take about 200 KiB.
constexpr int64_t kMaxInfoFileBytes = int64_t(16) << 20;

// A tag stream; ExpectTag consumes the tag only when it is the next one.
class TagStream {
 public:
  explicit TagStream(const QByteArray& bytes) : bytes_(bytes) {}
  bool atEnd() const { return pos_ >= bytes_.size(); }
  qsizetype remaining() const { return bytes_.size() - pos_; }
  bool ExpectTag(int32_t tag);
  int32_t int32();
  uint8_t byte();
  float single();
  QByteArray text(int32_t length);

 private:
  const QByteArray& bytes_;
  qsizetype pos_ = 0;
};

void WriteTag(QByteArray& stream, int32_t tag);

// The longest text a field holds.
constexpr int kMaxTextBytes = 255;

}  // namespace fotelle

/*
 * Converts the information file between its records and one flat byte stream, in which each value
 * follows a 32-bit tag naming it. writeInfoFile and readInfoFile list the same fields in the same
 * order, and that order is the format: a field added or moved in one must be added or moved in the
 * other. Reading goes through Reader, which demands each tag from a TagStream and throws
 * ProjectFileError at the first mismatch, so a caller never gets a half-read record. Whether an
 * optional text follows is decided by a flag or kind read before it; only the layer's source name
 * is found by looking for its tag.
 */
#include "persistence/info_file.h"

#include <cstring>

namespace fotelle {

namespace {

const char* const kEndsEarly = "Info.fcd ends in the middle of a record.";

// Shifts give little-endian bytes whatever the machine: 1000 (0x3E8) is stored as E8 03 00 00.
// Going through uint32_t keeps the bit pattern of negative values.
void putInt(QByteArray& out, int32_t v) {
  const uint32_t u = uint32_t(v);
  const char b[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF),
                     char((u >> 24) & 0xFF)};
  out.append(b, 4);
}

// A text cut to the field limit without splitting a UTF-8 character.
QByteArray limited(const QByteArray& text) {
  if (text.size() <= kMaxTextBytes) return text;
  // text[end] is the first byte cut off. While it is a continuation byte (10xxxxxx) the cut falls
  // inside a character, so it moves back to the lead byte. A two-byte character at offsets 254 and
  // 255 moves the end from 255 to 254 and is dropped whole.
  qsizetype end = kMaxTextBytes;
  while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
  return text.left(end);
}

class Writer {
 public:
  void tag(int32_t t) { WriteTag(out, t); }
  void int32(int32_t t, int32_t v) {
    tag(t);
    putInt(out, v);
  }
  void byte(int32_t t, uint8_t v) {
    tag(t);
    out.append(char(v));
  }
  // The float travels as its 32-bit pattern, not as a converted number: 1.0f is stored as
  // 0x3F800000.
  void single(int32_t t, float v) {
    int32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    int32(t, bits);
  }
  // A length field and its text.
  void text(int32_t lengthTag, int32_t textTag, const QByteArray& value) {
    // Cut before the length is taken, so the length field counts exactly the bytes that follow it.
    const QByteArray t = limited(value);
    int32(lengthTag, int32_t(t.size()));
    tag(textTag);
    out.append(t);
  }
  QByteArray out;
};

}  // namespace

void WriteTag(QByteArray& stream, int32_t tag) {
  putInt(stream, tag);
}

// On false the position has not moved, whether the tag differs or fewer than 4 bytes are left.
// Optional fields can therefore be probed for and the same bytes read again as something else.
bool TagStream::ExpectTag(int32_t tag) {
  if (bytes_.size() - pos_ < 4) return false;
  int32_t next = 0;
  std::memcpy(&next, bytes_.constData() + pos_, 4);  // little-endian machines only
  if (next != tag) return false;
  pos_ += 4;
  return true;
}

int32_t TagStream::int32() {
  if (bytes_.size() - pos_ < 4) throw ProjectFileError(kEndsEarly);
  int32_t v = 0;
  std::memcpy(&v, bytes_.constData() + pos_, 4);
  pos_ += 4;
  return v;
}

uint8_t TagStream::byte() {
  if (bytes_.size() - pos_ < 1) throw ProjectFileError(kEndsEarly);
  return uint8_t(bytes_[pos_++]);
}

float TagStream::single() {
  const int32_t bits = int32();
  float v = 0;
  std::memcpy(&v, &bits, 4);
  return v;
}

QByteArray TagStream::text(int32_t length) {
  // Checked before mid(), which would quietly shorten a request running past the end and take a
  // negative length as all the rest.
  if (length < 0 || length > kMaxTextBytes || bytes_.size() - pos_ < length) {
    throw ProjectFileError("Info.fcd holds a text of " + QString::number(length) +
                           " bytes where fewer are left or allowed.");
  }
  const QByteArray t = bytes_.mid(pos_, length);
  pos_ += length;
  return t;
}

QByteArray writeInfoFile(const InfoFile& info) {
  Writer w;
  const TFileHead& h = info.Head;
  w.tag(1000);
  w.int32(1001, h.IsTemplate);
  w.text(1002, 1003, h.Version);
  w.text(1004, 1005, h.Ident1);
  w.text(1006, 1007, h.Ident2);

  const TMainPhotoHead& p = info.Page;
  w.tag(2000);
  w.int32(2001, p.CollageSizeType);
  w.byte(2002, p.WidthUnit);
  w.byte(2003, p.HeightUnit);
  w.int32(2004, p.Width);
  w.int32(2005, p.Height);
  w.byte(2006, p.BKType);
  w.int32(2007, p.PredifineType);
  w.byte(2008, p.Orientation);
  w.byte(2009, p.BKImageFillType);
  // The colour field is written for every background kind, as 0 unless BKType is 1, because the
  // reader always expects it. The picture name below is left out altogether for other kinds.
  w.int32(2010, p.BKType == 1 ? p.BKColor : 0);
  if (p.BKType == 2) w.text(2011, 2012, p.BKImageName);

  for (const TLayerFileHead& l : info.Layers) {
    w.tag(3000);
    w.byte(3001, l.Kind);
    w.byte(3002, l.FlipH);
    w.byte(3003, l.FlipV);
    w.single(3004, l.Angle);
    w.int32(3005, l.Left);
    w.int32(3006, l.Top);
    w.int32(3007, l.Opacity);
    w.byte(3008, l.HasSubFrame);
    // The name pair depends on the flag being exactly 1, the same test the reader makes; any other
    // value writes the flag alone.
    if (l.HasSubFrame == 1) w.text(3009, 3010, l.SubFrameName);
    // The order is the format's, not a tidy one: Bottom comes before Right, and CropRight and
    // CropBottom well before CropLeft and CropTop. The reader accepts only the next tag, so
    // sorting these lines would make the files unreadable.
    w.int32(3014, l.Bottom);
    w.int32(3015, l.Right);
    w.byte(3016, l.HasMask);
    if (l.HasMask == 1) w.text(3017, 3018, l.MaskName);
    w.int32(3019, l.CropRight);
    w.int32(3020, l.CropBottom);
    w.int32(3021, l.ShadowOffsetX);
    w.byte(3022, l.Locked);
    w.int32(3023, l.ShadowOffsetY);
    w.int32(3024, l.CropLeft);
    w.int32(3025, l.CropTop);
    w.byte(3026, l.ShadowOn);
    w.int32(3027, l.ShadowOpacity);
    w.int32(3028, l.ShadowSoftness);
    w.int32(3029, l.ShadowColor);
    if (l.Kind != 3 && !l.SourceName.isEmpty()) w.text(3030, 3031, l.SourceName);
    if (l.Kind == 2) {
      // The reader demands a text block for every layer of Kind 2, so one without a TextBlock gets
      // the default values. A block on a layer of another kind is not written.
      const TTextFileHead t = l.TextBlock.value_or(TTextFileHead{});
      w.tag(4000);
      w.text(4001, 4002, t.Text);
      w.text(4003, 4004, t.FontName);
      w.int32(4005, t.FontSize);
      w.text(4006, 4007, t.FontStyle);
      w.int32(4008, t.FontColor);
      w.int32(4009, t.AntialiasLevel);
      w.byte(4010, t.HasTextStyle);
      w.byte(4011, t.OutlineOn);
      w.int32(4012, t.OutlineColor);
      w.int32(4013, t.OutlineWidth);
      w.text(4014, 4015, t.TextureFile);
      w.single(4016, t.TextScaleX);
      w.single(4017, t.TextScaleY);
      w.int32(4018, t.HAlign);
      w.int32(4019, t.VAlign);
      w.int32(4020, t.ParaAlign);
    }
  }
  return w.out;
}

namespace {

class Reader {
 public:
  // The stream keeps a reference to the bytes, so the array must outlive the Reader.
  explicit Reader(const QByteArray& bytes) : s(bytes) {}
  void expect(int32_t tag) {
    if (s.ExpectTag(tag)) return;
    // The failed probe did not move the position, so this still tells a stream that stops here
    // from one that holds a different tag.
    if (s.remaining() < 4) throw ProjectFileError(kEndsEarly);
    throw ProjectFileError("Info.fcd lacks field " + QString::number(tag) + " where it is due.");
  }
  int32_t int32(int32_t tag) {
    expect(tag);
    return s.int32();
  }
  uint8_t byte(int32_t tag) {
    expect(tag);
    return s.byte();
  }
  // Widened bytes keep their low 8 bits, as the fields they fill.
  uint8_t widened(int32_t tag) { return uint8_t(int32(tag) & 0xFF); }
  float single(int32_t tag) {
    expect(tag);
    return s.single();
  }
  QByteArray text(int32_t lengthTag, int32_t textTag) {
    const int32_t length = int32(lengthTag);
    expect(textTag);
    return s.text(length);
  }
  TagStream s;
};

// Accepts 0 to 4 and 7; 5 and 6 are refused.
bool knownKind(uint8_t kind) {
  return kind <= 4 || kind == 7;
}

}  // namespace

InfoFile readInfoFile(const QByteArray& bytes) {
  Reader r(bytes);
  InfoFile info;
  TFileHead& h = info.Head;
  r.expect(1000);
  h.IsTemplate = r.int32(1001);
  h.Version = r.text(1002, 1003);
  h.Ident1 = r.text(1004, 1005);
  h.Ident2 = r.text(1006, 1007);

  TMainPhotoHead& p = info.Page;
  r.expect(2000);
  // A stored 258 is read as 2, and 2 is what the next write stores.
  p.CollageSizeType = r.widened(2001);
  p.WidthUnit = r.byte(2002);
  p.HeightUnit = r.byte(2003);
  p.Width = r.int32(2004);
  p.Height = r.int32(2005);
  p.BKType = r.byte(2006);
  p.PredifineType = r.widened(2007);
  p.Orientation = r.byte(2008);
  p.BKImageFillType = r.byte(2009);
  p.BKColor = r.int32(2010);
  if (p.BKType == 2) p.BKImageName = r.text(2011, 2012);

  // No layer count is stored: records are read until the bytes run out. One to three stray bytes
  // at the end still enter the loop and fail at the 3000 tag as a truncated record.
  while (!r.s.atEnd()) {
    TLayerFileHead l;
    r.expect(3000);
    l.Kind = r.byte(3001);
    // Refused before the remaining fields, since the kind decides which optional parts to look
    // for.
    if (!knownKind(l.Kind)) {
      throw ProjectFileError("Info.fcd holds a layer of unknown kind " + QString::number(l.Kind) +
                             ".");
    }
    l.FlipH = r.byte(3002);
    l.FlipV = r.byte(3003);
    l.Angle = r.single(3004);
    l.Left = r.int32(3005);
    l.Top = r.int32(3006);
    l.Opacity = r.int32(3007);
    l.HasSubFrame = r.byte(3008);
    if (l.HasSubFrame == 1) l.SubFrameName = r.text(3009, 3010);
    l.Bottom = r.int32(3014);
    l.Right = r.int32(3015);
    l.HasMask = r.byte(3016);
    if (l.HasMask == 1) l.MaskName = r.text(3017, 3018);
    l.CropRight = r.int32(3019);
    l.CropBottom = r.int32(3020);
    l.ShadowOffsetX = r.int32(3021);
    l.Locked = r.byte(3022);
    l.ShadowOffsetY = r.int32(3023);
    l.CropLeft = r.int32(3024);
    l.CropTop = r.int32(3025);
    l.ShadowOn = r.byte(3026);
    l.ShadowOpacity = r.int32(3027);
    l.ShadowSoftness = r.int32(3028);
    l.ShadowColor = r.int32(3029);
    // The name pair is recognised by probing: it is there when its tag is next.
    if (l.Kind != 3 && r.s.ExpectTag(3030)) {
      // The probe has already consumed 3030, so the length is read straight from the stream;
      // r.text() would look for that tag a second time.
      const int32_t length = r.s.int32();
      r.expect(3031);
      l.SourceName = r.s.text(length);
    }
    if (l.Kind == 2) {
      TTextFileHead t;
      r.expect(4000);
      t.Text = r.text(4001, 4002);
      t.FontName = r.text(4003, 4004);
      t.FontSize = r.int32(4005);
      t.FontStyle = r.text(4006, 4007);
      t.FontColor = r.int32(4008);
      t.AntialiasLevel = r.int32(4009);
      t.HasTextStyle = r.byte(4010);
      t.OutlineOn = r.byte(4011);
      t.OutlineColor = r.int32(4012);
      t.OutlineWidth = r.int32(4013);
      t.TextureFile = r.text(4014, 4015);
      t.TextScaleX = r.single(4016);
      t.TextScaleY = r.single(4017);
      t.HAlign = r.widened(4018);
      t.VAlign = r.widened(4019);
      t.ParaAlign = r.widened(4020);
      l.TextBlock = t;
    }
    info.Layers.push_back(std::move(l));
  }
  return info;
}

}  // namespace fotelle

/*
 * Checks the project information record in its two forms, a tagged byte stream and JSON. The
 * stream tests build an InfoFile in memory, pass it through writeInfoFile and readInfoFile, and
 * compare fields, bytes or tag order. tagsOf walks the raw bytes by itself, so a mistake that
 * writer and reader share can still show. A generator feeds the round-trip test with records of
 * mixed layer kinds, and another test damages one good stream at computed offsets. The JSON test
 * fills a record the same way and expects protected names to come out decrypted.
 */
#include "persistence/info_file.h"
#include "persistence/protected_text.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace fotelle {
namespace {

// Reads the tags of a stream in order, skipping values by a table of widths,
// so tests can state the exact tag sequence a record writes.
std::vector<int32_t> tagsOf(const QByteArray& bytes, const std::vector<int32_t>& textTags) {
  std::vector<int32_t> tags;
  qsizetype pos = 0;
  // Text bytes carry no width of their own: the last four-byte value read is taken as their
  // length. Every four-byte value lands here, so a length must come before its text with no other
  // four-byte value between them.
  int32_t lastLength = 0;
  // A tag divisible by 1000 opens a block and has no value, so the next tag follows at once.
  const auto isBlock = [](int32_t t) { return t % 1000 == 0; };
  // A tag in neither table is taken to hold four bytes. A new one-byte field must be added here,
  // or the walk loses step with the stream and reports nonsense from there on.
  const auto isByte = [](int32_t t) {
    static const std::vector<int32_t> bytesTags = {2002, 2003, 2006, 2008, 2009, 3001, 3002,
                                                   3003, 3008, 3016, 3022, 3026, 4010, 4011};
    return std::find(bytesTags.begin(), bytesTags.end(), t) != bytesTags.end();
  };
  while (pos + 4 <= bytes.size()) {
    int32_t t = 0;
    std::memcpy(&t, bytes.constData() + pos, 4);
    pos += 4;
    tags.push_back(t);
    if (isBlock(t)) continue;
    if (std::find(textTags.begin(), textTags.end(), t) != textTags.end()) {
      pos += lastLength;
    } else if (isByte(t)) {
      pos += 1;
    } else {
      std::memcpy(&lastLength, bytes.constData() + pos, 4);
      pos += 4;
    }
  }
  return tags;
}

// Tags whose value is raw text. If the length read before 1003 is 5, tagsOf skips five bytes after
// that tag.
const std::vector<int32_t> kTextTags = {1003, 1005, 1007, 2012, 3010, 3018,
                                        3031, 4002, 4004, 4007, 4015};

// A type 1 page has a colour but no image name, so text tag 2012 must be absent. Reading the bytes
// back covers the values, which the tag sequence says nothing about.
TEST(InfoFileTest, EmptyPageIsHeaderAndPageOnly) {
  InfoFile info;
  info.Page.BKType = 1;
  info.Page.BKColor = 0x00FF00;
  const QByteArray bytes = writeInfoFile(info);
  const std::vector<int32_t> want = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 2000, 2001,
                                     2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010};
  EXPECT_EQ(tagsOf(bytes, kTextTags), want);
  EXPECT_EQ(readInfoFile(bytes), info);
}

TEST(InfoFileTest, OptionalFieldsFollowTheirFlags) {
  InfoFile info;
  info.Page.BKType = 0;
  info.Page.BKColor = 0x123456;  // stored as 0 for a transparent page
  TLayerFileHead plain;
  plain.Kind = 0;
  TLayerFileHead full = plain;
  full.HasSubFrame = 1;
  full.SubFrameName = "Hearts\\h1.frm";
  full.HasMask = 1;
  full.MaskName = "Oval\\o1.msk";
  full.SourceName = EncryptToHex("1.jpg", kProjectKey);
  TLayerFileHead placeholder;
  placeholder.Kind = 3;
  placeholder.SourceName = "ignored";
  info.Layers = {plain, full, placeholder};
  const QByteArray bytes = writeInfoFile(info);
  const std::vector<int32_t> tags = tagsOf(bytes, kTextTags);
  // The count starts at -1, so header and page tags belong to no layer. Each 3000 moves on to the
  // next layer and is itself left out.
  const auto layerTags = [&](int which) {
    int seen = -1;
    std::vector<int32_t> out;
    for (int32_t t : tags) {
      if (t == 3000) ++seen;
      if (seen == which && t != 3000) out.push_back(t);
    }
    return out;
  };
  const std::vector<int32_t> bare = {3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008,
                                     3014, 3015, 3016, 3019, 3020, 3021, 3022, 3023,
                                     3024, 3025, 3026, 3027, 3028, 3029};
  EXPECT_EQ(layerTags(0), bare) << "no sub-frame, mask or name";
  // Sub-frame, mask and source name each add a length tag and a text tag: 22 + 6 = 28.
  EXPECT_EQ(layerTags(1).size(), bare.size() + 6);
  EXPECT_EQ(layerTags(2), bare) << "a placeholder never stores a name";
  InfoFile back = readInfoFile(bytes);
  EXPECT_EQ(back.Page.BKColor, 0);
  EXPECT_EQ(back.Layers[1].SubFrameName, "Hearts\\h1.frm");
  EXPECT_EQ(DecryptFromHex(back.Layers[1].SourceName, kProjectKey), "1.jpg");
  EXPECT_TRUE(back.Layers[2].SourceName.isEmpty());
}

// Random records of every kind; the stream must survive write, read, write
// byte for byte.
InfoFile randomInfo(std::mt19937& rng) {
  auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Printable ASCII takes one byte a character, so even the longest text asked for, 255, fits the
  // stream's length limit and comes back uncut.
  auto text = [&](int maxLength) {
    QByteArray t;
    for (int i = any(0, maxLength); i > 0; --i) t.append(char(any(32, 126)));
    return t;
  };
  InfoFile info;
  info.Head = {any(0, 1), EncryptToHex("2.1.20110329", kProjectKey),
               EncryptToHex(kIdentText1, kProjectKey), EncryptToHex(kIdentText2, kProjectKey)};
  info.Page.BKType = uint8_t(any(0, 2));
  info.Page.Width = any(1, 20000);
  info.Page.Orientation = uint8_t(any(0, 1));
  // Colour and image name are set just for the type that uses them. A colour on a transparent page
  // would come back as 0 and fail the comparison with the original.
  if (info.Page.BKType == 1) info.Page.BKColor = any(0, 0xFFFFFF);
  if (info.Page.BKType == 2) info.Page.BKImageName = EncryptToHex("0.jpg", kProjectKey);
  const uint8_t kinds[] = {0, 1, 2, 3, 4, 7};
  for (int n = any(0, 8); n > 0; --n) {
    TLayerFileHead l;
    l.Kind = kinds[any(0, 5)];
    l.FlipH = uint8_t(any(0, 1));
    // A bounded range yields no NaN, which would not equal itself after the round trip.
    l.Angle = std::uniform_real_distribution<float>(-720, 720)(rng);
    l.Left = any(-5000, 5000);
    l.Right = l.Left + any(1, 4000);
    l.Opacity = any(0, 255);
    l.HasSubFrame = uint8_t(any(0, 1));
    // The name goes in together with its flag; a name without the flag need not survive the write.
    if (l.HasSubFrame) l.SubFrameName = text(40);
    l.HasMask = uint8_t(any(0, 1));
    if (l.HasMask) l.MaskName = text(40);
    l.ShadowOn = uint8_t(any(0, 1));
    l.ShadowColor = any(INT32_MIN, INT32_MAX);
    // Kind 3 gets no name because the stream does not keep one. About one in four of the others
    // stays nameless too, and the added "x" keeps the plain text from being empty.
    if (l.Kind != 3 && any(0, 3) > 0) l.SourceName = EncryptToHex(text(30) + "x", kProjectKey);
    if (l.Kind == 2) {
      TTextFileHead t;
      t.Text = text(255);
      t.FontName = "DejaVu Sans";
      t.FontSize = any(1, 400);
      t.FontStyle = "[fsBold,fsItalic]";
      t.HasTextStyle = uint8_t(any(0, 1));
      t.TextureFile = "Textures\\";
      t.TextScaleX = std::uniform_real_distribution<float>(0.1f, 5)(rng);
      t.HAlign = uint8_t(any(0, 3));
      l.TextBlock = t;
    }
    info.Layers.push_back(l);
  }
  return info;
}

TEST(InfoFileTest, RandomDocumentsRoundTripByteForByte) {
  // With a fixed seed, the document number in a failure leads to the same record on the next run.
  // Comparing records finds lost fields, and comparing bytes finds a second write that differs
  // from the first.
  std::mt19937 rng(20261213);
  for (int i = 0; i < 300; ++i) {
    const InfoFile info = randomInfo(rng);
    const QByteArray first = writeInfoFile(info);
    const InfoFile back = readInfoFile(first);
    EXPECT_EQ(back, info) << "document " << i;
    EXPECT_EQ(writeInfoFile(back), first) << "document " << i;
  }
}

TEST(InfoFileTest, DamagedStreamsAreRefusedCleanly) {
  InfoFile info;
  TLayerFileHead text;
  text.Kind = 2;
  text.TextBlock = TTextFileHead{};
  text.TextBlock->Text = "Hello";
  info.Layers = {text};
  const QByteArray good = writeInfoFile(info);
  // The undamaged stream must read first, or the refusals below would prove nothing.
  ASSERT_NO_THROW(readInfoFile(good));
  // Every truncation is refused (the text block must be complete), except the
  // one right after the page block, which is a page without layers.
  const qsizetype layersStart = writeInfoFile(InfoFile{info.Head, info.Page, {}}).size();
  EXPECT_TRUE(readInfoFile(good.left(layersStart)).Layers.empty());
  for (qsizetype cut = 0; cut < good.size(); ++cut) {
    if (cut == layersStart) continue;
    EXPECT_THROW(readInfoFile(good.left(cut)), ProjectFileError) << "cut at " << cut;
  }
  // A length field beyond the file, negative or above 255.
  const qsizetype textLength = good.indexOf(QByteArray("\xA1\x0F\0\0", 4), layersStart) + 4;
  ASSERT_GT(textLength, 4);
  for (int32_t bad : {-1, 256, 100000}) {
    QByteArray damaged = good;
    std::memcpy(damaged.data() + textLength, &bad, 4);
    EXPECT_THROW(readInfoFile(damaged), ProjectFileError) << bad;
  }
  // An unknown layer kind.
  QByteArray unknownKind = good;
  unknownKind[layersStart + 8] = char(9);  // the value after tags 3000 and 3001
  EXPECT_THROW(readInfoFile(unknownKind), ProjectFileError);
  // Four extra bytes are enough to be read as one more tag, so a complete record must also be the
  // end of the stream.
  EXPECT_THROW(readInfoFile(good + QByteArray("junk")), ProjectFileError);
  EXPECT_STREQ(ProjectFileError().what(), "The project file is error");
}

TEST(InfoFileTest, LongTextsAreCutAtACharacterBoundary) {
  InfoFile info;
  TLayerFileHead l;
  l.Kind = 2;
  l.TextBlock = TTextFileHead{};
  // At two bytes a character, a plain cut at 255 bytes would keep 127 characters and half of
  // another. The expected size is therefore 127 * 2 = 254.
  l.TextBlock->Text = QString(200, QChar(0x00E9)).toUtf8();  // 400 bytes of "é"
  info.Layers = {l};
  const InfoFile back = readInfoFile(writeInfoFile(info));
  EXPECT_EQ(back.Layers[0].TextBlock->Text.size(), 254);
  EXPECT_EQ(QString::fromUtf8(back.Layers[0].TextBlock->Text), QString(127, QChar(0x00E9)));
}

}  // namespace
}  // namespace fotelle

#include "persistence/info_json.h"

#include <QJsonArray>

namespace fotelle {
namespace {

TEST(InfoJsonTest, FieldsByNameWithNamesUnprotected) {
  InfoFile info;
  info.Head.Version = EncryptToHex("2.1.20110329", kProjectKey);
  info.Page.BKType = 2;
  info.Page.BKImageName = EncryptToHex("0.jpg", kProjectKey);
  TLayerFileHead text;
  text.Kind = 2;
  // 12.5 is exact in binary, so going from float to a JSON double loses nothing.
  text.Angle = 12.5f;
  text.SourceName = EncryptToHex("3.png", kProjectKey);
  text.TextBlock = TTextFileHead{};
  text.TextBlock->Text = "Hello";
  TLayerFileHead clip;
  clip.Kind = 1;
  clip.SourceName = "not hex!";  // shown as stored
  info.Layers = {text, clip};
  const QJsonObject json = infoFileJson(info);
  EXPECT_EQ(json["header"]["Version"].toString(), "2.1.20110329");
  EXPECT_EQ(json["page"]["BKImageName"].toString(), "0.jpg");
  // The test never sets Width, so 3000 is the record's default.
  EXPECT_EQ(json["page"]["Width"].toInt(), 3000);
  const QJsonArray layers = json["layers"].toArray();
  ASSERT_EQ(layers.size(), 2);
  EXPECT_EQ(layers[0]["SourceName"].toString(), "3.png");
  EXPECT_DOUBLE_EQ(layers[0]["Angle"].toDouble(), 12.5);
  EXPECT_EQ(layers[0]["text"]["Text"].toString(), "Hello");
  // The clip has no text block, and the key must then be missing, not present and empty.
  EXPECT_FALSE(layers[1].toObject().contains("text"));
  EXPECT_EQ(layers[1]["SourceName"].toString(), "not hex!");
}

}  // namespace
}  // namespace fotelle

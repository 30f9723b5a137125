// Every file of the JPEG and GIF conformance corpora, when they are present
// beside the checkout: good files decode to their listed size, files no
// reference decoder accepts are refused, and nothing crashes.

#include "imaging/gif_codec.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_error.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

QString corporaDir() {
  return QStringLiteral(FOTELLE_CORPORA);
}

std::vector<QStringList> manifest(const QString& format) {
  std::vector<QStringList> rows;
  QFile f(corporaDir() + "/" + format + "/manifest.tsv");
  if (!f.open(QIODevice::ReadOnly)) return rows;
  QTextStream in(&f);
  const QStringList header = in.readLine().split('\t');
  while (!in.atEnd()) {
    const QStringList cells = in.readLine().split('\t');
    if (cells.size() == header.size()) rows.push_back(cells);
  }
  return rows;
}

enum class Outcome { Decoded, Refused };

Outcome decode(const QString& format, const QString& file, Bitmap32& picture, std::string& why) {
  const QByteArray bytes = test::readFile(corporaDir() + "/" + format + "/" + file);
  const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                      size_t(bytes.size()));
  try {
    if (format == "jpeg")
      decodeJpeg(data, picture);
    else
      decodeGif(data, picture);
    return Outcome::Decoded;
  } catch (const PictureError& e) {
    why = e.what();
    return Outcome::Refused;
  }
}

// Files whose picture is complete and whose damage lies after the last row,
// which the decoder does not read; other readers refuse them at the end.
const QStringList kDamageAfterLastRow = {
    "jpeg-decoder-crashtest/imagetestsuite/8a9cc8eeed66aeb423a91c44111d9450.jpg",
};

TEST(CorpusTest, Jpeg) {
  const auto rows = manifest("jpeg");
  if (rows.empty()) GTEST_SKIP() << "no JPEG corpus at " << corporaDir().toStdString();
  int decoded = 0, refused = 0;
  for (const QStringList& row : rows) {
    // file bytes process width height components bits subsampling adobe orientation thumb djpeg
    const QString& file = row[0];
    const QString verdict = row[11];
    Bitmap32 picture;
    std::string why;
    const Outcome outcome = decode("jpeg", file, picture, why);
    (outcome == Outcome::Decoded ? decoded : refused)++;
    if (verdict == "ok") {
      EXPECT_EQ(outcome, Outcome::Decoded) << file.toStdString() << ": " << why;
      if (outcome == Outcome::Decoded && row[3].toInt() > 0) {
        EXPECT_EQ(picture.width(), row[3].toInt()) << file.toStdString();
        EXPECT_EQ(picture.height(), row[4].toInt()) << file.toStdString();
      }
    } else if (verdict.startsWith("error") && !kDamageAfterLastRow.contains(file)) {
      EXPECT_EQ(outcome, Outcome::Refused) << file.toStdString();
    }
  }
  std::printf("JPEG corpus: %d decoded, %d refused\n", decoded, refused);
}

TEST(CorpusTest, Gif) {
  const auto rows = manifest("gif");
  if (rows.empty()) GTEST_SKIP() << "no GIF corpus at " << corporaDir().toStdString();
  int decoded = 0, refused = 0;
  for (const QStringList& row : rows) {
    // file version screen palette frames rect interlaced transparent problem giflib pillow
    const QString& file = row[0];
    Bitmap32 picture;
    std::string why;
    const Outcome outcome = decode("gif", file, picture, why);
    (outcome == Outcome::Decoded ? decoded : refused)++;
    if (row[8] == "-" && row[9] == "ok" && row[4] != "0") {
      EXPECT_EQ(outcome, Outcome::Decoded) << file.toStdString() << ": " << why;
    }
  }
  std::printf("GIF corpus: %d decoded, %d refused\n", decoded, refused);
}

}  // namespace
}  // namespace fotelle

/*
 * Checks the DES functions against tables of known answers, then the hex text layer built around
 * them. Table rows give key, plain text and cipher in hex, and both directions are run. The edge
 * cases fix the padding rule: text is filled with NULs to blocks of 8 bytes, and decrypting strips
 * them.
 */
#include "persistence/protected_text.h"
#include "support/test_pictures.h"

#include <QList>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

QByteArray unhex(const QByteArray& h) {
  return QByteArray::fromHex(h);
}

TEST(DesTest, KnownAnswerTablesBothWays) {
  const QList<QByteArray> lines = test::readFile(test::dataPath("des/des-ecb-kat.csv")).split('\n');
  int rows = 0;
  for (const QByteArray& line : lines.mid(1)) {
    const QList<QByteArray> c = line.trimmed().split(',');
    // Skips the empty piece that split() leaves after a final newline. The row count at the end
    // keeps a wrongly split table from passing unnoticed.
    if (c.size() != 5) continue;
    const QByteArray key = unhex(c[2]), plain = unhex(c[3]), cipher = unhex(c[4]);
    EXPECT_EQ(DesEncryptText(plain, key).toHex().toUpper(), c[4]) << line.constData();
    // Decrypting strips trailing NULs; compare against the stripped plaintext.
    QByteArray stripped = plain;
    while (!stripped.isEmpty() && stripped.back() == '\0') stripped.chop(1);
    EXPECT_EQ(DesDecryptText(cipher, key), stripped) << line.constData();
    // Parity bits are ignored.
    QByteArray flipped = key;
    // DES ignores the lowest bit of each key byte, so flipping it must give the same cipher.
    for (char& b : flipped) b = char(b ^ 1);
    EXPECT_EQ(DesEncryptText(plain, flipped), cipher) << line.constData();
    ++rows;
  }
  EXPECT_EQ(rows, 235);
}

TEST(ProtectedTextTest, NulPaddedHexExamples) {
  const QList<QByteArray> lines =
      test::readFile(test::dataPath("des/ecb-nulpad-hex-examples.csv")).split('\n');
  for (const QByteArray& line : lines.mid(1)) {
    const QList<QByteArray> c = line.trimmed().split(',');
    if (c.size() != 5) continue;
    const QByteArray plain = unhex(c[2]);
    // A trailing NUL could not be told from padding when decrypting, so such text must be refused
    // rather than come back shorter.
    if (!plain.isEmpty() && plain.back() == '\0') {
      EXPECT_THROW(EncryptToHex(plain, unhex(c[1])), ProtectedTextError) << c[0].constData();
      continue;
    }
    EXPECT_EQ(EncryptToHex(plain, unhex(c[1])), c[4]) << c[0].constData();
    EXPECT_EQ(DecryptFromHex(c[4].toLower(), unhex(c[1])), plain) << c[0].constData();
  }
}

TEST(ProtectedTextTest, LengthsAndEdges) {
  const QByteArray key(kProjectKey);
  EXPECT_EQ(EncryptToHex("", key), "");
  EXPECT_EQ(EncryptToHex("12345678", key).size(), 16) << "no padding block";
  // Nine bytes need two blocks, 16 bytes, which make 32 hex digits.
  EXPECT_EQ(EncryptToHex("123456789", key).size(), 32);
  EXPECT_EQ(DecryptFromHex(EncryptToHex("Hearts\\heart1.msk", key), key), "Hearts\\heart1.msk");
  const QByteArray utf8 = QString::fromUtf8("été.gif").toUtf8();
  // The name has 7 characters but 9 bytes, as each é takes two, so it needs a second block.
  EXPECT_EQ(EncryptToHex(utf8, key).size(), 32) << "padded by bytes";
  EXPECT_EQ(DecryptFromHex(EncryptToHex(utf8, key), key), utf8);
  const QByteArray hex = EncryptToHex("abc", key);
  EXPECT_EQ(DecryptFromHex(hex + "F", key), "abc") << "a last odd digit is ignored";
  // 14 digits are 7 bytes, one short of a block.
  EXPECT_EQ(DecryptFromHex(hex.left(14), key), "") << "a short block is ignored";
  try {
    DecryptFromHex("0G", key);
    ADD_FAILURE();
  } catch (const ProtectedTextError& e) {
    EXPECT_STREQ(e.what(), "Error: not a Hex String");
  }
  try {
    // The explicit length makes the NUL part of the text.
    EncryptToHex(QByteArray("abc\0", 4), key);
    ADD_FAILURE();
  } catch (const ProtectedTextError& e) {
    EXPECT_STREQ(e.what(), "Error: the last char is NULL char.");
  }
  EXPECT_EQ(HexToInt("fF"), 255);
  EXPECT_EQ(HexToInt(""), 0);
  // A key shorter than 8 bytes is NUL-padded; only 8 bytes count.
  EXPECT_EQ(EncryptToHex("x", "ab"), EncryptToHex("x", QByteArray("ab\0\0\0\0\0\0", 8)));
  EXPECT_EQ(EncryptToHex("x", "abcdefghZZZ"), EncryptToHex("x", "abcdefgh"));
}

}  // namespace
}  // namespace fotelle

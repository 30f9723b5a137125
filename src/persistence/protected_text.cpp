/*
 * Turns texts into upper-case hex of their DES encryption and back. Encrypting pads, enciphers and
 * then writes hex; decrypting parses pairs, deciphers whole blocks and strips the padding. Both
 * directions take their key schedule from the same helper, so a text comes back only under a key
 * with the same first 8 bytes.
 */
#include "persistence/protected_text.h"

#include <nettle/des.h>

#include <cstring>

namespace fotelle {

namespace {

des_ctx keySchedule(const QByteArray& key) {
  uint8_t bytes[DES_KEY_SIZE] = {};
  // A longer key is cut at 8 bytes, and a shorter one keeps the zeros set above for the rest.
  std::memcpy(bytes, key.constData(), size_t(std::min<qsizetype>(key.size(), DES_KEY_SIZE)));
  des_ctx ctx;
  // des_set_key reports weak keys; they still form a valid schedule, and the
  // file format fixes the key, so the report is not an error here.
  des_set_key(&ctx, bytes);
  return ctx;
}

}  // namespace

QByteArray DesEncryptText(const QByteArray& text, const QByteArray& key) {
  QByteArray padded = text;
  // 10 bytes get 6 NULs to make 16, while a text of 8 stays 8; the original length is not
  // recorded.
  if (padded.size() % DES_BLOCK_SIZE != 0) {
    padded.append(DES_BLOCK_SIZE - padded.size() % DES_BLOCK_SIZE, '\0');
  }
  QByteArray out(padded.size(), '\0');
  const des_ctx ctx = keySchedule(key);
  des_encrypt(&ctx, size_t(padded.size()), reinterpret_cast<uint8_t*>(out.data()),
              reinterpret_cast<const uint8_t*>(padded.constData()));
  return out;
}

QByteArray DesDecryptText(const QByteArray& bytes, const QByteArray& key) {
  const qsizetype whole = bytes.size() / DES_BLOCK_SIZE * DES_BLOCK_SIZE;
  QByteArray out(whole, '\0');
  const des_ctx ctx = keySchedule(key);
  des_decrypt(&ctx, size_t(whole), reinterpret_cast<uint8_t*>(out.data()),
              reinterpret_cast<const uint8_t*>(bytes.constData()));
  while (!out.isEmpty() && out.back() == '\0') out.chop(1);
  return out;
}

QByteArray EncryptToHex(const QByteArray& text, const QByteArray& key) {
  // Decrypting strips every trailing NUL as padding, so such a text would come back shorter.
  if (!text.isEmpty() && text.back() == '\0') {
    throw ProtectedTextError("Error: the last char is NULL char.");
  }
  return DesEncryptText(text, key).toHex().toUpper();
}

int HexToInt(const QByteArray& digits) {
  int value = 0;
  for (const char c : digits) {
    int digit = 0;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      throw ProtectedTextError("Error: not a Hex String");
    // Wraps like a 32-bit integer would; protected texts only ever pass pairs.
    value = int(uint32_t(value) * 16u + uint32_t(digit));
  }
  return value;
}

QByteArray DecryptFromHex(const QByteArray& hex, const QByteArray& key) {
  QByteArray bytes;
  bytes.reserve(hex.size() / 2);
  for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
    bytes.append(char(HexToInt(hex.mid(i, 2))));
  }
  return DesDecryptText(bytes, key);
}

}  // namespace fotelle

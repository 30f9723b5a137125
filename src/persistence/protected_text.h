#pragma once

#include <QByteArray>

#include <stdexcept>

namespace fotelle {

// The key of the names protected in project files. Every copy of the program
// must use the same one, or it cannot read another copy's files: a constant of
// the file format, not a secret (the protection only keeps names from being
// read at a glance).
inline constexpr char kProjectKey[] = "Ftl#2011";
// The two identification texts written, protected, into every project's header.
inline constexpr char kIdentText1[] = "Fotelle collage project";
inline constexpr char kIdentText2[] = "Fotelle information file";

// Raised for texts that cannot be protected or unprotected; the message is the
// program's own text.
class ProtectedTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// DES (ECB) of the text padded with NUL bytes to a multiple of 8 bytes, with
// the first 8 bytes of the key (NUL-padded). An empty text gives no bytes.
QByteArray DesEncryptText(const QByteArray& text, const QByteArray& key);
// The inverse; a trailing part shorter than a block is ignored and trailing NUL
// bytes are removed.
QByteArray DesDecryptText(const QByteArray& bytes, const QByteArray& key);
// DesEncryptText written as two upper-case hex digits per byte. Throws
// ProtectedTextError("Error: the last char is NULL char.") for a text ending in NUL.
QByteArray EncryptToHex(const QByteArray& text, const QByteArray& key);
// Reads hex pairs (a last odd digit is ignored; either case) and decrypts.
// Throws ProtectedTextError("Error: not a Hex String").
QByteArray DecryptFromHex(const QByteArray& hex, const QByteArray& key);
// The value of a text of hex digits (either case). Throws ProtectedTextError.
int HexToInt(const QByteArray& digits);

}  // namespace fotelle

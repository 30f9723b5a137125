#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

namespace fotelle {

// A printer's or press's CMYK colour profile (an ICC output profile, such as
// a FOGRA or GRACoL one) that a PDF for print is converted into, read whole:
// the PDF embeds its bytes as the output intent. Copies share the profile.
class CmykProfile {
 public:
  // Reads the file and makes the conversion from sRGB into it: relative
  // colorimetric with black point compensation, the usual choice for print.
  // Throws PictureError "The colour profile PATH cannot be used: REASON."
  // when the file cannot be read, is no ICC profile or is cut short, is not
  // an output profile, is not CMYK, or holds no table into its CMYK.
  static CmykProfile read(const QString& path);

  const QString& path() const { return path_; }
  // The file's bytes, unchanged.
  const std::string& bytes() const { return *bytes_; }
  // The profile's own name ("Coated FOGRA39 (ISO 12647-2:2004)"), else the
  // file's name.
  const QString& description() const { return description_; }

  // `count` pixels of a Bitmap32 row (opaque, sRGB) into 4 bytes each: C, M,
  // Y, K from 0 (no ink) to 255. Safe on several threads at once.
  void convert(const uint32_t* pixels, uint8_t* cmyk, int count) const;

 private:
  struct Conversion;

  QString path_;
  QString description_;
  std::shared_ptr<const std::string> bytes_;
  std::shared_ptr<const Conversion> conversion_;
};

}  // namespace fotelle

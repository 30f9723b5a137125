#pragma once

#include "imaging/bitmap32.h"

#include <QString>

#include <optional>

namespace fotelle {

// How the pictures of a PDF are stored.
enum class PdfPictures { Jpeg, Lossless };

// The colours of a PDF: RGB with an sRGB output intent (PDF/X-4), or CMYK
// through a printer's ICC profile, which becomes the output intent (PDF/X-1a).
enum class PdfColours { Rgb, Cmyk };

// What a PDF for a print shop carries besides the page.
struct PrintPdfOptions {
  // Around the trim on every side, in inches: the page's edges mirrored
  // outward, as printing draws it. Rounded to whole pixels at 300 per inch.
  double bleedInches = 0;
  // Hairlines at the trim lines, outside the bleed.
  bool cropMarks = false;
  PdfPictures pictures = PdfPictures::Jpeg;
  int jpegQuality = 90;
  PdfColours colours = PdfColours::Rgb;
  // The ICC output profile CMYK goes through (a FOGRA or GRACoL one, the
  // print shop's); kept while the colours are RGB, unused then.
  QString cmykProfile;
  // The document's title in its metadata (the project's name).
  QString title;
};

// The largest bleed a PDF takes, in inches: a print shop asks for a few
// millimetres; more is a mistake in the unit.
inline constexpr double kMaxPdfBleedInches = 2;

// A bleed as written by a user: "none", or a number with its unit ("3mm",
// "0.125in", "0.3cm", "9pt"). Inches; none when the text is not one, or the
// bleed is negative or over kMaxPdfBleedInches.
std::optional<double> BleedInchesOf(const QString& text);

// Writes the flattened page as a one-page PDF for print: its TrimBox is the
// page's size, its BleedBox the trim with the bleed, its MediaBox both (and
// the crop marks); an output intent, XMP metadata with the title and the rest
// a PDF/X file names (its version key, Trapped, nothing encrypted).
// The picture goes in at 300 pixels per inch, as a JPEG or without loss
// (deflated fast). Transparent parts are white, as on paper.
// In RGB the output intent is sRGB (PDF/X-4). In CMYK the page is converted
// into the printer profile (relative colorimetric, black point compensation),
// stored as DeviceCMYK, the profile embedded as the output intent, the crop
// marks in the registration colour and nothing in RGB (PDF/X-1a).
// The file is replaced whole or not at all; throws PictureError naming the
// file and the cause (a bleed out of range, a colour profile that cannot be
// used, included).
void WritePrintPdf(const QString& path, const Bitmap32& page, const PrintPdfOptions& options);

}  // namespace fotelle

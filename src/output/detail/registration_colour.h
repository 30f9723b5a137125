#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace fotelle {

// For a CMYK file: the drawn page's RGB colour space becomes the registration
// colour (a separation named All, shown as all four inks, as crop marks are
// printed) and each of its colours a tint of it, black the full tint; the
// colour spaces the page does not use go, so nothing is left in RGB. The
// contents are filtered now, as the file's streams are written as they are.
// Throws PictureError when the page uses another colour space.
void InRegistrationColour(QPDF& pdf, QPDFPageObjectHelper& page);

}  // namespace fotelle

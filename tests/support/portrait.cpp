/*
 * Loads the test photo once per program run and pastes an enlarged copy of it on a plain canvas.
 * The rectangle helper applies the same scale and then the same shift as the pasting, so expected
 * positions match the pixels.
 */
#include "support/portrait.h"

#include "imaging/picture_file.h"
#include "imaging/resample.h"
#include "support/recording_prompter.h"

#include <gtest/gtest.h>

namespace fotelle::test {

Bitmap32 portrait() {
  static const Bitmap32 picture = [] {
    Bitmap32 read;
    RecordingPrompter prompter;
    const QString path = QStringLiteral(FOTELLE_TEST_PORTRAIT);
    if (path.isEmpty() || !LoadPictureFile(path, read, prompter)) read = Bitmap32();
    return read;
  }();
  // Checked outside the initialiser, so each call without the photo fails its own test, not just
  // the first.
  EXPECT_FALSE(picture.empty())
      << "astronaut.png was not found: install python3-imageio (setup.sh's TEST_PACKAGES)";
  return picture;
}

Bitmap32 portraitOnCanvas(QSize canvas, QPoint at, int scale) {
  Bitmap32 out(canvas.width(), canvas.height(), 0xFF7F8288u);
  const Bitmap32 p = portrait();
  if (p.empty()) return out;
  const Bitmap32 big = resampled(p, p.width() * scale, p.height() * scale);
  for (int y = 0; y < big.height(); ++y) {
    // `at` may be negative or push the picture past an edge; what falls outside is dropped.
    if (at.y() + y < 0 || at.y() + y >= canvas.height()) continue;
    for (int x = 0; x < big.width(); ++x) {
      if (at.x() + x >= 0 && at.x() + x < canvas.width()) {
        out.setPixel(at.x() + x, at.y() + y, big.pixel(x, y));
      }
    }
  }
  return out;
}

QRect onCanvas(const QRect& r, QPoint at, int scale) {
  // With `at` (10, 20) and scale 2, the face {177, 66, 97, 97} becomes {364, 152, 194, 194}.
  return {at.x() + r.x() * scale, at.y() + r.y() * scale, r.width() * scale, r.height() * scale};
}

}  // namespace fotelle::test

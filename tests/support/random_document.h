/*
 * Fills the inherited document from one stream of random numbers, using the pictures the base
 * fixture wrote in SetUp. Each choice takes the next draw, so adding, removing or moving a draw
 * changes the document that a given seed produces.
 */
#pragma once

// Random documents for property tests: three to seven layers of every kind,
// placed, turned, cropped, masked, framed and shadowed at random, sometimes
// with a page frame. Seeded by `random`, so a failing case can be run again.

#include "support/edit_fixture.h"

#include <random>

namespace fotelle::test {

class RandomDocumentFixture : public EditFixture {
 protected:
  // Yields 0 to n - 1, so n must be at least 1; pick(5) gives 0 to 4.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
  float coordinate(int limit) { return float(pick(limit)); }

  void buildRandomDocument() {
    const int layerCount = 3 + pick(5);
    for (int i = 0; i < layerCount; ++i) {
      const int roll = pick(10);
      // Of ten rolls, 0 to 5 make a photo, 6 and 7 clipart, 8 a text and 9 a placeholder.
      const uint8_t kind = roll < 6   ? lkPhoto
                           : roll < 8 ? lkClipart
                           : roll < 9 ? lkText
                                      : lkPlaceholder;
      const float left = coordinate(2000), top = coordinate(1600);
      const float w = 100 + coordinate(800), h = 100 + coordinate(600);
      TNewRotLayer* l = addPhoto({left, top, left + w, top + h}, 20 + pick(40), 20 + pick(30),
                                 uint32_t(random()), kind);
      l->SourceName = QString("photo%1.jpg").arg(i);
      l->Angle = float(pick(4) * 15);
      if (kind == lkPhoto && pick(2)) {
        // Each edge moves in by at most 4 pixels and a picture is at least 20 wide and high, so 12
        // by 12 pixels always remain.
        l->SetCropRect(
            {pick(5), pick(5), l->Bitmap.width() - pick(5), l->Bitmap.height() - pick(5)});
      }
      if (kind == lkText) {
        l->Text = "Hello";
        l->Font = LayerFont{"Sans", 120, 0xFF, 1};
        l->TextStyle = TextStyleRecord{true, 0, 4, {}, 1.5f, 1.0f, 3, 3, 1};
      }
      if (kind == lkPlaceholder) {
        l->HintLine1 = "Double Click or";
        l->HintLine2 = "Drag Photo Here.";
      }
      if (pick(2)) giveMask(l, pick(2) ? "Shapes\\oval.msk" : "Shapes\\square.msk");
      if (pick(3) == 0) giveSubFrame(l, pick(2) ? "Gold\\thin.frm" : "Gold\\wide.frm");
      if (pick(3) == 0) {
        l->ShadowOffsetX = pick(40);
        l->ShadowSoftness = pick(4);
        l->SetShadow(true);
      }
    }
    if (pick(3) == 0) {
      ASSERT_NE(LoadPageFrame(document, program.path(), "Gold\\thin.frm", prompter), nullptr);
    }
  }

  // Starts from the standard's fixed default seed; reseed it before buildRandomDocument to get
  // another document.
  std::mt19937 random;
};

}  // namespace fotelle::test

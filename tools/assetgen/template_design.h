#pragma once

// The designs of the library's templates: photo places, clip art, titles and
// the page, as a user would lay them out before Save as Template.

#include "core/geometry.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace assetgen {

using fotelle::FloatRect;

struct Place {
  FloatRect at;
  float angle = 0;
  QString mask;      // "Category\\file.msk"
  QString subFrame;  // "Category\\file.frm"
  bool shadow = false;
};

struct Clip {
  QString name;  // "Category\\file.png"
  FloatRect at;
  float angle = 0;
};

struct Title {
  QString text;
  QString family = "DejaVu Serif";
  int size = 170;
  int32_t color = 0x00FFFFFF;  // 0x00BBGGRR
  uint8_t hAlign = 1, vAlign = 2;
  bool outline = false;
  int32_t outlineColor = 0;
  uint8_t style = 0;
  float shiftY = 0;  // moves the placed text up (negative) or down
};

struct Design {
  QString category, name;
  bool portrait = false;
  QString background;  // file in background/, empty for a colour
  int32_t colour = 0x00FFFFFF;
  std::vector<Place> places;
  std::vector<Clip> clips;
  std::vector<Title> titles;
  QString pageFrame;  // "Category\\file.frm"
};

FloatRect box(double l, double t, double w, double h);
Place place(FloatRect at, float angle = 0, const QString& mask = {}, const QString& subFrame = {},
            bool shadow = false);
Design design(const QString& category, const QString& name, bool portrait,
              const QString& background, int32_t colour, std::vector<Place> places = {});
// Evenly spaced cells: `cols` x `rows` inside the page less `margin`, `gap`
// between cells.
std::vector<Place> grid(int pageW, int pageH, int cols, int rows, double margin, double gap,
                        double top = -1, double bottom = -1);

// The templates of the occasions: birthday, family, seasons and travel (the
// last two with folders inside the category).
void addOccasionDesigns(std::vector<Design>& designs);

}  // namespace assetgen

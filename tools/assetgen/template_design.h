#pragma once

// The designs of the library's templates: photo places, clip art, titles and
// the page, as a user would lay them out before Save as Template.

#include "core/geometry.h"

#include <QMap>
#include <QPointF>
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
  QString text;  // English
  QString family = "DejaVu Serif";
  int size = 170;
  int32_t color = 0x00FFFFFF;  // 0x00BBGGRR
  uint8_t hAlign = 1, vAlign = 2;
  bool outline = false;
  int32_t outlineColor = 0;
  uint8_t style = 0;
  float shiftY = 0;  // moves the placed text up (negative) or down
  // The text in every language by locale ("en" included); empty: the row of
  // templateTexts() for `text`.
  QMap<QString, QString> texts = {};
  // Where the text's centre goes on the page; negative: where hAlign and
  // vAlign put it (moved by shiftY).
  QPointF centre = {-1, -1};
  bool shadow = true;  // a soft shadow under a text without an outline
};

// A title in Z003 (or `family`), centred, at the top (vAlign 0) or bottom (2)
// of the page and moved by `shiftY`.
Title title(const QString& text, int size, int32_t colour, uint8_t vAlign, float shiftY,
            const QString& family = "Z003", bool outline = false, int32_t outlineColour = 0,
            uint8_t style = 0);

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

// `count` prints laid across a landscape page like photos dropped on a table,
// each in `frame` with a shadow.
std::vector<Place> scattered(int count, double top, double height, const QString& frame,
                             double width = 0);
// The places given `mask` (and a shadow or not).
std::vector<Place> masked(std::vector<Place> places, const QString& mask, bool shadow = true);

// The templates of the occasions: birthday, family, seasons and travel (the
// last two with folders inside the category).
void addOccasionDesigns(std::vector<Design>& designs);
// Weddings, baby and school, each with its products.
void addLifeEventDesigns(std::vector<Design>& designs);
// Holidays (a product per holiday), pets and sport.
void addHolidayDesigns(std::vector<Design>& designs);
// The month pages of `year` in Calendar/<year>: a photo, the month's name
// and a grid of its days, in every language (weekdays from each language's
// first day of the week).
void addCalendarDesigns(std::vector<Design>& designs, int year);

// Makes each design as a template in `dir`/template, the folders' pictures
// after the first template of each (in the order given).
void buildDesigns(const QString& dir, const std::vector<Design>& designs);

}  // namespace assetgen

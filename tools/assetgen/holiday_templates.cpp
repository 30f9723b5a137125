// The templates of the holidays (Christmas, Easter, New Year, Halloween),
// of pets (dogs, cats) and of sport.

#include "template_design.h"

namespace assetgen {

namespace {

// Builds page designs for three themes as plain data: each block fills a Design with photo places,
// clip pictures and titles, then appends a copy to the caller's list. The three theme functions
// share nothing but the constants here, and addHolidayDesigns runs them in turn. Coordinates are
// page units on a 3000 by 2400 page, or 2400 by 3000 where design() gets true as its third
// argument. Just the grid() calls use these two constants; the boxes are literal numbers, so a
// change of page size means editing them as well.
constexpr int L = 3000, S = 2400;  // the page's long and short side

// These names must match what addTexturedFrames saves: the category "Prints", then "instant photo"
// plus " landscape" or " portrait". A rename there has to be repeated here. Being QStrings at
// namespace scope, they are built during static initialisation, so no static initialiser in
// another source file may call addHolidayDesigns.
const QString kInstant = "Prints\\instant photo landscape.frm",
              kInstantP = "Prints\\instant photo portrait.frm";
const QString kTorn = "Prints\\torn edge landscape.frm",
              kDeckledP = "Prints\\deckled paper portrait.frm";
const QString kFilm = "Prints\\film frame landscape.frm";

// Each block has its own `d`, so nothing set for one design leaks into the next. push_back stores
// a copy, which is why it comes last: a change to `d` after it would be lost.
void holidays(std::vector<Design>& out) {
  // Categories are written with forward slashes, while clips, masks and frames use backslashes.
  const QString christmas = "Holidays/Christmas", easter = "Holidays/Easter",
                newYear = "Holidays/New Year", halloween = "Holidays/Halloween";
  {
    Design d = design(christmas, "merry christmas", false, "", 0x00203070, {});
    d.places = scattered(3, 420, 1100, kInstantP, 880);
    d.clips = {{"Holidays\\christmas tree.png", box(40, 1850, 520, 520), 0},
               {"Holidays\\bauble.png", box(2600, 0, 360, 360), 8},
               {"Holidays\\snowflake.png", box(60, 40, 300, 300), 0}};
    d.titles.push_back(title("Merry Christmas", 230, 0x0070D8F8, 2, -80, "Z003"));
    out.push_back(d);
  }
  {
    Design d = design(christmas, "christmas tree", true, "", 0x00F4F6F8, {});
    d.places = masked({place(box(250, 250, 1900, 1900))}, "Classic\\circle.msk");
    // The baubles mirror each other about the middle of the 2400 wide page: the left one starts at
    // 150, the right one ends at 1870 + 380 = 2250, and their tilts are opposite.
    d.clips = {{"Holidays\\bauble.png", box(150, 2250, 380, 380), -10},
               {"Holidays\\candle.png", box(1000, 2230, 400, 400), 0},
               {"Holidays\\bauble.png", box(1870, 2250, 380, 380), 10}};
    d.pageFrame = "Classic\\walnut portrait.frm";
    d.titles.push_back(title("Peace and Joy", 200, 0x00203090, 2, -180, "Z003"));
    out.push_back(d);
  }
  {
    // The last two grid() numbers appear just where a title shares the page with the grid; "paw
    // prints" and "whiskers" have no title and leave them out.
    Design d = design(easter, "happy easter", false, "12.jpg", 0,
                      masked(grid(L, S, 3, 1, 170, 100, 420, 620), "Shapes\\flower.msk"));
    d.clips = {{"Holidays\\easter egg.png", box(120, 1850, 420, 420), -12},
               {"Holidays\\easter egg.png", box(2460, 1850, 420, 420), 14},
               {"Nature\\tulip.png", box(2600, 30, 360, 360), 0}};
    d.titles.push_back(title("Happy Easter", 240, 0x00A06030, 2, -140, "Z003"));
    out.push_back(d);
  }
  {
    Design d = design(easter, "spring eggs", true, "6.jpg", 0, {});
    d.places = masked({place(box(300, 200, 1800, 1500)), place(box(150, 1800, 1000, 1000)),
                       place(box(1250, 1800, 1000, 1000))},
                      "Soft Edges\\soft oval.msk", false);
    // The egg sits where the three photos meet: its box is centred on (1200, 1800), between the
    // upper photo ending at 1700 and the lower pair starting at 1800.
    d.clips = {{"Holidays\\easter egg.png", box(1000, 1600, 400, 400), 0},
               {"Nature\\butterfly.png", box(1950, 80, 360, 360), 12}};
    out.push_back(d);
  }
  {
    Design d =
        design(newYear, "happy new year", false, "11.jpg", 0, grid(L, S, 3, 2, 150, 70, 480, 150));
    d.clips = {{"Celebration\\firework.png", box(40, 20, 440, 440), 0},
               {"Celebration\\firework.png", box(2520, 20, 440, 440), 0}};
    d.titles.push_back(title("Happy New Year", 220, 0x0060D0F0, 0, 110, "Z003"));
    out.push_back(d);
  }
  {
    Design d = design(newYear, "midnight", true, "", 0x00301818, {});
    // The mask comes before the frame in place(), so an empty QString holds the mask's position
    // when just a frame is wanted.
    d.places = {place(box(200, 200, 2000, 2000), -3, QString(), kDeckledP, true)};
    d.clips = {{"Celebration\\champagne.png", box(1700, 2150, 600, 600), -6},
               {"Decorations\\sparkles.png", box(150, 2250, 480, 480), 0}};
    d.titles.push_back(title("Cheers!", 260, 0x0070E0FF, 2, -200, "Z003"));
    out.push_back(d);
  }
  {
    Design d = design(halloween, "trick or treat", false, "", 0x00102040, {});
    d.places = scattered(4, 380, 950, kTorn);
    d.clips = {{"Holidays\\pumpkin.png", box(40, 1850, 520, 520), -6},
               {"Holidays\\pumpkin.png", box(2500, 1900, 460, 460), 8}};
    d.titles.push_back(title("Trick or Treat", 230, 0x0030A0F0, 2, -90, "Z003"));
    out.push_back(d);
  }
  {
    Design d = design(halloween, "spooky night", true, "11.jpg", 0, {});
    d.places = masked({place(box(250, 300, 1900, 1650))}, "Brush\\torn paper.msk");
    // Added after masked() so that this photo keeps its own frame and not the torn paper mask. The
    // order matters, because the assignment above replaces the whole list.
    d.places.push_back(place(box(250, 2050, 900, 700), -5, QString(), kInstant, true));
    d.clips = {{"Holidays\\pumpkin.png", box(1450, 2100, 650, 650), 0},
               {"Holidays\\candle.png", box(1950, 60, 360, 360), 0}};
    d.titles.push_back(title("Happy Halloween", 190, 0x0030A0F0, 0, 90, "Z003"));
    out.push_back(d);
  }
}

void pets(std::vector<Design>& out) {
  const QString dogs = "Pets/Dogs", cats = "Pets/Cats";
  {
    Design d = design(dogs, "best friend", false, "10.jpg", 0, {});
    // A frame's orientation follows its box, not the page: 1750 by 2100 is taller than wide, so it
    // takes a portrait frame on a landscape page.
    d.places = {place(box(150, 150, 1750, 2100), -2, QString(), "Classic\\oak portrait.frm", true),
                place(box(2020, 250, 850, 1000), 4, QString(), kInstantP, true)};
    d.clips = {{"Pets\\bone.png", box(2150, 1500, 560, 560), -15},
               {"Pets\\paw print.png", box(2450, 2000, 300, 300), 20}};
    d.titles.push_back(title("Best Friend", 200, 0x00FFFFFF, 2, -120, "Z003", true, 0x00203040));
    // Moves the title onto the large photo: x is the photo's middle, 150 + 1750 / 2 = 1025, and y
    // is 170 above its lower edge at 2250. back() needs the title to be in the list already.
    d.titles.back().centre = {1025, 2080};
    out.push_back(d);
  }
  {
    Design d = design(dogs, "paw prints", false, "3.jpg", 0,
                      masked(grid(L, S, 3, 2, 200, 90), "Classic\\soft square.msk"));
    d.clips = {{"Pets\\paw print.png", box(40, 40, 280, 280), -20},
               {"Pets\\paw print.png", box(2700, 2100, 260, 260), 25}};
    out.push_back(d);
  }
  {
    Design d = design(dogs, "good dog", true, "8.jpg", 0, {});
    d.places = {place(box(200, 250, 2000, 1700), 2, QString(), kTorn, true),
                place(box(200, 2050, 1000, 800), -4, QString(), kInstant, true),
                place(box(1250, 2050, 1000, 800), 3, QString(), kInstant, true)};
    d.clips = {{"Pets\\bone.png", box(1750, 60, 500, 500), 20}};
    d.titles.push_back(title("Good Dog", 200, 0x00FFFFFF, 0, 40, "Z003", true, 0x00203040));
    out.push_back(d);
  }
  {
    Design d = design(cats, "cat nap", false, "4.jpg", 0, {});
    d.places = masked({place(box(150, 200, 1700, 1800)), place(box(1950, 200, 900, 850)),
                       place(box(1950, 1150, 900, 850))},
                      "Soft Edges\\soft rectangle.msk", false);
    d.clips = {{"Pets\\fish.png", box(2520, 1950, 420, 420), -10}};
    d.titles.push_back(title("Cat Nap", 220, 0x00405060, 2, -60, "Z003"));
    // Centred under the large photo: 150 + 1700 / 2 = 1000, and 200 below its lower edge at 2000.
    d.titles.back().centre = {1000, 2200};
    out.push_back(d);
  }
  {
    Design d = design(cats, "little tiger", true, "5.jpg", 0, {});
    d.places = {place(box(250, 250, 1900, 1900), 0, "Classic\\circle.msk", QString(), true),
                place(box(250, 2200, 900, 650), -4, QString(), kFilm, true),
                place(box(1250, 2200, 900, 650), 4, QString(), kFilm, true)};
    d.clips = {{"Pets\\paw print.png", box(1900, 100, 320, 320), 15}};
    d.titles.push_back(title("Little Tiger", 190, 0x00406090, 0, 60, "Z003"));
    out.push_back(d);
  }
  {
    Design d = design(cats, "whiskers", false, "7.jpg", 0,
                      masked(grid(L, S, 4, 2, 150, 70), "Shapes\\hexagon.msk"));
    out.push_back(d);
  }
}

void sport(std::vector<Design>& out) {
  const QString c = "Sport";
  {
    Design d = design(c, "match day", false, "", 0x00306020, {});
    d.places = {place(box(120, 120, 1900, 2160), 0, QString(), QString(), true)};
    // A column of three beside the large photo. The step of 730 is the height of 660 plus a gap of
    // 70, giving tops at 120, 850 and 1580; the last ends at 2240.
    for (int i = 0; i < 3; ++i)
      d.places.push_back(place(box(2120, 120 + i * 730, 760, 660), 0, QString(), QString(), true));
    d.clips = {{"Sport\\ball.png", box(1620, 1880, 480, 480), 0}};
    d.titles.push_back(
        title("Match Day", 220, 0x00FFFFFF, 0, 160, "DejaVu Sans", true, 0x00102010, 1));
    // Over the upper part of the large photo, whose middle is 120 + 1900 / 2 = 1070. Moving that
    // photo means moving this point too.
    d.titles.back().centre = {1070, 300};
    out.push_back(d);
  }
  {
    Design d = design(c, "champions", true, "9.jpg", 0, {});
    d.places = {place(box(200, 550, 2000, 1500), 0, QString(),
                      "Classic\\brushed steel landscape.frm", true)};
    d.clips = {{"Sport\\trophy.png", box(900, 2100, 600, 600), 0},
               {"Sport\\medal.png", box(150, 2200, 420, 420), -12},
               {"Sport\\medal.png", box(1830, 2200, 420, 420), 12}};
    // The false and 0 fill the positions where "match day" passes true and a colour, so that the
    // final 1 can be given.
    d.titles.push_back(title("Champions", 240, 0x0040C0F0, 0, 180, "DejaVu Sans", false, 0, 1));
    out.push_back(d);
  }
  {
    Design d = design(c, "on the move", false, "1.jpg", 0, {});
    // Four tall photos in a zigzag: lefts at 120, 820, 1520 and 2220, tops alternating between 500
    // and 1000, tilts between -3 and 3. The last ends at 2880, leaving the same 120 as on the
    // left.
    for (int i = 0; i < 4; ++i)
      d.places.push_back(place(box(120 + i * 700, 500 + (i % 2) * 500, 660, 1300),
                               float(i % 2 ? 3 : -3), QString(), QString(), true));
    out.push_back(d);
  }
  {
    Design d = design(c, "finish line", false, "3.jpg", 0, scattered(3, 380, 1100, kInstant, 950));
    d.clips = {{"Sport\\medal.png", box(2550, 1900, 420, 420), 10}};
    d.titles.push_back(title("Finish Line", 220, 0x00204080, 2, -90, "DejaVu Sans", false, 0, 1));
    out.push_back(d);
  }
  {
    Design d = design(c, "go team", false, "12.jpg", 0, grid(L, S, 4, 2, 150, 60, 450, 150));
    d.clips = {{"Sport\\ball.png", box(40, 30, 380, 380), -10},
               {"Sport\\trophy.png", box(2600, 30, 360, 360), 0}};
    d.titles.push_back(title("Go Team!", 230, 0x00305080, 0, 100, "DejaVu Sans", false, 0, 1));
    out.push_back(d);
  }
}

}  // namespace

// Appends 19 designs, eight, six and five, after whatever the list already holds. Nothing checks
// for duplicates, so a second call on the same list adds them all again.
void addHolidayDesigns(std::vector<Design>& designs) {
  holidays(designs);
  pets(designs);
  sport(designs);
}

}  // namespace assetgen

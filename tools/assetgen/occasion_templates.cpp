// The occasion templates: birthday, family, seasons (a folder per season) and
// travel (places, each with its products: postcards, albums, journals).

#include "template_design.h"

namespace assetgen {

namespace {

// A landscape page is L wide and S high, a portrait one S wide and L high. Each grid() call below
// has to pass them in the order that fits the design's portrait flag, or the cells are worked out
// for a page turned the other way.
constexpr int L = 3000, S = 2400;  // the page's long and short side

// Each block scopes its own `d`, and push_back stores a copy. The order of the blocks matters:
// buildDesigns() makes a folder's picture after that folder's first template, so moving another
// design to the front changes the picture.
void birthday(std::vector<Design>& out) {
  const QString c = "Birthday";
  const QString mat = "Modern\\gallery mat landscape.frm";
  {
    // Three cells share the width left by the margins and gaps: 3000 - 2 * 150 - 2 * 80 = 2540,
    // about 847 each. The last two arguments, 500 and 500, replace the defaults to leave bands for
    // the title and the clip art.
    Design d =
        design(c, "balloons and cake", false, "2.jpg", 0, grid(L, S, 3, 1, 150, 80, 500, 500));
    // Boxes are left, top, width, height. The balloons end at 500 across and 480 down; the cake
    // ends at 2960 and 2350, still inside the 3000 x 2400 page.
    d.clips = {{"Celebration\\balloon bunch.png", box(40, 20, 460, 460), 0},
               {"Celebration\\birthday cake.png", box(2540, 1930, 420, 420), 0}};
    // Colours are 0x00BBGGRR, so 0x003050C0 is red C0, green 50, blue 30. The text is also the key
    // of its row in templateTexts(), so rewording it here needs the same change there.
    d.titles.push_back(title("Happy Birthday", 250, 0x003050C0, 0, 110));
    out.push_back(d);
  }
  {
    Design d = design(c, "party grid", false, "1.jpg", 0, grid(L, S, 2, 2, 140, 70, 520, 140));
    d.clips = {{"Celebration\\bunting.png", box(700, 0, 1600, 480), 0}};
    out.push_back(d);
  }
  {
    Design d = design(c, "star of the day", true, "11.jpg", 0, {});
    // The empty QString() fills the subFrame position so that `true` reaches the shadow parameter.
    // The photo ends at 300 + 2000 = 2300, which leaves 50 above the stars at 2350.
    d.places = {place(box(150, 300, 2100, 2000), 0, "Shapes\\star.msk", QString(), true)};
    // The pair is mirrored: both stars stand 120 from their side of the 2400 wide page (1860 + 420
    // = 2280) and lean by opposite angles.
    d.clips = {{"Celebration\\gold star.png", box(120, 2350, 420, 420), -12},
               {"Celebration\\gold star.png", box(1860, 2350, 420, 420), 12}};
    // The default family is spelled out because the outline arguments come after it.
    d.titles.push_back(
        title("Star of the Day", 220, 0x0030C0F0, 2, -120, "Z003", true, 0x00202060));
    out.push_back(d);
  }
  {
    Design d = design(c, "confetti collage", false, "8.jpg", 0, scattered(4, 300, 900, mat));
    d.clips = {{"Celebration\\confetti.png", box(1200, 1650, 600, 600), 0},
               {"Celebration\\party hat.png", box(2550, 1800, 400, 400), 15}};
    out.push_back(d);
  }
  {
    Design d = design(c, "first birthday", true, "2.jpg", 0, {});
    // The large photo is centred (500 + 1400 + 500 = 2400). The lower two run from 150 to 1150 and
    // from 1250 to 2250 and end at 2600, which leaves the foot of the page to the title.
    d.places = masked({place(box(500, 250, 1400, 1300)), place(box(150, 1650, 1000, 950)),
                       place(box(1250, 1650, 1000, 950))},
                      "Classic\\circle.msk");
    d.clips = {{"Celebration\\party hat.png", box(1650, 120, 420, 420), 18}};
    d.titles.push_back(title("One Year Old", 200, 0x00A05030, 2, -60));
    out.push_back(d);
  }
  {
    Design d = design(c, "gift of memories", false, "12.jpg", 0,
                      masked(grid(L, S, 4, 1, 120, 60, 700, 700), "Classic\\oval.msk"));
    d.clips = {{"Celebration\\gift box.png", box(1300, 1780, 400, 400), 0}};
    d.titles.push_back(title("Many Happy Returns", 190, 0x00FFFFFF, 0, 200, "DejaVu Serif"));
    out.push_back(d);
  }
}

void family(std::vector<Design>& out) {
  const QString c = "Family";
  {
    Design d = design(c, "family tree", true, "4.jpg", 0, {});
    d.clips = {{"Nature\\tree.png", box(300, 600, 1800, 1800), 0}};
    // The four places mirror each other about the middle of the page: 150 is left free at both
    // sides and at the foot, 250 at the top. Their boxes overlap the corners of the tree's box,
    // which spans 300 to 2100 across and 600 to 2400 down.
    d.places = masked({place(box(150, 250, 800, 800)), place(box(1450, 250, 800, 800)),
                       place(box(150, 2050, 800, 800)), place(box(1450, 2050, 800, 800))},
                      "Classic\\circle.msk");
    out.push_back(d);
  }
  {
    Design d =
        design(c, "generations", false, "3.jpg", 0,
               masked(grid(L, S, 3, 1, 160, 100, 200, 560), "Soft Edges\\soft oval.msk", false));
    d.titles.push_back(title("Generations", 240, 0x00305070, 2, -140, "DejaVu Serif"));
    out.push_back(d);
  }
  {
    // An empty background name selects the plain colour, here red F6, green EE, blue E0. Designs
    // with a background file pass 0 for it.
    Design d = design(c, "home sweet home", false, "", 0x00E0EEF6, {});
    // The right column matches the height of the tall photo: 1020 + 120 + 1020 = 2160. The photos
    // leave no free band, so the title lies over them and carries a dark outline.
    d.places = {place(box(120, 120, 1700, 2160), 0, QString(), QString(), true),
                place(box(1920, 120, 960, 1020), 0, QString(), QString(), true),
                place(box(1920, 1260, 960, 1020), 0, QString(), QString(), true)};
    d.titles.push_back(
        title("Home Sweet Home", 170, 0x00FFFFFF, 2, -160, "Z003", true, 0x00404040));
    out.push_back(d);
  }
  {
    Design d = design(c, "sunday album", false, "10.jpg", 0,
                      masked(grid(L, S, 3, 2, 140, 70), "Classic\\rounded corners.msk"));
    out.push_back(d);
  }
  {
    Design d = design(c, "our little ones", true, "2.jpg", 0, {});
    d.places = masked({place(box(200, 200, 2000, 1500)), place(box(150, 1800, 1000, 1000)),
                       place(box(1250, 1800, 1000, 1000))},
                      "Soft Edges\\soft heart.msk", false);
    // masked() gives all three places the heart, then the first one is changed. This has to follow
    // the assignment, since `places` is empty until then; the shadow stays off.
    d.places[0].mask = "Soft Edges\\soft rectangle.msk";
    out.push_back(d);
  }
  {
    Design d = design(c, "family reunion", false, "9.jpg", 0, grid(L, S, 4, 2, 120, 50, 440, 120));
    d.titles.push_back(title("Family Reunion", 230, 0x00FFFFFF, 0, 90));
    out.push_back(d);
  }
}

void seasons(std::vector<Design>& out) {
  // The slash makes a folder inside the category, so each season is a folder of its own with its
  // own first template. Names of masks, frames and clips use a backslash instead.
  const QString spring = "Seasons/Spring", summer = "Seasons/Summer", autumn = "Seasons/Autumn",
                winter = "Seasons/Winter";
  const QString mat = "Modern\\gallery mat landscape.frm";
  {
    Design d = design(spring, "blossom time", false, "2.jpg", 0,
                      masked(grid(L, S, 3, 1, 150, 90, 600, 600), "Shapes\\flower.msk"));
    d.clips = {{"Nature\\pink blossom.png", box(60, 60, 420, 420), 0},
               {"Nature\\pink blossom.png", box(2520, 1920, 420, 420), 30}};
    out.push_back(d);
  }
  {
    // A portrait page, so S comes before L: two columns of (2400 - 2 * 130 - 70) / 2 = 1035. The
    // bottom value of 480 keeps the cells above the clips, which start at 2560.
    Design d = design(spring, "spring walk", true, "1.jpg", 0, grid(S, L, 2, 3, 130, 70, 130, 480));
    d.clips = {{"Nature\\tulip.png", box(100, 2580, 380, 380), 0},
               {"Nature\\butterfly.png", box(1920, 2560, 380, 380), 10}};
    out.push_back(d);
  }
  {
    Design d = design(summer, "summer days", false, "6.jpg", 0, scattered(3, 450, 1050, mat, 1000));
    d.clips = {{"Nature\\sun.png", box(2550, 40, 420, 420), 0}};
    d.titles.push_back(title("Summer Days", 220, 0x0000A0F0, 2, -80));
    out.push_back(d);
  }
  {
    Design d = design(summer, "beach day", false, "", 0x00FFFFFF, {});
    // The first place fills the whole page, and the small tilted print lies within its area, from
    // 120 to 1020 across and 1560 to 2260 down before it is turned.
    d.places = {place(box(0, 0, 3000, 2400)),
                place(box(120, 1560, 900, 700), 4, QString(), mat, true)};
    d.titles.push_back(title("Beach Day", 260, 0x00FFFFFF, 0, 120, "Z003", true, 0x00804020));
    out.push_back(d);
  }
  {
    Design d = design(autumn, "falling leaves", false, "10.jpg", 0,
                      masked(grid(L, S, 3, 1, 150, 100, 500, 700), "Shapes\\leaf.msk"));
    d.clips = {{"Nature\\autumn leaf.png", box(200, 1800, 400, 400), -20},
               {"Nature\\autumn leaf.png", box(2400, 1750, 400, 400), 25}};
    d.titles.push_back(title("Autumn Colours", 200, 0x002060B0, 2, -120, "DejaVu Serif"));
    out.push_back(d);
  }
  {
    Design d = design(autumn, "harvest", true, "7.jpg", 0, grid(S, L, 2, 2, 140, 80, 560, 140));
    d.clips = {{"Nature\\autumn leaf.png", box(1000, 80, 400, 400), 0}};
    out.push_back(d);
  }
  {
    Design d = design(winter, "snow days", false, "", 0x00F5E8DC,
                      masked(grid(L, S, 2, 1, 200, 150, 300, 600), "Shapes\\cloud.msk"));
    d.titles.push_back(title("Snow Days", 260, 0x00905020, 2, -150));
    out.push_back(d);
  }
  {
    Design d = design(winter, "season's greetings", true, "", 0x00402010, {});
    d.places = masked({place(box(300, 300, 1800, 1800))}, "Soft Edges\\soft circle.msk", false);
    d.clips = {{"Celebration\\gold star.png", box(150, 150, 360, 360), 0},
               {"Celebration\\gold star.png", box(1900, 150, 360, 360), 0},
               {"Decorations\\sparkles.png", box(1000, 2150, 400, 400), 0}};
    d.titles.push_back(title("Season's Greetings", 200, 0x0060D0F0, 2, -180));
    out.push_back(d);
  }
}

void travel(std::vector<Design>& out) {
  // These paths have three levels: the category, the kind of place and the product. Designs that
  // share a path land in the same folder.
  const QString beachCards = "Travel/Beach/Beach postcards",
                islandAlbums = "Travel/Beach/Island albums",
                cityCards = "Travel/Cities/City postcards",
                cityJournals = "Travel/Cities/City journals";
  const QString mat = "Modern\\gallery mat landscape.frm",
                stamp = "Playful\\postage stamp landscape.frm",
                film = "Playful\\film strip portrait.frm";
  {
    Design d = design(beachCards, "wish you were here", false, "", 0x00FFFFFF, {});
    d.places = {place(box(0, 0, 3000, 2400)),
                place(box(2100, 140, 760, 600), 5, QString(), stamp, true)};
    d.titles.push_back(
        title("Wish You Were Here", 200, 0x00FFFFFF, 2, -140, "Z003", true, 0x00703010));
    out.push_back(d);
  }
  {
    Design d =
        design(beachCards, "sunny coast", false, "6.jpg", 0, grid(L, S, 2, 1, 140, 100, 140, 560));
    d.clips = {{"Nature\\sun.png", box(2560, 1940, 400, 400), 0}};
    d.titles.push_back(title("Sunny Coast", 220, 0x00004080, 2, -130));
    out.push_back(d);
  }
  {
    Design d = design(islandAlbums, "island hopping", false, "11.jpg", 0, {});
    // The left edges are 150, 1080 and 2010, so prints 900 wide stand 30 apart and the last ends
    // at 2910. The angles (i - 1) * 4 come out as -4, 0 and 4, fanning the row around an upright
    // middle print.
    for (int i = 0; i < 3; ++i)
      d.places.push_back(
          place(box(150 + i * 930, 600, 900, 1100), float((i - 1) * 4), QString(), film, true));
    d.titles.push_back(title("Island Hopping", 210, 0x0080E0FF, 0, 160, "DejaVu Sans"));
    out.push_back(d);
  }
  {
    Design d = design(islandAlbums, "lagoon", true, "1.jpg", 0,
                      masked(grid(S, L, 2, 2, 150, 90), "Soft Edges\\soft rectangle.msk", false));
    out.push_back(d);
  }
  {
    Design d = design(cityCards, "city lights", false, "", 0x00FFFFFF, {});
    d.places = {place(box(0, 0, 3000, 2400)),
                place(box(140, 140, 760, 600), -5, QString(), stamp, true),
                place(box(140, 880, 760, 600), 4, QString(), stamp, true)};
    d.titles.push_back(title("City Lights", 240, 0x00FFFFFF, 2, -130, "Z003", true, 0x00302010));
    out.push_back(d);
  }
  {
    Design d = design(cityCards, "skyline", false, "5.jpg", 0, {});
    d.places.push_back(place(box(100, 100, 2800, 1350)));
    // grid() returns a vector of its own, so its cells are appended after the large photo. That
    // photo ends at 1450 and the strip starts at 1520, with four cells of (3000 - 2 * 100 - 3 *
    // 60) / 4 = 655.
    for (const Place& p : grid(L, S, 4, 1, 100, 60, 1520, 100)) d.places.push_back(p);
    out.push_back(d);
  }
  {
    Design d = design(cityJournals, "travel journal", false, "8.jpg", 0,
                      scattered(3, 350, 1000, mat, 1050));
    d.clips = {{"Decorations\\paper clip.png", box(420, 200, 260, 260), 0},
               {"Decorations\\push pin.png", box(2380, 260, 260, 260), 0},
               {"Decorations\\curved arrow.png", box(1300, 1850, 420, 420), 0}};
    out.push_back(d);
  }
  {
    Design d =
        design(cityJournals, "weekend away", true, "3.jpg", 0, grid(S, L, 3, 3, 110, 50, 460, 110));
    d.titles.push_back(title("Weekend Away", 220, 0x00405080, 0, 110, "DejaVu Serif"));
    out.push_back(d);
  }
}

}  // namespace

// Appends to whatever `designs` already holds and clears nothing. The order of the calls is the
// order in which buildDesigns() receives the templates.
void addOccasionDesigns(std::vector<Design>& designs) {
  birthday(designs);
  family(designs);
  seasons(designs);
  travel(designs);
}

}  // namespace assetgen

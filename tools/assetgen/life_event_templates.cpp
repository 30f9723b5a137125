// The templates of life's events: weddings (invitations, albums, thank-you
// cards), a baby (announcements, the first year) and school (the first day,
// the class, graduation).

#include "template_design.h"

namespace assetgen {

namespace {

// Builds the ready-made page designs for weddings, babies and school and appends them to the
// caller's list. The entry function at the end hands one vector to three builders in turn; each
// fills a local design with places, clips and titles, then pushes a copy, so a change made after
// the push would be lost. The page is L by S units where the third argument of design() is false
// and S by L where it is true, and boxes are written as left, top, width and height in those
// units. Masks, frames and clip art are only named, by relative path.
constexpr int L = 3000, S = 2400;  // the page's long and short side

// The gallery mat frames are written by makeFrames, which joins the category, the design's name
// and " landscape" or " portrait". A frame renamed there has to be renamed here too, as nothing at
// compile time ties the two together.
const QString kMat = "Modern\\gallery mat landscape.frm",
              kMatP = "Modern\\gallery mat portrait.frm";
const QString kInstant = "Prints\\instant photo landscape.frm",
              kInstantP = "Prints\\instant photo portrait.frm";
const QString kRounded = "Prints\\rounded shadow landscape.frm",
              kRoundedP = "Prints\\rounded shadow portrait.frm";

void weddings(std::vector<Design>& out) {
  const QString invitations = "Weddings/Invitations", albums = "Weddings/Wedding albums",
                thanks = "Weddings/Thank-you cards";
  {
    Design d = design(invitations, "save the date", true, "3.jpg", 0, {});
    // Centred on the upright page: 300 + 1800 leaves 300 of the 2400 units on the right. The mask
    // is the one makeMasks saves as "arch window" under "Classic".
    d.places = {place(box(300, 350, 1800, 1700), 0, "Classic\\arch window.msk", QString(), true)};
    // Centred as well (950 + 250 = 1200), and starting 20 units above the picture's lower edge at
    // 2050, so that the rings touch it.
    d.clips = {{"Love\\golden rings.png", box(950, 2030, 500, 500), 0}};
    // In these builders a fourth argument of 2 goes with a negative offset and 0 with a positive
    // one. Change the two together.
    d.titles.push_back(title("Save the Date", 220, 0x00306080, 2, -120, "Z003"));
    out.push_back(d);
  }
  {
    Design d = design(invitations, "wedding invitation", false, "", 0x00F0F4F8, {});
    d.places = {place(box(200, 150, 1400, 1800), -2, QString(), kRoundedP, false),
                place(box(1750, 250, 1050, 1250), 3, QString(), kRoundedP, false)};
    d.clips = {{"Love\\rose.png", box(2150, 1480, 480, 480), -8}};
    d.titles.push_back(title("We're Getting Married", 190, 0x00504060, 2, -60, "Z003"));
    out.push_back(d);
  }
  {
    Design d = design(invitations, "golden invitation", true, "", 0x00FFFFFF, {});
    d.places = masked({place(box(350, 400, 1700, 1700))}, "Soft Edges\\soft oval.msk", false);
    // The portrait frame suits the upright page. It is drawn 1000 by 1250 with a band of 85, which
    // at 2400 by 3000 comes to 204 units, so the picture's box starts further in, at 350.
    d.pageFrame = "Classic\\gold portrait.frm";
    d.titles.push_back(title("Together Forever", 210, 0x00306090, 2, -330, "Z003"));
    out.push_back(d);
  }
  {
    Design d = design(albums, "first dance", false, "", 0x00FFFFFF, {});
    // The first picture covers the whole page, and the small one lies within its area at the lower
    // right.
    d.places = {place(box(0, 0, 3000, 2400)),
                place(box(2080, 1450, 780, 820), 4, QString(), kInstant, true)};
    d.titles.push_back(title("Just Married", 260, 0x00FFFFFF, 2, -130, "Z003", true, 0x00402020));
    // back() needs the title pushed just before; on an empty list it would be undefined behaviour.
    d.titles.back().centre = {900, 2150};
    out.push_back(d);
  }
  {
    Design d = design(albums, "our big day", false, "4.jpg", 0, {});
    d.places = {place(box(140, 140, 1700, 2120), 0, QString(), QString(), true)};
    // Three pictures stacked at y = 140, 860 and 1580. The step of 720 is the height of 660 plus a
    // gap of 60, and the column ends at x = 2860, which repeats the left margin of 140.
    for (int i = 0; i < 3; ++i)
      d.places.push_back(place(box(1960, 140 + i * 720, 900, 660), 0, QString(), QString(), true));
    d.clips = {{"Love\\heart garland.png", box(250, 1780, 700, 350), 0}};
    d.titles.push_back(title("Our Big Day", 200, 0x00FFFFFF, 0, 170, "Z003", true, 0x00404040));
    // 990 is the middle of the large picture (140 + 1700 / 2), so the title sits over that picture
    // and not in the middle of the page. Move it along with the box.
    d.titles.back().centre = {990, 300};
    out.push_back(d);
  }
  {
    Design d = design(albums, "wedding party", false, "5.jpg", 0,
                      masked(grid(L, S, 4, 2, 140, 60, 420, 140), "Classic\\rounded corners.msk"));
    // Both clips end above y = 420 (at 400 and 380), the same figure that is passed to grid()
    // above.
    d.clips = {{"Celebration\\champagne.png", box(40, 20, 380, 380), -10},
               {"Love\\two hearts.png", box(2600, 20, 360, 360), 10}};
    out.push_back(d);
  }
  {
    Design d = design(thanks, "thank you card", false, "", 0x00F6F8F4, {});
    d.places = scattered(3, 300, 1150, kInstantP, 900);
    d.titles.push_back(title("Thank You", 300, 0x00607050, 2, -100, "Z003"));
    out.push_back(d);
  }
  {
    // The page is upright, so grid() gets S before L. The flag and this order have to agree.
    Design d = design(
        thanks, "with gratitude", true, "6.jpg", 0,
        masked(grid(S, L, 2, 2, 170, 90, 170, 700), "Soft Edges\\soft rectangle.msk", false));
    // Centred at x = 1200 and ending exactly at the page's lower edge, 2700 + 300 = 3000.
    d.clips = {{"Love\\rose.png", box(950, 2700, 500, 300), 0}};
    d.titles.push_back(
        title("Thank You for Celebrating with Us", 120, 0x00505070, 2, -330, "DejaVu Serif"));
    out.push_back(d);
  }
}

void baby(std::vector<Design>& out) {
  const QString announcements = "Baby/Birth announcements", firstYear = "Baby/First year";
  {
    Design d = design(announcements, "welcome baby", true, "1.jpg", 0, {});
    d.places = {
        place(box(300, 300, 1800, 1800), 0, "Soft Edges\\soft circle.msk", QString(), false)};
    // The bear overlaps the lower right corner of the picture's box, which ends at 2100 both ways.
    d.clips = {{"Baby\\teddy bear.png", box(1750, 1900, 560, 560), 8},
               {"Celebration\\gold star.png", box(160, 160, 300, 300), -12}};
    d.titles.push_back(title("Welcome, Little One", 180, 0x00905030, 2, -260, "Z003"));
    out.push_back(d);
  }
  {
    Design d = design(announcements, "hello world", false, "2.jpg", 0, {});
    // The right column shares the large picture's top and bottom: 150 to 1150 and 1250 to 2250,
    // with 100 between. Its right edge at 2850 leaves the same margin of 150.
    d.places = {place(box(150, 150, 1700, 2100), 0, QString(), QString(), true),
                place(box(1980, 150, 870, 1000), 4, QString(), kRoundedP, false),
                place(box(1980, 1250, 870, 1000), -3, QString(), kRoundedP, false)};
    d.clips = {{"Baby\\footprints.png", box(1500, 1900, 400, 400), 0}};
    d.titles.push_back(title("Hello World", 210, 0x00FFFFFF, 0, 180, "Z003", true, 0x00804060));
    // 1000 is the middle of the large picture, 150 + 1700 / 2.
    d.titles.back().centre = {1000, 330};
    out.push_back(d);
  }
  {
    Design d = design(announcements, "our little star", true, "11.jpg", 0, {});
    d.places = {place(box(300, 250, 1800, 1800), 0, "Shapes\\star.msk", QString(), true)};
    // A mirrored pair: each star is 150 from its side of the page, since 1900 + 350 = 2250.
    d.clips = {{"Celebration\\gold star.png", box(150, 2200, 350, 350), -10},
               {"Celebration\\gold star.png", box(1900, 2200, 350, 350), 10}};
    d.titles.push_back(
        title("Our Little Star", 200, 0x0060D0F0, 2, -130, "Z003", true, 0x00402010));
    out.push_back(d);
  }
  {
    // Twelve circles for twelve months.
    Design d = design(firstYear, "month by month", false, "12.jpg", 0,
                      masked(grid(L, S, 4, 3, 200, 70, 420, 130), "Classic\\circle.msk"));
    d.clips = {{"Baby\\rattle.png", box(40, 30, 340, 340), -15}};
    d.titles.push_back(title("My First Year", 220, 0x00705030, 0, 90, "Z003"));
    out.push_back(d);
  }
  {
    Design d =
        design(firstYear, "first steps", false, "3.jpg", 0, scattered(4, 320, 950, kInstant));
    d.clips = {{"Baby\\footprints.png", box(1250, 1800, 500, 500), -10}};
    d.titles.push_back(title("First Steps", 210, 0x00506070, 2, -80, "Z003"));
    out.push_back(d);
  }
  {
    Design d = design(firstYear, "sweet dreams", true, "11.jpg", 0, {});
    // One wide cloud over two small ones. The lower boxes span the same 200 to 2200 as the upper
    // one, with 40 between them, and masked() gives the three of them one mask.
    d.places = masked({place(box(200, 200, 2000, 1700)), place(box(200, 2000, 980, 820)),
                       place(box(1220, 2000, 980, 820))},
                      "Shapes\\cloud.msk", false);
    d.clips = {{"Baby\\teddy bear.png", box(1850, 60, 420, 420), 10}};
    d.titles.push_back(title("Sweet Dreams", 190, 0x0080E0FF, 0, 90, "Z003"));
    out.push_back(d);
  }
}

void school(std::vector<Design>& out) {
  const QString firstDay = "School/First day", classPhotos = "School/Class photos",
                graduation = "School/Graduation";
  {
    Design d = design(firstDay, "first day of school", true, "9.jpg", 0, {});
    d.places = {place(box(250, 520, 1900, 1700), -2, QString(), kInstantP, true)};
    // Both clips start below the picture, whose box ends at 520 + 1700 = 2220.
    d.clips = {{"School\\pencil.png", box(1850, 2350, 480, 480), 0},
               {"School\\apple.png", box(120, 2380, 420, 420), -8}};
    d.titles.push_back(title("First Day of School", 180, 0x00FFFFFF, 0, 150, "Z003"));
    out.push_back(d);
  }
  {
    Design d =
        design(firstDay, "back to school", false, "8.jpg", 0, scattered(3, 420, 1050, kMat, 1000));
    d.clips = {{"School\\book.png", box(60, 1900, 460, 460), 0},
               {"Decorations\\paper clip.png", box(1400, 300, 260, 260), 0}};
    d.titles.push_back(title("Back to School", 220, 0x00204060, 0, 110, "DejaVu Serif"));
    out.push_back(d);
  }
  {
    // Five by three makes room for fifteen portraits. Unlike the other grids here, this one goes
    // to design() without a mask.
    Design d =
        design(classPhotos, "our class", false, "9.jpg", 0, grid(L, S, 5, 3, 130, 50, 430, 130));
    d.titles.push_back(title("Our Class", 240, 0x00FFFFFF, 0, 90, "Z003"));
    out.push_back(d);
  }
  {
    Design d = design(classPhotos, "my school year", true, "12.jpg", 0,
                      masked(grid(S, L, 2, 3, 150, 80, 500, 150), "Classic\\rounded corners.msk"));
    // Ends at y = 430, above the 500 passed to grid(), and at x = 2350, within the page's width of
    // 2400.
    d.clips = {{"School\\pencil.png", box(1950, 30, 400, 400), 0}};
    d.titles.push_back(title("My School Year", 200, 0x00306040, 0, 130, "DejaVu Serif"));
    out.push_back(d);
  }
  {
    Design d = design(graduation, "graduation day", false, "11.jpg", 0, {});
    d.places = {place(box(150, 150, 1800, 2100), 0, QString(), QString(), true),
                place(box(2080, 200, 780, 900), 5, QString(), kRoundedP, false),
                place(box(2080, 1250, 780, 900), -4, QString(), kRoundedP, false)};
    // The cap straddles the large picture's right edge at 1950 but stops at 2050, short of the
    // right column at 2080.
    d.clips = {{"School\\graduation cap.png", box(1550, 1750, 500, 500), -10}};
    d.titles.push_back(
        title("Congratulations, Graduate!", 150, 0x0060D0F0, 0, 120, "Z003", true, 0x00201008));
    // The middle of the large picture again, 150 + 1800 / 2.
    d.titles.back().centre = {1050, 330};
    out.push_back(d);
  }
  {
    Design d = design(graduation, "caps in the air", true, "1.jpg", 0, {});
    // The two lower pictures together are as wide as the upper one: 150 to 1150 and 1250 to 2250.
    d.places = {place(box(150, 600, 2100, 1500), 0, QString(), QString(), true),
                place(box(150, 2200, 1000, 650), -3, QString(), QString(), true),
                place(box(1250, 2200, 1000, 650), 3, QString(), QString(), true)};
    // The three clips stay in the strip above the pictures: they end at 540, 520 and 460, and the
    // first picture starts at 600.
    d.clips = {{"School\\graduation cap.png", box(180, 120, 420, 420), -20},
               {"School\\graduation cap.png", box(1800, 100, 420, 420), 18},
               {"Celebration\\confetti.png", box(1000, 60, 400, 400), 0}};
    d.titles.push_back(title("We Did It!", 220, 0x00603010, 0, 330, "Z003"));
    out.push_back(d);
  }
}

}  // namespace

// Appends only, so designs already in the list stay in front, and the order of the calls is the
// order in the list.
void addLifeEventDesigns(std::vector<Design>& designs) {
  weddings(designs);
  baby(designs);
  school(designs);
}

}  // namespace assetgen

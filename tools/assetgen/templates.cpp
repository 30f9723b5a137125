// Templates, made the way a user makes them: a page with photo places, masks,
// sub-frames, clip art, text and a page frame, saved through Save as Template.

#include "common.h"
#include "generators.h"
#include "template_design.h"
#include "translations.h"

#include "commands/edit_context.h"
#include "commands/page_settings_commands.h"
#include "commands/template_commands.h"
#include "commands/text_commands.h"
#include "core/asset_pictures.h"
#include "core/layer_kind.h"
#include "core/new_rot_layer.h"
#include "core/selection.h"
#include "imaging/parallel.h"
#include "imaging/picture_file.h"
#include "imaging/stderr_prompter.h"
#include "persistence/project_io.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <stdexcept>

namespace assetgen {

namespace {

using fotelle::Bitmap32;
using fotelle::Document;
using fotelle::TNewRotLayer;

// Builder::make() calls both of these helpers, so they are declared ahead of the class and defined
// after it.
QMap<QString, QString> textsOf(const QString& english);
QString templateFile(const QString& dir, const Design& design);

// Turns one Design into one saved template file. A Builder serves a single design: its prompter
// remembers errors, so buildDesigns() makes a new one per design and a failure in one cannot be
// blamed on another that runs beside it.
class Builder {
 public:
  explicit Builder(const QString& dir) : dir_(dir) {}

  // Fills the page settings, builds the page, then adds photo places, clip art, titles and the
  // page frame in that order, and saves. The first step that fails throws from need(), which
  // leaves the rest undone.
  void make(const Design& design) {
    Document d;
    // The sides stay 3000 x 2400 for a portrait design too; only Orientation below tells the two
    // apart. Portrait designs still give their boxes for a page 2400 wide and 3000 high.
    d.Settings.Width = 3000;
    d.Settings.Height = 2400;
    // The size the image settings dialog offers for these sides, in inches,
    // so a template opens on the list entry it really has.
    d.Settings.CollageSizeType = 0;
    // The result is unwrapped without a test, so these two sides must be a pair that
    // PredefinedSizeOf() knows. Change them here and above together.
    d.Settings.PredifineType = uint8_t(fotelle::PredefinedSizeOf(3000, 2400).value());
    d.Settings.WidthUnit = d.Settings.HeightUnit = fotelle::kUnitInch;
    d.Settings.Orientation = design.portrait ? 1 : 0;
    // An empty background name selects the plain colour. With a picture the design's colour is not
    // used, which is why such designs pass 0 for it.
    if (design.background.isEmpty()) {
      d.Settings.BKType = 1;
      d.Settings.BKColor = design.colour;
    } else {
      d.Settings.BKType = 2;
      d.Settings.BKImageFile = dir_ + "/background/" + design.background;
      d.Settings.BKImageFillType = 2;
    }
    // The page is built from the settings, so they must be complete by now, and the layers come
    // after it. An error told to the prompter here surfaces at the next need(), at the latest the
    // one around the save.
    d.RebuildPage(false, QSize(1280, 800), prompter_);
    d.setViewScale(0.2f, QSize(1280, 800));

    for (const Place& place : design.places) {
      // The small white bitmap just gives the layer some picture to hold; its place and size on
      // the page come from place.at.
      TNewRotLayer* l = d.addContentLayer(Bitmap32(10, 10, 0xFFFFFFFFu), fotelle::lkPlaceholder,
                                          place.at, QString(), false);
      l->beginUpdate();
      l->HintLine1 = "Double Click or";
      l->HintLine2 = "Drag Photo Here.";
      l->SetAngle(place.angle);
      // An empty name means no mask. Otherwise the layer gets both the pixels and the name they
      // were loaded by, and the two must stay in step. The sub-frame below follows the same rule.
      if (!place.mask.isEmpty()) {
        Bitmap32 mask;
        need(fotelle::LoadMaskAsset(dir_, place.mask, mask), place.mask);
        l->SetMask(mask);
        l->MaskName = place.mask;
      }
      if (!place.subFrame.isEmpty()) {
        Bitmap32 picture, mask;
        need(fotelle::LoadSubFrameAsset(dir_, place.subFrame, picture, mask), place.subFrame);
        l->SetSubFrame(picture, mask);
        l->SubFrameName = place.subFrame;
      }
      // Offsets, opacity and softness are set first and the shadow is switched on last, when its
      // values are already in place.
      if (place.shadow) {
        l->ShadowOffsetX = 18;
        l->ShadowOffsetY = 22;
        l->SetShadowOpacity(45);
        l->ShadowSoftness = 6;
        l->SetShadow(true);
      }
      // Refresh() comes after mask, sub-frame and shadow have been set, and still inside the
      // update bracket opened above.
      l->Refresh();
      l->endUpdate();
    }
    for (const Clip& clip : design.clips) {
      Bitmap32 picture;
      // Clip names carry their folder, as in "Love\red heart.png", and are looked up below
      // Cliparts. The short name, not the full path, goes into the layer and into the error text.
      const QString path = fotelle::confinedPath(dir_ + "/Cliparts", clip.name);
      need(fotelle::LoadPictureFile(path, picture, prompter_), clip.name);
      // The draw mode belongs to the bitmap, so it is chosen before the layer is made from it.
      picture.drawMode = fotelle::DrawMode::dmBlend;
      TNewRotLayer* l = d.addContentLayer(picture, fotelle::lkClipart, clip.at, clip.name);
      l->SetAngle(clip.angle);
    }
    // The text commands work on an EditContext, as they do in the editor. The history and hooks
    // exist to complete it and go away when make() returns.
    fotelle::TUnReDo history;
    fotelle::EditorHooks hooks;
    fotelle::EditContext edit{d, history, hooks, prompter_, dir_, QSize(1280, 800)};
    for (const Title& title : design.titles) {
      fotelle::TextPageState page;
      page.text = title.text;
      page.fontFamily = title.family;
      page.sizeText = QString::number(title.size);
      page.color = title.color;
      page.style = title.style;
      page.paraAlign = 1;
      // A title placed by hand keeps its place in every language.
      const bool placed = title.centre.x() >= 0;
      page.hAlign = placed ? 3 : title.hAlign;
      page.vAlign = placed ? 3 : title.vAlign;
      page.outlineOn = title.outline;
      page.outlineColor = title.outlineColor;
      page.outlineWidth = 8;
      // An outline rules out a shadow: a title that asks for both gets the outline alone.
      page.shadow = !title.outline && title.shadow;
      fotelle::TextOutcome out = fotelle::InsertText(edit, page, {});
      need(out.layer != nullptr, title.text);
      // Insert Text draws the lines flush left; Modify Text, as a user
      // would run it next, draws them with the paragraph's alignment.
      if (title.text.contains('\n')) {
        // The result is taken again because the steps below must work on the layer that
        // ModifyText() returns, and its size may differ from the one inserted.
        out = fotelle::ModifyText(edit, page);
        need(out.layer != nullptr, title.text);
      }
      // Read after the last text command, since the shift is worked out from the box the finished
      // text really has.
      FloatRect r = out.layer->Location;
      // Moves the middle of the box to the wanted centre. With centre x 1500 and a box from 900 to
      // 1900 the middle is 1400, so dx is 100 and the box becomes 1000 to 2000. A negative x
      // leaves the box where the alignment put it.
      const float dx = title.centre.x() < 0 ? 0 : float(title.centre.x()) - (r.Left + r.Right) / 2;
      // A negative centre y falls back to shiftY, which is a distance and not a position: -120
      // raises the title by 120.
      const float dy =
          title.centre.y() < 0 ? title.shiftY : float(title.centre.y()) - (r.Top + r.Bottom) / 2;
      // The same shift goes to opposite edges, so the box moves without being resized and the text
      // is not stretched.
      if (dx != 0 || dy != 0)
        out.layer->SetLocation({r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy});
      // The template opens in the user's language (see TranslateTemplateTexts).
      out.layer->TextTranslations = title.texts.isEmpty() ? textsOf(title.text) : title.texts;
      // The text drawn on the page must be the English entry. This matters for a design that
      // brings its own texts: a map without "en", or with other wording there, stops the run.
      need(out.layer->TextTranslations.value("en") == title.text, title.text);
    }
    // The frame is loaded after photos, clip art and titles are in the document. A null result
    // counts as failure.
    if (!design.pageFrame.isEmpty())
      need(fotelle::LoadPageFrame(d, dir_, design.pageFrame, prompter_) != nullptr,
           design.pageFrame);
    // InsertText() and the layer calls may leave something selected; the template is saved with no
    // selection.
    fotelle::DeselectAll(d);

    const QString file = templateFile(dir_, design);
    // mkpath() also makes missing parents, which a category of several levels such as Calendar and
    // its year needs.
    QDir().mkpath(QFileInfo(file).absolutePath());
    fotelle::TFileHead head = fotelle::defaultFileHead();
    QString projectPath;
    const fotelle::Translator english;
    fotelle::ProjectContext project{d,         head,    projectPath,     dir_,
                                    prompter_, english, QSize(1280, 800)};
    // A library written again replaces its templates without asking.
    if (QFile::exists(file)) {
      // A template is a file plus a folder beside it: "four square.fcg" goes with "four
      // square_FCG". Both are removed, so that pictures of the earlier template do not stay behind
      // in the folder.
      QFile::remove(file);
      fotelle::DeleteFolderTree(QFileInfo(file).absolutePath() + "/" +
                                QFileInfo(file).completeBaseName() + "_FCG");
    }
    // Last check of the run: it also catches an error that was reported since the previous need().
    need(fotelle::SaveAsTemplate(project, file), file);
  }

 private:
  // Throws if the step failed or if the prompter has seen an error at any time so far. The error
  // state is not cleared here, so trouble in a step without its own check is reported under the
  // name of the next step that has one.
  void need(bool ok, const QString& what) {
    if (!ok || prompter_.sawError())
      throw std::runtime_error(("template asset failed: " + what).toStdString());
  }
  // Root of the asset library; backgrounds, clip art, masks, frames and the finished templates are
  // all reached from it.
  QString dir_;
  fotelle::StderrPrompter prompter_;
};

// A title's texts by locale: English and its row of templateTexts().
QMap<QString, QString> textsOf(const QString& english) {
  // Throws when the table has no row for this text, so a new title needs its translations before
  // its template can be made.
  const Translation& row = templateText(english);
  QMap<QString, QString> texts{{"en", english}};
  // language.text is a pointer to a member of Translation, so row.*language.text picks that
  // language's column from the row.
  for (const Language& language : languages())
    texts.insert(QString::fromUtf8(language.locale), QString::fromUtf8(row.*language.text));
  return texts;
}

// Used both to save a template and to find its picture later, so the two agree. Category "Grids"
// and name "four square" give template/Grids/four square.fcg below dir.
QString templateFile(const QString& dir, const Design& design) {
  return dir + "/template/" + design.category + "/" + design.name + ".fcg";
}

}  // namespace

// Covers what most titles need. The centre, hAlign, shadow and own texts keep the values Title
// starts with; a design that wants others sets them on the result.
Title title(const QString& text, int size, int32_t colour, uint8_t vAlign, float shiftY,
            const QString& family, bool outline, int32_t outlineColour, uint8_t style) {
  Title t;
  t.text = text;
  t.family = family;
  t.size = size;
  t.color = colour;
  t.vAlign = vAlign;
  t.outline = outline;
  t.outlineColor = outlineColour;
  t.style = style;
  t.shiftY = shiftY;
  return t;
}

// Takes a corner and a size, while FloatRect stores edges: box(2050, 1240, 840, 1050) has its
// right edge at 2890 and its bottom at 2290.
FloatRect box(double l, double t, double w, double h) {
  return {float(l), float(t), float(l + w), float(t + h)};
}

// Empty mask and sub-frame names mean a plain photo place, as make() tests for them.
Place place(FloatRect at, float angle, const QString& mask, const QString& subFrame, bool shadow) {
  Place p;
  p.at = at;
  p.angle = angle;
  p.mask = mask;
  p.subFrame = subFrame;
  p.shadow = shadow;
  return p;
}

// Titles, clip art and the page frame are not arguments; a design that has them adds them to the
// result before it goes into the list.
Design design(const QString& category, const QString& name, bool portrait,
              const QString& background, int32_t colour, std::vector<Place> places) {
  Design d;
  d.category = category;
  d.name = name;
  d.portrait = portrait;
  d.background = background;
  d.colour = colour;
  d.places = std::move(places);
  return d;
}

// `count` prints laid across the page like photos dropped on a table.
std::vector<Place> scattered(int count, double top, double height, const QString& frame,
                             double width) {
  std::vector<Place> places;
  // Lays the prints over a landscape page 3000 wide. Four prints give a step of 675 and, with no
  // width asked for, a width of 795, so neighbours overlap by 120. The last one then ends at 2970
  // whatever the count. A count of 0 gives an empty list.
  const double step = (3000 - 300.0) / count;
  const double w = width > 0 ? width : step + 120;
  for (int i = 0; i < count; ++i) {
    // Odd prints hang lower by 35 % of the height, so the row needs 1.35 times the height below
    // top.
    const double y = top + (i % 2) * height * 0.35;
    // The angles run -6, 0, 6, -3, 3 degrees and then repeat. They follow from the index and not
    // from chance, so a new run gives the same page.
    places.push_back(place(box(150 + i * step, y, w, height), float(((i * 7) % 5 - 2) * 3),
                           QString(), frame, true));
  }
  return places;
}

// Works on its own copy of the list, so the result of grid() can be passed straight in. Both mask
// and shadow are overwritten, also with an empty name or false; angle, box and sub-frame stay.
std::vector<Place> masked(std::vector<Place> places, const QString& mask, bool shadow) {
  for (Place& p : places) {
    p.mask = mask;
    p.shadow = shadow;
  }
  return places;
}

// Evenly spaced cells: `cols` x `rows` inside the page less `margin`, `gap`
// between cells.
std::vector<Place> grid(int pageW, int pageH, int cols, int rows, double margin, double gap,
                        double top, double bottom) {
  std::vector<Place> places;
  // A negative top or bottom means "same as the margin"; 0 is a real value and puts the cells at
  // the page's edge. A larger value keeps a strip free for a title.
  const double t = top < 0 ? margin : top, b = bottom < 0 ? margin : bottom;
  // What the margins and gaps leave is shared out evenly. Three columns on 3000 with margin 150
  // and gap 90 are (3000 - 300 - 180) / 3 = 840 wide. The cells are listed row by row, from the
  // left.
  const double cw = (pageW - 2 * margin - (cols - 1) * gap) / cols;
  const double ch = (pageH - t - b - (rows - 1) * gap) / rows;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      places.push_back(place(box(margin + c * (cw + gap), t + r * (ch + gap), cw, ch)));
  return places;
}

// Works in two passes. The folder pictures need the templates' own pictures, so they are copied
// after all templates are made, one by one in list order. Two designs must not share category and
// name, as they would write the same file at the same time.
void buildDesigns(const QString& dir, const std::vector<Design>& designs) {
  // Each template is a document of its own, so they are made side by side;
  // what one writes does not depend on the others or on the order.
  fotelle::ParallelFor(int(designs.size()), [&](int i) { Builder(dir).make(designs[size_t(i)]); });
  // The picture of every folder on the way (category, folders and products
  // inside it) in the browser: its first template.
  const QString root = QDir::cleanPath(dir + "/template");
  for (const Design& d : designs) {
    const QString file = templateFile(dir, d);
    // Climbs from the template's folder to the root and stops there because the path is no longer
    // than root. For a template in Calendar/<year> it visits the year, then Calendar. The lengths
    // compare properly for an absolute dir, as absolutePath() is absolute.
    for (QString folder = QFileInfo(file).absolutePath(); folder.size() > root.size();
         folder = QFileInfo(folder).absolutePath()) {
      // The first design in the list that lies below a folder gives it its picture; later ones
      // find the file there and leave it.
      if (!QFile::exists(folder + ".jpg"))
        QFile::copy(fotelle::TemplateThumbPath(file), folder + ".jpg");
    }
  }
}

// Renews the templates of one year and leaves the other years and categories alone.
void makeCalendar(const QString& dir, int year) {
  const QString folder = dir + "/template/Calendar/" + QString::number(year);
  QDir(folder).removeRecursively();
  // The year's picture lies beside its folder, not inside it, so removing the folder does not
  // remove it. Left there, it would be kept by buildDesigns(), which skips pictures that exist.
  QFile::remove(folder + ".jpg");
  std::vector<Design> designs;
  addCalendarDesigns(designs, year);
  buildDesigns(dir, designs);
}

// Clears the whole template tree first, so a design taken out of the list leaves no file behind.
// The designs are then collected and built in one go; their order matters, since the first in a
// folder becomes its picture.
void makeTemplates(const QString& dir, int calendarYear) {
  QDir(dir + "/template").removeRecursively();
  const int L = 3000, S = 2400;  // the page's long and short side
  // One mat for prints wider than high, one for upright prints. The sub-frame should be chosen to
  // suit the shape of the box it goes on.
  const QString mat = "Modern\\gallery mat landscape.frm",
                matP = "Modern\\gallery mat portrait.frm";
  std::vector<Design> designs;

  // Grids: even spacing.
  designs.push_back(design("Grids", "four square", false, "3.jpg", 0, grid(L, S, 2, 2, 120, 80)));
  designs.push_back(design("Grids", "six tiles", false, "1.jpg", 0, grid(L, S, 3, 2, 110, 60)));
  {
    // The bottom value of 520 leaves a strip below the columns, which end at 2400 - 520 = 1880,
    // and the title goes there.
    Design d = design("Grids", "three columns", false, "", 0x00F4F1EC,
                      grid(L, S, 3, 1, 150, 90, 150, 520));
    d.titles.push_back(title("Our Weekend", 190, 0x00404040, 2, -120, "DejaVu Serif", false, 0, 2));
    designs.push_back(d);
  }
  // Portrait grids pass the sides swapped, S before L. grid() knows nothing of the orientation
  // flag, so the two must be changed together.
  designs.push_back(
      design("Grids", "portrait quartet", true, "4.jpg", 0, grid(S, L, 2, 2, 120, 80)));
  designs.push_back(design("Grids", "nine tiles", true, "5.jpg", 0, grid(S, L, 3, 3, 100, 50)));
  {
    // Here the strip is at the top: the first row starts at 420 and the title sits above it.
    Design d =
        design("Grids", "twelve memories", false, "9.jpg", 0, grid(L, S, 4, 3, 130, 50, 420, 130));
    d.titles.push_back(title("Twelve Months", 230, 0x00FFFFFF, 0, 90));
    designs.push_back(d);
  }

  // Hero: one large photo and smaller ones.
  {
    Design d = design("Hero", "hero left", false, "3.jpg", 0, {});
    // The large photo ends at 1970 and the column starts at 2050, a gap of 80. The two small ones
    // leave the same gap between 1160 and 1240 and end at 2290, level with the large one.
    d.places = {place(box(110, 110, 1860, 2180), 0, QString(), QString(), true),
                place(box(2050, 110, 840, 1050), 0, QString(), QString(), true),
                place(box(2050, 1240, 840, 1050), 0, QString(), QString(), true)};
    designs.push_back(d);
  }
  {
    Design d = design("Hero", "hero on top", false, "1.jpg", 0, {});
    d.places.push_back(place(box(100, 100, 2800, 1400)));
    // The large photo ends at 1500, so starting the row at 1560 repeats the gap of 60 between its
    // cells.
    for (const Place& p : grid(L, S, 3, 1, 100, 60, 1560, 100)) d.places.push_back(p);
    designs.push_back(d);
  }
  {
    Design d = design("Hero", "portrait story", true, "4.jpg", 0, {});
    d.places = {place(box(120, 120, 2160, 1800), 0, QString(), QString(), true),
                place(box(120, 2010, 1050, 870), 0, QString(), QString(), true),
                place(box(1230, 2010, 1050, 870), 0, QString(), QString(), true)};
    designs.push_back(d);
  }
  {
    Design d = design("Hero", "side column", true, "", 0x00705030, {});
    d.places.push_back(place(box(100, 100, 1500, 2800)));
    // A step of 940 for cells 860 high leaves 80 between them.
    for (int i = 0; i < 3; ++i) d.places.push_back(place(box(1680, 100 + i * 940, 620, 860)));
    designs.push_back(d);
  }
  {
    Design d = design("Hero", "postcard", false, "", 0x00FFFFFF, {});
    // The photo that fills the page is listed first, so the small framed print is added after it
    // and lies on top.
    d.places.push_back(place(box(0, 0, 3000, 2400)));
    d.places.push_back(place(box(2180, 120, 700, 560), -4, QString(), mat, true));
    d.titles.push_back(
        title("Greetings from the Coast", 190, 0x00FFFFFF, 2, -140, "Z003", true, 0x00503010));
    designs.push_back(d);
  }
  {
    Design d = design("Hero", "framed moment", true, "", 0x00FFFFFF, {});
    d.places.push_back(place(box(0, 0, 2400, 3000)));
    d.pageFrame = "Classic\\gold portrait.frm";
    d.titles.push_back(title("Forever", 300, 0x00FFFFFF, 2, -300, "Z003", true, 0x00204060));
    designs.push_back(d);
  }

  // Scrapbook: scattered prints with white borders and shadows.
  {
    Design d = design("Scrapbook", "three prints", false, "10.jpg", 0, {});
    d.places = {place(box(180, 300, 1100, 850), -7, QString(), mat, true),
                place(box(1000, 1150, 1150, 880), 5, QString(), mat, true),
                place(box(1750, 250, 1050, 820), 8, QString(), mat, true)};
    // A clip is a name below Cliparts, a box and an angle. Clips are added after all photos, so
    // tape and pins lie on the prints.
    d.clips = {{"Decorations\\washi tape.png", box(1900, 80, 380, 380), 0}};
    designs.push_back(d);
  }
  {
    Design d = design("Scrapbook", "four prints", false, "8.jpg", 0, {});
    d.places = {place(box(150, 180, 1150, 900), 6, QString(), mat, true),
                place(box(1500, 150, 1250, 950), -5, QString(), mat, true),
                place(box(250, 1250, 1200, 920), -4, QString(), mat, true),
                place(box(1620, 1230, 1150, 900), 7, QString(), mat, true)};
    d.clips = {{"Decorations\\push pin.png", box(1300, 60, 260, 260), 0}};
    designs.push_back(d);
  }
  {
    Design d = design("Scrapbook", "holiday pile", false, "6.jpg", 0, {});
    d.places = {place(box(100, 150, 1000, 780), -9, QString(), mat, true),
                place(box(1050, 120, 1000, 780), 4, QString(), mat, true),
                place(box(1950, 220, 950, 740), -3, QString(), mat, true),
                place(box(400, 1250, 1050, 800), 6, QString(), mat, true),
                place(box(1550, 1200, 1100, 830), -6, QString(), mat, true)};
    d.clips = {{"Nature\\sun.png", box(2550, 1900, 380, 380), 0}};
    designs.push_back(d);
  }
  {
    Design d = design("Scrapbook", "portrait memories", true, "7.jpg", 0, {});
    d.places = {place(box(160, 200, 1450, 1150), -6, QString(), mat, true),
                place(box(800, 1200, 1450, 1150), 5, QString(), mat, true),
                place(box(200, 2150, 1100, 700), -3, QString(), mat, true)};
    d.clips = {{"Celebration\\balloon bunch.png", box(1700, 2250, 600, 600), 0}};
    designs.push_back(d);
  }
  {
    Design d = design("Scrapbook", "love notes", false, "2.jpg", 0, {});
    d.places = {place(box(300, 350, 1100, 1300), -6, QString(), matP, true),
                place(box(1600, 450, 1100, 1300), 5, QString(), matP, true)};
    d.clips = {{"Love\\heart garland.png", box(900, 1700, 1200, 600), 0},
               {"Love\\red heart.png", box(1320, 150, 360, 360), 8}};
    designs.push_back(d);
  }
  {
    Design d = design("Scrapbook", "film roll", false, "11.jpg", 0, {});
    // The strips turn -3, 0 and 3 degrees, and a step of 930 for a width of 900 keeps them 30
    // apart before turning.
    for (int i = 0; i < 3; ++i)
      d.places.push_back(place(box(150 + i * 930, 650, 900, 1100),
                               float(i == 1 ? 0 : (i == 0 ? -3 : 3)), QString(),
                               "Playful\\film strip portrait.frm", true));
    d.titles.push_back(title("Movie Night", 200, 0x0060D0FF, 0, 180, "DejaVu Sans", false, 0, 1));
    designs.push_back(d);
  }

  // Shapes: masked photos.
  {
    Design d = design("Shapes", "three hearts", false, "2.jpg", 0, {});
    // (i - 1) * -6 turns the hearts 6, 0 and -6 degrees, the outer two in opposite directions.
    for (int i = 0; i < 3; ++i)
      d.places.push_back(place(box(150 + i * 930, 500, 840, 800), float((i - 1) * -6),
                               "Shapes\\heart.msk", QString(), true));
    d.titles.push_back(title("With Love", 300, 0x005A32C8, 2, -250));
    designs.push_back(d);
  }
  {
    Design d = design("Shapes", "circles", false, "12.jpg", 0, {});
    // Odd circles sit 500 lower. A step of 730 for boxes 720 wide lets the four reach from 60 to
    // 2970.
    for (int i = 0; i < 4; ++i)
      d.places.push_back(place(box(60 + i * 730, 600 + (i % 2) * 500, 720, 540), 0,
                               "Classic\\circle.msk", QString(), true));
    designs.push_back(d);
  }
  {
    Design d = design("Shapes", "golden ovals", false, "", 0x00E8F0F5, {});
    d.places = {place(box(300, 350, 1150, 1500), 0, "Classic\\oval.msk", QString(), true),
                place(box(1550, 350, 1150, 1500), 0, "Classic\\oval.msk", QString(), true)};
    d.pageFrame = "Classic\\gold landscape.frm";
    d.titles.push_back(title("Together", 260, 0x00306090, 2, -200));
    designs.push_back(d);
  }
  {
    Design d = design("Shapes", "stars and dreams", true, "11.jpg", 0, {});
    d.places = {place(box(200, 200, 2000, 1600), 0, "Soft Edges\\soft oval.msk", QString(), false),
                place(box(150, 1850, 1000, 1000), -8, "Shapes\\star.msk", QString(), true),
                place(box(1250, 1850, 1000, 1000), 8, "Shapes\\star.msk", QString(), true)};
    designs.push_back(d);
  }
  {
    Design d = design("Shapes", "honeycomb", false, "3.jpg", 0, {});
    // Rows of three, four and three cells, each row centred on the page. The
    // hexagon fills about 80 % of its mask either way, so a cell 0.88 times as
    // high as wide keeps it regular.
    const double w = 700, h = 614, gap = 20;
    for (int r = 0; r < 3; ++r) {
      const int count = r == 1 ? 4 : 3;
      // Three cells take 2140 and start at 430; four take 2860 and start at 70. The difference of
      // 360 is half a cell and its gap, which sets neighbouring rows off against each other like a
      // honeycomb.
      const double left = (L - (count * w + (count - 1) * gap)) / 2;
      for (int c = 0; c < count; ++c)
        d.places.push_back(place(box(left + c * (w + gap), 230 + r * (h + 40), w, h), 0,
                                 "Shapes\\hexagon.msk", QString(), true));
    }
    designs.push_back(d);
  }
  {
    Design d = design("Shapes", "painted edges", true, "4.jpg", 0, {});
    d.places = {place(box(150, 150, 2100, 1500), 0, "Brush\\watercolour.msk", QString(), false),
                place(box(150, 1750, 1020, 1100), 0, "Brush\\torn paper.msk", QString(), true),
                place(box(1230, 1750, 1020, 1100), 0, "Brush\\brushed oval.msk", QString(), true)};
    designs.push_back(d);
  }

  addOccasionDesigns(designs);
  addLifeEventDesigns(designs);
  addHolidayDesigns(designs);
  addCalendarDesigns(designs, calendarYear);
  // All designs go in with one call, so the folder pictures are picked with the full list in view.
  buildDesigns(dir, designs);
}

}  // namespace assetgen

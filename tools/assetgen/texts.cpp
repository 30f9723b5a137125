// Interface pictures, language files and the help page.

#include "common.h"
#include "generators.h"
#include "translations.h"

#include "i18n/ini_file.h"
#include "i18n/language.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QPainterPath>

namespace assetgen {

namespace {

// Draws one state of a button and writes it as a bitmap. The pressed state swaps the two colours
// of the gradient, so the darker one moves to the top and the button looks pushed in.
void button(const QString& path, QColor top, QColor bottom, bool pressed) {
  // 98 x 60 picture buttons; the program writes the caption on them.
  QImage img = canvas(98, 60, Qt::white);
  QPainter p(&img);
  hint(p);
  QLinearGradient g(0, 0, 0, 60);
  g.setColorAt(0, pressed ? bottom : top);
  g.setColorAt(1, pressed ? top : bottom);
  QPainterPath shape;
  // The shape keeps one pixel clear on each side, so the outline, drawn half outside the path, is
  // not cut off at the picture's edge.
  shape.addRoundedRect(QRectF(1, 1, 96, 58), 8, 8);
  p.fillPath(shape, g);
  p.setPen(QPen(bottom.darker(130), 1.5));
  p.drawPath(shape);
  // The painter must let go of the image before it is written; the pictures below end theirs for
  // the same reason.
  p.end();
  writeBmp(path, img);
}

}  // namespace

// Draws the interface pictures in code, each in a block of its own so that its image and painter
// end with it. They go to the resource folder, except the pan mark.
void makeResources(const QString& dir) {
  const QString r = dir + "/resource/";
  {
    // The splash: the program draws "LOADING..." at (170, 125).
    QImage img = canvas(450, 179);
    QPainter p(&img);
    hint(p);
    QPainterPath card;
    card.addRoundedRect(QRectF(0, 0, 450, 179), 18, 18);
    QLinearGradient g(0, 0, 450, 179);
    g.setColorAt(0, QColor(32, 110, 160));
    g.setColorAt(1, QColor(120, 60, 140));
    p.fillPath(card, g);
    const QColor tiles[] = {{250, 190, 80}, {240, 110, 120}, {120, 200, 170}};
    for (int i = 0; i < 3; ++i) {
      p.save();
      // The origin moves to the tile's centre before the turn, so a tile turns about its own
      // middle. The centres lie at 80, 106 and 132 with angles -14, 0 and 14. Saving and restoring
      // keeps one tile's transform out of the next, and later tiles cover earlier ones.
      p.translate(80 + i * 26, 86);
      p.rotate(-14 + i * 14);
      p.setPen(QPen(Qt::white, 5));
      p.setBrush(tiles[i]);
      p.drawRect(QRectF(-38, -46, 76, 92));
      p.restore();
    }
    QFont f("DejaVu Sans", 34, QFont::Bold);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(170, 40, 270, 60), Qt::AlignLeft | Qt::AlignVCenter, "Fotelle");
    QFont small("DejaVu Sans", 10);
    p.setFont(small);
    p.setPen(QColor(255, 255, 255, 200));
    // This line's box ends at 116, short of the height where the program writes its loading text.
    p.drawText(QRectF(172, 92, 270, 24), Qt::AlignLeft | Qt::AlignVCenter, "photo collages");
    p.end();
    writePng(r + "start.png", img);
  }
  {
    QImage img = canvas(20, 20);
    QPainter p(&img);
    hint(p);
    p.setPen(QPen(QColor(90, 90, 95), 2.5));
    p.setBrush(Qt::NoBrush);
    // The shackle is drawn first and reaches down to 14; the body, which starts at 8.5, then
    // covers its lower part.
    p.drawRoundedRect(QRectF(5, 2, 10, 12), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 170, 40));
    p.drawRoundedRect(QRectF(3, 8.5, 14, 10), 2, 2);
    p.setBrush(QColor(90, 60, 10));
    p.drawEllipse(QPointF(10, 13), 1.6, 1.6);
    p.end();
    writePng(r + "lock.png", img);
  }
  {
    QImage img = canvas(20, 20);
    QPainter p(&img);
    hint(p);
    QPainterPath tri;
    tri.moveTo(10, 1.5);
    tri.lineTo(19, 18);
    tri.lineTo(1, 18);
    tri.closeSubpath();
    p.setPen(QPen(QColor(150, 90, 0), 1.2));
    p.setBrush(QColor(255, 200, 30));
    p.drawPath(tri);
    // The round cap matters for the point of the exclamation mark: drawPoint() with this pen gives
    // a round dot as wide as the stroke.
    p.setPen(QPen(QColor(40, 30, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 7), QPointF(10, 12));
    p.drawPoint(QPointF(10, 15.5));
    p.end();
    writePng(r + "warning.png", img);
  }
  {
    // The pan mark of a photo's selection frame: four arrows.
    QImage img = canvas(24, 24);
    QPainter p(&img);
    hint(p);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(30, 120, 200));
    p.drawEllipse(QRectF(1, 1, 22, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // One arrow pointing up from the origin is drawn four times, a quarter turn apart, around the
    // middle of the picture at (12, 12). Its tip is 9 from the centre, inside the circle of radius
    // 11.
    for (int i = 0; i < 4; ++i) {
      p.save();
      p.translate(12, 12);
      p.rotate(i * 90);
      QPolygonF arrow;
      arrow << QPointF(0, -9) << QPointF(4, -5) << QPointF(1.2, -5) << QPointF(1.2, 0)
            << QPointF(-1.2, 0) << QPointF(-1.2, -5) << QPointF(-4, -5);
      p.drawPolygon(arrow);
      p.restore();
    }
    p.end();
    // This picture lies in dir itself and not in the resource folder.
    writePng(dir + "/cursor.png", img);
  }
  // Three states for each button. The pressed one keeps the normal top colour, takes a darker
  // bottom colour and has them swapped by button().
  button(r + "clipart/clipart_normal.bmp", QColor(250, 150, 90), QColor(225, 100, 60), false);
  button(r + "clipart/clipart_on.bmp", QColor(255, 175, 115), QColor(240, 120, 75), false);
  button(r + "clipart/clipart_down.bmp", QColor(250, 150, 90), QColor(205, 85, 50), true);
  button(r + "text/text_normal.bmp", QColor(90, 160, 230), QColor(50, 115, 200), false);
  button(r + "text/text_on.bmp", QColor(115, 180, 240), QColor(65, 135, 215), false);
  button(r + "text/text_down.bmp", QColor(90, 160, 230), QColor(40, 100, 180), true);
}

// Writes the blank template first and then one file per language, with the same keys in the same
// order: program texts, library names, month captions.
void makeLanguages(const QString& dir) {
  // Both tables are checked before a file is written, so a row with a gap in it stops the run
  // early.
  requireComplete(translations(), "translations.cpp");
  requireComplete(libraryNames(), "library_names.cpp");
  // Holds pointers into the table that translations() returns by reference, so that table must
  // stay as it is while the map is used. If an English text occurs twice, the later row wins.
  QHash<QString, const Translation*> byKey;
  for (const Translation& t : translations()) byKey.insert(QString::fromUtf8(t.english), &t);
  const QStringList& keys = fotelle::englishTexts();
  const QString folder = dir + "/Languages/";
  // The folder is made from a path with a file name at its end; "x" fills that place and no such
  // file is written.
  ensureFolder(folder + "x");

  // The translators' template: every text of the program, values left blank.
  fotelle::IniWriter blank;
  blank.section("Info");
  blank.value("Language", QString());
  blank.value("Locale", QString());
  blank.section("String");
  for (const QString& key : keys) blank.value(key, QString());
  for (const Translation& name : libraryNames())
    blank.value(QString::fromUtf8(name.english), QString());
  // The key is the English caption, such as "01 January", in this file and in the language files
  // alike.
  for (int month = 1; month <= 12; ++month) blank.value(monthCaption(month, "en"), QString());
  if (!blank.save(folder + "template.ini")) throw std::runtime_error("cannot write template.ini");

  // Every text of the program is translated into each shipped language: a
  // text added without its translations stops the build here, so the files
  // cannot drift from the program.
  QStringList untranslated;
  // Collects all missing texts before throwing, so one run names them all.
  for (const QString& key : keys)
    if (!byKey.contains(key)) untranslated << key;
  if (!untranslated.isEmpty()) {
    throw std::runtime_error(
        "no translations for these texts (tools/assetgen/translations.cpp): \"" +
        untranslated.join("\", \"").toStdString() + "\"");
  }

  // language.text selects the column of the tables, so the same loop body serves all languages.
  for (const Language& language : languages()) {
    fotelle::IniWriter ini;
    ini.section("Info");
    ini.value("Language", QString::fromUtf8(language.name));
    // Qt's own dialog texts follow the language through this locale.
    ini.value("Locale", QString::fromUtf8(language.locale));
    ini.section("String");
    // The lookup cannot give a null pointer here, because the check above has stopped the run if a
    // key had no row.
    for (const QString& key : keys)
      ini.value(key, QString::fromUtf8(byKey.value(key)->*language.text));
    for (const Translation& name : libraryNames())
      ini.value(QString::fromUtf8(name.english), QString::fromUtf8(name.*language.text));
    // The calendar's month pages, named from the locale's own month names.
    for (int month = 1; month <= 12; ++month) {
      // Both captions come from monthCaption(), with the English one as key and the one in the
      // file's locale as value.
      ini.value(monthCaption(month, "en"), monthCaption(month, QString::fromUtf8(language.locale)));
    }
    if (!ini.save(folder + language.file)) throw std::runtime_error("cannot write a language file");
  }
}

void makeHelp(const QString& dir) {
  // One page per language, from help/<locale>.html compiled into the
  // generator; the English one is the help's index, the others lie in a folder
  // named by their locale (fotelle::HelpPage picks the user's).
  static const char* const kStyle = R"(<style>
body { font-family: "DejaVu Sans", Arial, sans-serif; max-width: 52em; margin: 2em auto;
       padding: 0 1em; color: #2b2b2b; line-height: 1.5; }
h1 { color: #206ea0; } h2 { color: #6a3c8c; border-bottom: 1px solid #ddd; padding-bottom: .2em; }
kbd { background: #f2f2f2; border: 1px solid #ccc; border-radius: 3px; padding: 0 .3em; }
.tip { background: #fff7e0; border-left: 4px solid #f0b030; padding: .5em 1em; }
</style>)";
  // languages() leaves English out, so it is put in by hand.
  QStringList locales{"en"};
  for (const Language& language : languages()) locales << QString::fromUtf8(language.locale);
  for (const QString& locale : locales) {
    // The path starts with ":/", so the page is read from the program's built-in Qt resources; a
    // language whose page was not compiled in stops the run.
    QFile page(":/help/" + locale + ".html");
    if (!page.open(QIODevice::ReadOnly))
      throw std::runtime_error("no help page for " + locale.toStdString() +
                               " (tools/assetgen/help/" + locale.toStdString() + ".html)");
    QByteArray html = page.readAll();
    // The shared style goes in where the page has this marker. A page without the marker is
    // written as it is, with no style added.
    html.replace("<!-- style -->", kStyle);
    // English goes to help/index.html, another language to help/<locale>/index.html.
    writeText(
        dir + (locale == "en" ? QString("/help/index.html") : "/help/" + locale + "/index.html"),
        html);
  }
}

}  // namespace assetgen

// Interface pictures, language files and the help page.

#include "common.h"
#include "generators.h"
#include "translations.h"

#include "i18n/ini_file.h"
#include "i18n/language.h"

#include <QFont>
#include <QHash>
#include <QPainterPath>

namespace assetgen {

namespace {

void button(const QString& path, QColor top, QColor bottom, bool pressed) {
  // 98 x 60 picture buttons; the program writes the caption on them.
  QImage img = canvas(98, 60, Qt::white);
  QPainter p(&img);
  hint(p);
  QLinearGradient g(0, 0, 0, 60);
  g.setColorAt(0, pressed ? bottom : top);
  g.setColorAt(1, pressed ? top : bottom);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(1, 1, 96, 58), 8, 8);
  p.fillPath(shape, g);
  p.setPen(QPen(bottom.darker(130), 1.5));
  p.drawPath(shape);
  p.end();
  writeBmp(path, img);
}

}  // namespace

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
    writePng(dir + "/cursor.png", img);
  }
  button(r + "clipart/clipart_normal.bmp", QColor(250, 150, 90), QColor(225, 100, 60), false);
  button(r + "clipart/clipart_on.bmp", QColor(255, 175, 115), QColor(240, 120, 75), false);
  button(r + "clipart/clipart_down.bmp", QColor(250, 150, 90), QColor(205, 85, 50), true);
  button(r + "text/text_normal.bmp", QColor(90, 160, 230), QColor(50, 115, 200), false);
  button(r + "text/text_on.bmp", QColor(115, 180, 240), QColor(65, 135, 215), false);
  button(r + "text/text_down.bmp", QColor(90, 160, 230), QColor(40, 100, 180), true);
}

void makeLanguages(const QString& dir) {
  requireComplete(translations(), "translations.cpp");
  requireComplete(libraryNames(), "library_names.cpp");
  QHash<QString, const Translation*> byKey;
  for (const Translation& t : translations()) byKey.insert(QString::fromUtf8(t.english), &t);
  const QStringList& keys = fotelle::englishTexts();
  const QString folder = dir + "/Languages/";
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
  for (int month = 1; month <= 12; ++month) blank.value(monthCaption(month, "en"), QString());
  if (!blank.save(folder + "template.ini")) throw std::runtime_error("cannot write template.ini");

  // Every text of the program is translated into each shipped language: a
  // text added without its translations stops the build here, so the files
  // cannot drift from the program.
  QStringList untranslated;
  for (const QString& key : keys)
    if (!byKey.contains(key)) untranslated << key;
  if (!untranslated.isEmpty()) {
    throw std::runtime_error(
        "no translations for these texts (tools/assetgen/translations.cpp): \"" +
        untranslated.join("\", \"").toStdString() + "\"");
  }

  for (const Language& language : languages()) {
    fotelle::IniWriter ini;
    ini.section("Info");
    ini.value("Language", QString::fromUtf8(language.name));
    // Qt's own dialog texts follow the language through this locale.
    ini.value("Locale", QString::fromUtf8(language.locale));
    ini.section("String");
    for (const QString& key : keys)
      ini.value(key, QString::fromUtf8(byKey.value(key)->*language.text));
    for (const Translation& name : libraryNames())
      ini.value(QString::fromUtf8(name.english), QString::fromUtf8(name.*language.text));
    // The calendar's month pages, named from the locale's own month names.
    for (int month = 1; month <= 12; ++month) {
      ini.value(monthCaption(month, "en"), monthCaption(month, QString::fromUtf8(language.locale)));
    }
    if (!ini.save(folder + language.file)) throw std::runtime_error("cannot write a language file");
  }
}

void makeHelp(const QString& dir) {
  writeText(dir + "/help/index.html", R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Fotelle Help</title>
<style>
body { font-family: "DejaVu Sans", Arial, sans-serif; max-width: 52em; margin: 2em auto;
       padding: 0 1em; color: #2b2b2b; line-height: 1.5; }
h1 { color: #206ea0; } h2 { color: #6a3c8c; border-bottom: 1px solid #ddd; padding-bottom: .2em; }
kbd { background: #f2f2f2; border: 1px solid #ccc; border-radius: 3px; padding: 0 .3em; }
.tip { background: #fff7e0; border-left: 4px solid #f0b030; padding: .5em 1em; }
</style>
</head>
<body>
<h1>Fotelle: making photo collages</h1>
<p>Fotelle puts your photos, clip art and text on one page, the <em>collage</em>, and saves it
as a project, a template, a picture or PDF file or your desktop wallpaper, or prints it.</p>

<h2>Starting a collage</h2>
<p>A second after the start, and whenever you choose <b>New</b>, the chooser opens: pick
<b>Blank Template</b> for an empty page, or a template category. The template browser shows
the category as pictures:</p>
<ul>
<li><b>Categories</b> shows the folders of the category and <b>Products</b> the folders inside
them; a category without folders opens straight on its templates.</li>
<li><b>Items</b> shows every template of the category; type a word and press <b>Find</b> to
see only the templates whose name holds it.</li>
<li>Double-click a folder to look inside it, and a template (or select it and press
<kbd>Enter</kbd> or <b>OK</b>) to start a new, untitled collage from it.</li>
<li><b>Backward</b> returns to the previous view, and from the first view to the chooser.</li>
</ul>
<p>Templates you save with <b>Save as Template</b> show in the chooser as <b>My Templates</b>.
<b>Help &gt; Download More Templates</b> opens the template page in your web browser, then asks
for the template pack you downloaded (a <em>.zip</em>, <em>.tar.gz</em> or <em>.tar.xz</em>
file, or a template's <em>.fcg</em> file beside its folder) and adds its templates to My
Templates. A damaged pack, or one holding anything a template never holds, is refused and
changes nothing.</p>
<p>A template's photo places say <em>Double Click or Drag Photo Here.</em> Drag a photo from the
<b>Import Photo</b> page onto one, or double-click it and choose a file. The photo is cropped to
the place's shape and keeps its mask, frame and shadow.</p>

<h2>Adding things to the page</h2>
<ul>
<li><b>Photo</b>: double-click a thumbnail to add it at the top left of the visible page, or
drag it to where you want it.</li>
<li><b>Clip Art</b>: choose a category and double-click or drag. <b>Add...</b> copies your own
pictures into the <em>Customize</em> category; <b>Delete</b> sends them to the trash.</li>
<li><b>Text</b>: choose font, size, colour, outline, texture and where it sits on the page,
and type: the text appears on the page as you type. <b>Insert Text</b> finishes it and empties
the box for the next text. Select a text layer to change it: typing changes it, and so does
<b>Modify Text</b>.</li>
<li><b>Mask</b> shapes a selected photo (ovals, hearts, soft edges, brush edges and more).</li>
<li><b>Sub Frame</b> puts a frame round a selected photo; <b>Frame</b> frames the whole page.</li>
</ul>

<h2>Arranging layers</h2>
<p>Click a layer to select it; hold <kbd>Ctrl</kbd> or <kbd>Shift</kbd> and click to select
more, or drag a box round them on an empty part of the page. Press on a layer and drag to move
it (it is selected on the way), drag a corner handle to resize and the round handle to rotate.
Hold <kbd>Ctrl</kbd> and turn the mouse wheel to zoom the page around the pointer. On a photo, the blue mark moves the picture inside its place. The
<b>Layer</b> menu changes the stacking order and locks layers so they stay put.
<b>Shadow</b>, <b>Transparent</b> and <b>Crop</b> on the toolbar adjust the selected layers.
A warning mark on a selected photo means it has fewer pixels than its place needs at 300 dpi.</p>
<p class="tip">Every change can be undone with <kbd>Ctrl+Z</kbd> and redone with
<kbd>Ctrl+R</kbd>.</p>

<h2>Photo filters</h2>
<p>Select a photo and press <b>Photo Filter</b>: thirteen tiles preview each filter on your
photo. Double-click a tile to apply a filter; filters with settings open their page, where the
sliders show the result on the page itself as you move them, <b>Apply</b> keeps it and
<b>Cancel</b> puts the photo back. Every filter can be undone.</p>

<h2>Page and background</h2>
<p><b>Image Settings</b> sets the page size (a list of common sizes, or your own in inches or
millimetres at 300 dpi), the orientation and the background: transparent, a colour, or a
picture tiled, centred or stretched.</p>

<h2>Saving</h2>
<ul>
<li><b>Save Project</b> keeps everything editable (a .fcg file and its folder).</li>
<li><b>Save as Template</b> keeps the layout with empty photo places for the next collage.</li>
<li><b>Save as Image</b> writes JPG, BMP, GIF or PNG.</li>
<li><b>Save as PDF</b> writes the page at its printed size with the picture at 300 dpi, ready for
a print shop.</li>
<li><b>File &gt; Save as Wallpaper</b> makes the collage your desktop background (centred,
tiled or stretched).</li>
</ul>

<h2>Printing</h2>
<p><b>Print Setup</b> shows the sheet as it will print: the print size (or fit to the page),
its place on the sheet, bleed, crop marks and several copies per sheet. <b>Paper Settings</b>
chooses paper and orientation; without a printer the sheet can be saved as a PDF file.
<b>View &gt; Preview</b> (<kbd>Ctrl+P</kbd>) shows the whole collage on the screen; any key or
click closes it.</p>
<p>While you work, Fotelle keeps a recovery copy every few minutes. If the program ends
unexpectedly, it offers that copy at the next start.</p>

<h2>Keyboard</h2>
<table>
<tr><td><kbd>Ctrl+N</kbd></td><td>New project</td></tr>
<tr><td><kbd>Ctrl+S</kbd></td><td>Save project</td></tr>
<tr><td><kbd>Ctrl+Z</kbd> / <kbd>Ctrl+R</kbd></td><td>Undo / redo</td></tr>
<tr><td><kbd>Ctrl+X</kbd>, <kbd>Ctrl+C</kbd>, <kbd>Ctrl+V</kbd></td><td>Cut, copy, paste layers</td></tr>
<tr><td><kbd>Ctrl+A</kbd></td><td>Select all layers</td></tr>
<tr><td><kbd>Del</kbd></td><td>Delete the selected layers</td></tr>
<tr><td><kbd>Ctrl+H</kbd> / <kbd>Ctrl+F</kbd></td><td>Flip horizontally / vertically</td></tr>
<tr><td><kbd>Ctrl+I</kbd> / <kbd>Ctrl+O</kbd></td><td>Zoom the selected layer in / out</td></tr>
<tr><td>Arrow keys</td><td>Move the selected layers (with <kbd>Ctrl</kbd>: ten pixels)</td></tr>
<tr><td><kbd>Ctrl+P</kbd></td><td>Full-screen preview</td></tr>
<tr><td><kbd>Ctrl</kbd> + wheel</td><td>Zoom the page around the pointer</td></tr>
<tr><td><kbd>F1</kbd></td><td>This help</td></tr>
</table>

<h2>Languages</h2>
<p>The <b>Languages</b> menu switches every text of the program. Language files live in the
<em>Languages</em> folder; <em>template.ini</em> lists every text for new translations, and
<b>More Languages</b> opens the language page in your web browser.</p>
</body>
</html>
)");
}

}  // namespace assetgen

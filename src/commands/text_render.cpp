#include "commands/text_render.h"

#include "imaging/picture_error.h"
#include "imaging/picture_file.h"
#include "imaging/prompter.h"
#include "imaging/stderr_prompter.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QRgb>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

namespace fotelle {

namespace {

// Layer pictures are sized with the processor's rounding (ties to even), so a
// text measures the same here as everywhere else in the program.
int roundEven(double v) {
  return int(std::nearbyint(v));
}

// The side a text picture gets when its text measures nothing.
constexpr int kEmptyTextSide = 200;

// Whether `family` is installed. The font database names a family that more
// than one foundry ships with the foundry ("Z003 [urw]"); a text names it
// without ("Z003"), as fonts are named everywhere else.
bool isInstalled(const QString& family) {
  if (family.isEmpty()) return false;
  const QString withFoundry = family + QStringLiteral(" [");
  for (const QString& installed : QFontDatabase::families()) {
    if (installed.compare(family, Qt::CaseInsensitive) == 0 ||
        installed.startsWith(withFoundry, Qt::CaseInsensitive))
      return true;
  }
  return false;
}

QFont textFont(const TextRenderInput& input) {
  QFont font;
  const bool installed = isInstalled(input.family);
  if (installed) {
    font.setFamily(input.family);
  } else {
    // A project made on another machine may name a font this one lacks; the
    // text still shows, in the desktop's sans-serif.
    font.setFamily(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
  }
  font.setBold((input.style & kTextBold) != 0);
  font.setItalic((input.style & kTextItalic) != 0);
  font.setUnderline((input.style & kTextUnderline) != 0);
  font.setPixelSize(std::max(1, input.size));
  // Outlines are drawn unhinted; measuring unhinted keeps the picture's size in
  // step with the ink.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QStringList textLines(const QString& text, bool italic) {
  // Nothing typed measures nothing, and the picture gets its default size.
  if (text.isEmpty()) return {};
  QString unified = text;
  unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = unified.split(QLatin1Char('\n'));
  // A slanted last letter leans past its advance; a blank after it gives the
  // lean room inside the measured box.
  if (italic) {
    for (QString& line : lines) line.append(QLatin1Char(' '));
  }
  return lines;
}

// A line laid out without wrapping; trailing blanks count in its width.
std::unique_ptr<QTextLayout> layOutLine(const QString& line, const QFont& font) {
  auto layout = std::make_unique<QTextLayout>(line, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout->setTextOption(option);
  layout->beginLayout();
  QTextLine textLine = layout->createLine();
  if (textLine.isValid()) textLine.setLineWidth(1e7);
  layout->endLayout();
  return layout;
}

double naturalWidth(const QTextLayout& layout) {
  return layout.lineCount() > 0 ? layout.lineAt(0).naturalTextWidth() : 0.0;
}

// The letters as separate shapes, one per glyph and one per underline line.
// Qt's antialiasing rasterizer slows down much faster than the size of a path
// grows: three lines of 30 letters at 200 px took 17 ms to stroke and 5 ms to
// fill as one path, 5 ms and 1.6 ms glyph by glyph. The look is the same: all
// strokes are still drawn before all fills.
std::vector<QPainterPath> letterShapes(const std::vector<std::unique_ptr<QTextLayout>>& layouts,
                                       const std::vector<double>& widths, int width,
                                       double lineHeight, const QFont& font, uint8_t paraAlign) {
  const QFontMetricsF metrics(font);
  std::vector<QPainterPath> shapes;
  for (size_t i = 0; i < layouts.size(); ++i) {
    const QTextLayout& layout = *layouts[i];
    if (layout.lineCount() == 0) continue;
    const double w = widths[i];
    double x = 0;
    if (paraAlign == 1) x = (width - w) / 2;
    if (paraAlign == 2) x = width - w;
    const double baseline = lineHeight * double(i) + metrics.ascent();
    // Glyph positions are on the line's own baseline.
    const double dy = baseline - layout.lineAt(0).ascent();
    for (const QGlyphRun& run : layout.glyphRuns()) {
      const QRawFont rawFont = run.rawFont();
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype g = 0; g < glyphs.size(); ++g) {
        QPainterPath glyph = rawFont.pathForGlyph(glyphs[g]);
        if (glyph.isEmpty()) continue;
        glyph.translate(x + positions[g].x(), dy + positions[g].y());
        glyph.setFillRule(Qt::WindingFill);
        shapes.push_back(std::move(glyph));
      }
    }
    if (font.underline() && w > 0) {
      QPainterPath underline;
      underline.addRect(x, baseline + metrics.underlinePos(), w, metrics.lineWidth());
      shapes.push_back(std::move(underline));
    }
  }
  return shapes;
}

// The tile picture repeated with every other copy mirrored, so neighbouring
// copies meet at matching edges: a 2w x 2h tile of the picture, mirrored
// left-right, top-bottom and both. Empty when the file cannot be read.
QImage readTextureTile(const QString& path) {
  Bitmap32 picture;
  try {
    SilentPrompter prompter;  // an unreadable texture falls back to the colour fill
    if (!LoadPictureFile(path, picture, prompter)) return {};
  } catch (const std::exception&) {
    return {};
  }
  if (picture.empty()) return {};
  const QImage source = picture.image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = source.width(), h = source.height();
  QImage tile(2 * w, 2 * h, QImage::Format_ARGB32_Premultiplied);
  if (tile.isNull()) return {};
  QPainter painter(&tile);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, source);
  painter.drawImage(w, 0, source.mirrored(true, false));
  painter.drawImage(0, h, source.mirrored(false, true));
  painter.drawImage(w, h, source.mirrored(true, true));
  return tile;
}

// While "live" is on, every change on the Text page re-renders with the same
// texture; reading and mirroring it again each time would cost more than the
// drawing. The last tile is kept per thread and read again when the file
// changes (path, size or modification time).
QImage textureTile(const QString& path) {
  if (path.isEmpty()) return {};
  const QFileInfo file(path);
  if (!file.isFile()) return {};
  struct Cached {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    QImage tile;
  };
  thread_local Cached cached;
  const qint64 size = file.size();
  const QDateTime modified = file.lastModified();
  if (cached.path != path || cached.size != size || cached.modified != modified) {
    cached = Cached{path, size, modified, readTextureTile(path)};
  }
  return cached.tile;
}

// The painting surface is premultiplied; a Bitmap32 is not. Also mirrors the
// finished picture in place.
void finishPixels(Bitmap32& picture, bool flipH, bool flipV) {
  const int w = picture.width(), h = picture.height();
  uint32_t* pixels = picture.bits();
  for (int64_t i = 0, n = picture.pixelCount(); i < n; ++i) {
    const uint32_t p = pixels[i];
    const uint32_t a = p >> 24;
    if (a != 0 && a != 255) pixels[i] = qUnpremultiply(p);
  }
  if (flipH) {
    for (int y = 0; y < h; ++y) std::reverse(picture.row(y), picture.row(y) + w);
  }
  if (flipV) {
    for (int y = 0; y < h / 2; ++y)
      std::swap_ranges(picture.row(y), picture.row(y) + w, picture.row(h - 1 - y));
  }
}

// x * a / 255 for the four bytes of a premultiplied pixel.
uint32_t byteMul(uint32_t x, uint32_t a) {
  uint32_t t = (x & 0xFF00FFu) * a;
  t = ((t + ((t >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
  x = ((x >> 8) & 0xFF00FFu) * a;
  x = (x + ((x >> 8) & 0xFF00FFu) + 0x800080u) & 0xFF00FF00u;
  return x | t;
}

// Fills the letters with the tile repeated from the picture's origin, over what
// is there (premultiplied). Qt blends a texture brush span by span through a
// generic path several times slower than a plain colour, so the letters'
// coverage is drawn in plain colour into a mask (32-bit: Qt's 8-bit mask path
// is slower still) and the tile is blended through it here.
void fillWithTexture(Bitmap32& picture, const std::vector<QPainterPath>& shapes,
                     const QImage& tile) {
  const int w = picture.width(), h = picture.height();
  const size_t count = size_t(picture.pixelCount());
  // Kept between renders: fresh pages cost more than drawing into them.
  thread_local std::vector<uint32_t> coverage;
  if (coverage.size() < count || coverage.size() > 4 * count) coverage.assign(count, 0);
  std::fill_n(coverage.data(), count, 0u);
  {
    QImage mask(reinterpret_cast<uchar*>(coverage.data()), w, h, qsizetype(w) * 4,
                QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    const QBrush opaque(Qt::black);
    for (const QPainterPath& shape : shapes) painter.fillPath(shape, opaque);
  }
  const int tw = tile.width(), th = tile.height();
  for (int y = 0; y < h; ++y) {
    const uint32_t* cover = coverage.data() + size_t(y) * size_t(w);
    const auto* texels = reinterpret_cast<const uint32_t*>(tile.constScanLine(y % th));
    uint32_t* row = picture.row(y);
    for (int x = 0, tx = 0; x < w; ++x, tx = tx + 1 == tw ? 0 : tx + 1) {
      const uint32_t c = cover[x] >> 24;
      if (c == 0) continue;
      const uint32_t source = c == 255 ? texels[tx] : byteMul(texels[tx], c);
      row[x] = source + byteMul(row[x], 255 - (source >> 24));
    }
  }
}

QColor opaqueColor(int32_t color) {
  return QColor::fromRgba(ToPixel(color));
}

}  // namespace

Bitmap32 RenderText(const TextRenderInput& input) {
  const QFont font = textFont(input);
  const QFontMetricsF metrics(font);
  const QStringList lines = textLines(input.text, font.italic());

  std::vector<std::unique_ptr<QTextLayout>> layouts;
  std::vector<double> widths;
  int width = 0;
  for (const QString& line : lines) {
    layouts.push_back(layOutLine(line, font));
    widths.push_back(naturalWidth(*layouts.back()));
    width = std::max(width, roundEven(widths.back() + 0.5));
  }
  const double lineHeight = metrics.lineSpacing();
  int height = roundEven(lineHeight * double(lines.size()) + 0.5);
  if (width <= 0) width = kEmptyTextSide;
  if (height <= 0) height = kEmptyTextSide;
  checkPictureSize(width, height);

  const std::vector<QPainterPath> shapes =
      letterShapes(layouts, widths, width, lineHeight, font, input.paraAlign);

  // The pixels are painted premultiplied straight into the result's buffer and
  // converted in place: a fresh picture-sized buffer costs more in page faults
  // than all the drawing.
  Bitmap32 result(width, height);
  std::fill_n(result.bits(), result.pixelCount(), 0u);
  const QImage tile = textureTile(input.textureFile);
  {
    QImage surface(reinterpret_cast<uchar*>(result.bits()), width, height, qsizetype(width) * 4,
                   QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&surface);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    // A zero-width pen would be Qt's one-pixel cosmetic pen, not no outline.
    if (input.outlineOn && input.outlineWidth > 0) {
      // The fill goes over the stroke's inner half, so half the pen shows
      // around the letters.
      const QPen pen(opaqueColor(input.outlineColor), input.outlineWidth, Qt::SolidLine,
                     Qt::RoundCap, Qt::RoundJoin);
      for (const QPainterPath& shape : shapes) painter.strokePath(shape, pen);
    }
    if (tile.isNull()) {
      const QBrush fill(opaqueColor(input.color));
      for (const QPainterPath& shape : shapes) painter.fillPath(shape, fill);
    }
  }
  if (!tile.isNull()) fillWithTexture(result, shapes, tile);
  finishPixels(result, input.flipH, input.flipV);
  result.drawMode = DrawMode::dmBlend;
  return result;
}

std::optional<int> ParseTextSize(const QString& sizeText) {
  bool ok = false;
  const int size = sizeText.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return size;
}

namespace {

QString chosenTexture(const TextPageState& page) {
  return page.textureOn ? page.textureFile : QString();
}

TextRenderInput pageLook(const TextPageState& page) {
  TextRenderInput input;
  input.text = page.text;
  input.color = page.color;
  input.outlineOn = page.outlineOn;
  input.outlineColor = page.outlineColor;
  input.outlineWidth = page.outlineWidth;
  input.textureFile = chosenTexture(page);
  return input;
}

}  // namespace

TextRenderInput InsertionRenderInput(const TextPageState& page, int size) {
  TextRenderInput input = pageLook(page);
  input.family = page.fontFamily;
  input.style = page.style;
  input.size = size;
  input.paraAlign = 0;
  return input;
}

TextRenderInput RerenderInput(const TextPageState& page, const QString& family, uint8_t style,
                              int size, uint8_t paraAlign, bool flipH, bool flipV) {
  TextRenderInput input = pageLook(page);
  input.family = family;
  input.style = style;
  input.size = size;
  input.paraAlign = paraAlign;
  input.flipH = flipH;
  input.flipV = flipV;
  return input;
}

}  // namespace fotelle

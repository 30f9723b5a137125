/*
 * Runs command-line PDF tools as child processes and turns their text output, or the PNG they
 * write into a temporary directory, into Qt values. The poppler readers go through one helper that
 * returns an empty string on failure, so a failed tool shows up as an empty size, a count of 0, an
 * empty container or a null image. Calls share no state but the compiled patterns.
 */
#include "output/pdf_reader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace fotelle::test {

namespace {

// A program that cannot start, runs past 60 seconds or exits non-zero gives the same empty string;
// its standard error is dropped.
QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

bool havePoppler() {
  for (const char* tool : {"pdfinfo", "pdfimages", "pdftoppm"}) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) return false;
  }
  return true;
}

QSizeF pdfPageSize(const QString& file, int page) {
  const QString info =
      run("pdfinfo", {"-f", QString::number(page), "-l", QString::number(page), file});
  // Given -f and -l, pdfinfo puts the page number into the line, as in "Page 1 size: 612 x 792
  // pts", hence the digits before "size".
  static const QRegularExpression size(R"(Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+) pts)");
  const QRegularExpressionMatch m = size.match(info);
  if (!m.hasMatch()) return {};
  return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

int pdfPageCount(const QString& file) {
  static const QRegularExpression pages(R"(Pages:\s+(\d+))");
  const QRegularExpressionMatch m = pages.match(run("pdfinfo", {file}));
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

std::vector<PdfImage> pdfImages(const QString& file) {
  std::vector<PdfImage> images;
  const QStringList lines = run("pdfimages", {"-list", file}).split('\n');
  // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
  for (const QString& line : lines.mid(2)) {
    // Collapsing the padding gives fixed indexes. "object ID" fills two fields, 10 and 11, so
    // x-ppi is field 12. The blank last line falls to the size check.
    const QStringList f = line.simplified().split(' ');
    if (f.size() < 14) continue;
    PdfImage image;
    image.page = f[0].toInt();
    image.type = f[2];
    image.width = f[3].toInt();
    image.height = f[4].toInt();
    image.encoding = f[8];
    image.xPpi = f[12].toInt();
    image.yPpi = f[13].toInt();
    images.push_back(image);
  }
  return images;
}

QImage pdfPageImage(const QString& file, int page, int dpi) {
  QTemporaryDir dir;
  const QString prefix = dir.filePath("page");
  run("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l",
                   QString::number(page), "-singlefile", "-png", file, prefix});
  // The pixels are loaded before dir goes out of scope and deletes the PNG.
  return QImage(prefix + ".png");
}

QImage pdfFirstImage(const QString& file) {
  QTemporaryDir dir;
  const QString prefix = dir.filePath("image");
  run("pdfimages", {"-png", "-f", "1", "-l", "1", file, prefix});
  // pdfimages numbers its output from 000.
  return QImage(prefix + "-000.png");
}

std::map<QString, QRectF> pdfBoxes(const QString& file) {
  std::map<QString, QRectF> boxes;
  static const QRegularExpression line(
      R"((\w+Box):\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+))");
  auto it = line.globalMatch(run("pdfinfo", {"-box", file}));
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    // The numbers are two opposite corners, not a width and height. PDF's y axis points up, so
    // top() holds the lower edge.
    boxes[m.captured(1)] = QRectF(QPointF(m.captured(2).toDouble(), m.captured(3).toDouble()),
                                  QPointF(m.captured(4).toDouble(), m.captured(5).toDouble()));
  }
  return boxes;
}

// Bypasses run(), which would discard the messages of a failing check.
QString qpdfCheck(const QString& file) {
  QProcess process;
  process.start("qpdf", {"--check", file});
  if (!process.waitForFinished(60000)) return "qpdf did not finish";
  if (process.exitCode() == 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

}  // namespace fotelle::test

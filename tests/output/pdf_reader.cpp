/*
 * Runs the command-line tools of poppler, qpdf and Ghostscript on a PDF and turns their printed
 * text, JSON or PNG files into Qt values. No state is kept between calls: each one starts its own
 * process, and pictures pass through a temporary folder that goes away on return. Apart from the
 * qpdf check, a tool that fails shows up as an empty or zero result, not an error. For the PDF's
 * inner structure, the object table is loaded once and references are then looked up in it, while
 * stream data takes a further qpdf run.
 */
#include "output/pdf_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace fotelle::test {

namespace {

// A program that cannot start, runs past 60 seconds or exits with a nonzero code gives empty
// bytes, the same as one that prints nothing. Standard error is dropped.
QByteArray runForBytes(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return process.readAllStandardOutput();
}

QString run(const QString& program, const QStringList& arguments) {
  return QString::fromUtf8(runForBytes(program, arguments));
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
  // Given a page range, pdfinfo puts the page number in the line ("Page 1 size: 612 x 792 pts"),
  // so the pattern requires it.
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
  // The first two lines are the column titles and a dashed rule.
  const QStringList lines = run("pdfimages", {"-list", file}).split('\n');
  // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
  for (const QString& line : lines.mid(2)) {
    const QStringList f = line.simplified().split(' ');
    // Also drops the empty piece after the last newline.
    if (f.size() < 14) continue;
    PdfImage image;
    image.page = f[0].toInt();
    image.type = f[2];
    image.width = f[3].toInt();
    image.height = f[4].toInt();
    image.colour = f[5];
    image.components = f[6].toInt();
    image.encoding = f[8];
    // The object ID fills two columns (number and generation, 10 and 11), which puts the
    // resolutions at 12 and 13.
    image.xPpi = f[12].toInt();
    image.yPpi = f[13].toInt();
    images.push_back(image);
  }
  return images;
}

QImage pdfPageImage(const QString& file, int page, int dpi, const QString& cmykProfile) {
  QTemporaryDir dir;
  const QString prefix = dir.filePath("page");
  // With -singlefile pdftoppm adds no page number to the name, so the result is exactly the prefix
  // plus ".png".
  QStringList arguments{"-r", QString::number(dpi),  "-f",          QString::number(page),
                        "-l", QString::number(page), "-singlefile", "-png"};
  if (!cmykProfile.isEmpty()) arguments << "-defaultcmykprofile" << cmykProfile;
  run("pdftoppm", arguments << file << prefix);
  return QImage(prefix + ".png");
}

bool haveGhostscript() {
  return !QStandardPaths::findExecutable("gs").isEmpty();
}

QImage ghostscriptPageImage(const QString& file, int dpi, const QString& cmykProfile) {
  QTemporaryDir dir;
  const QString out = dir.filePath("page.png");
  run("gs",
      {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r" + QString::number(dpi),
       "-sDefaultCMYKProfile=" + cmykProfile, "-sOutputFile=" + out, file});
  return QImage(out);
}

QImage pdfFirstImage(const QString& file) {
  QTemporaryDir dir;
  const QString prefix = dir.filePath("image");
  run("pdfimages", {"-png", "-f", "1", "-l", "1", file, prefix});
  // pdfimages numbers its files from 000.
  return QImage(prefix + "-000.png");
}

std::map<QString, QRectF> pdfBoxes(const QString& file) {
  std::map<QString, QRectF> boxes;
  static const QRegularExpression line(
      R"((\w+Box):\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+))");
  auto it = line.globalMatch(run("pdfinfo", {"-box", file}));
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    // PDF's y runs upwards, so top() holds the lower edge and bottom() the upper: "0 0 612 792"
    // gives top 0, bottom 792.
    boxes[m.captured(1)] = QRectF(QPointF(m.captured(2).toDouble(), m.captured(3).toDouble()),
                                  QPointF(m.captured(4).toDouble(), m.captured(5).toDouble()));
  }
  return boxes;
}

QString qpdfCheck(const QString& file) {
  QProcess process;
  process.start("qpdf", {"--check", file});
  if (!process.waitForFinished(60000)) return "qpdf did not finish";
  // qpdf exits nonzero for warnings too, so these count as findings.
  if (process.exitCode() == 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

QJsonObject pdfObjects(const QString& file) {
  const QByteArray json =
      runForBytes("qpdf", {"--json=2", "--json-key=qpdf", "--json-stream-data=none", file});
  // In version 2 the "qpdf" array holds a header first and the objects second. Output that does
  // not parse ends as an empty object.
  return QJsonDocument::fromJson(json).object().value("qpdf").toArray().at(1).toObject();
}

QJsonValue pdfObject(const QJsonObject& objects, const QJsonValue& reference) {
  // Follows one step only: "7 0 R" is looked up as "obj:7 0 R", and references inside the result
  // stay strings for another call.
  if (!reference.isString() || !reference.toString().endsWith(" R")) return reference;
  const QJsonObject object = objects.value("obj:" + reference.toString()).toObject();
  if (object.contains("stream")) return object.value("stream").toObject().value("dict");
  return object.value("value");
}

QByteArray pdfStreamData(const QString& file, const QString& reference) {
  // Only the object number is passed on: "7 0 R" becomes "7".
  return runForBytes(
      "qpdf", {"--show-object=" + reference.section(' ', 0, 0), "--filtered-stream-data", file});
}

}  // namespace fotelle::test

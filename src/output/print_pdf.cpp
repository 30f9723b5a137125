#include "output/print_pdf.h"

#include "imaging/jpeg_codec.h"
#include "imaging/parallel.h"
#include "imaging/picture_error.h"
#include "output/cmyk_profile.h"
#include "output/detail/registration_colour.h"
#include "output/sheet_painter.h"

#include <QBuffer>
#include <QDateTime>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QUuid>
#include <QXmlStreamWriter>

#include <lcms2.h>
#include <unistd.h>
#include <zlib.h>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fotelle {

namespace {

constexpr double kPointsPerInch = 72;
constexpr int kPictureDpi = 300;
// Crop marks stand 1/16 inch off the bleed and are 1/8 inch long; the media
// leaves a little more room around them.
constexpr double kMarksRoomInches = 1.0 / 16 + 1.0 / 8 + 1.0 / 32;
constexpr const char* kProducer = "Fotelle";

[[noreturn]] void fail(const QString& path, const QString& reason) {
  throw PictureError("Cannot write " + path.toStdString() + ": " + reason.toStdString());
}

// Where things stand on the page, in points from the media's bottom-left
// corner (the PDF's own coordinates).
struct PageBoxes {
  QSizeF media;  // whole points, as the drawing library writes the page box
  // The y axis points up here, so top() is a box's lower edge and bottom() its upper one; box()
  // relies on that.
  QRectF bleed, trim;
  int bleedPixels = 0;
};

PageBoxes boxesFor(QSize picture, const PrintPdfOptions& o) {
  PageBoxes b;
  b.bleedPixels = int(std::lround(o.bleedInches * kPictureDpi));
  const double scale = kPointsPerInch / kPictureDpi;
  const QSizeF trim(picture.width() * scale, picture.height() * scale);
  const double bleed = b.bleedPixels * scale;
  const double room = o.cropMarks ? kMarksRoomInches * kPointsPerInch : 0;
  b.media = QSizeF(std::ceil(trim.width() + 2 * (bleed + room)),
                   std::ceil(trim.height() + 2 * (bleed + room)));
  // Centred: the same from the top as from the bottom.
  b.trim = QRectF(
      QPointF((b.media.width() - trim.width()) / 2, (b.media.height() - trim.height()) / 2), trim);
  b.bleed = b.trim.adjusted(-bleed, -bleed, bleed, bleed);
  return b;
}

// The page with its bleed: the page's pixels (transparent parts on white),
// its edges mirrored outward. Without a bleed an opaque page is used as it
// is, without a copy.
Bitmap32 withBleed(const Bitmap32& page, int bleed) {
  const QImage opaque = PrintablePicture(page.image());
  if (bleed == 0) return Bitmap32(opaque);
  QImage out(page.width() + 2 * bleed, page.height() + 2 * bleed, QImage::Format_ARGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  PaintCopy(p, opaque, QRectF(out.rect()), bleed, bleed);
  p.end();
  return Bitmap32(out);
}

// The page drawn by the drawing library: a stand-in picture of one pixel over
// the bleed box (its data is put in afterwards, encoded as asked) and the
// crop marks.
QByteArray drawnPage(const PageBoxes& b, bool cropMarks) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The painter and then the writer are destroyed at the end of this block, and that completes
    // the PDF; the buffer must not be read before.
    QPdfWriter writer(&buffer);
    writer.setCreator(kProducer);
    writer.setResolution(kPictureDpi);
    // An exact match keeps the library from swapping the size for a near standard one, which would
    // move the picture away from the boxes set later.
    writer.setPageLayout(
        QPageLayout(QPageSize(b.media, QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
    QPainter p(&writer);
    p.setRenderHint(QPainter::LosslessImageRendering);
    // Device pixels from the top-left: the boxes are centred, so only the
    // scale changes.
    const double toDevice = kPictureDpi / kPointsPerInch;
    const QRectF bleed(b.bleed.topLeft() * toDevice, b.bleed.size() * toDevice);
    // A format without alpha needs no soft mask. The picture is drawn just once, as
    // writeFinishedPdf expects a single image on the page.
    QImage standIn(1, 1, QImage::Format_RGB32);
    standIn.fill(Qt::white);
    p.drawImage(bleed, standIn);
    if (cropMarks) {
      SheetMarks marks;
      marks.cropMarks = true;
      marks.dpiX = marks.dpiY = kPictureDpi;
      const double bleedDevice = (b.trim.left() - b.bleed.left()) * toDevice;
      PaintCropMarks(p, bleed, bleedDevice, bleedDevice, marks);
    }
  }
  return buffer.data();
}

// Turns `width` pixels of a row into the picture's samples in the PDF.
using RowSamples = std::function<void(const uint32_t* row, Bytef* out, int width)>;

void rgbSamples(const uint32_t* row, Bytef* out, int width) {
  for (int x = 0; x < width; ++x) {
    *out++ = Bytef(redOf(row[x]));
    *out++ = Bytef(greenOf(row[x]));
    *out++ = Bytef(blueOf(row[x]));
  }
}

// The picture's samples (`components` bytes a pixel, made by `samples`) in
// the zlib format, at the fastest level (lossless pictures are large, and the
// time went into deflating them), in pieces to be written one after the
// other. Bands of rows are deflated on every worker, each ended by a sync
// flush so that they join into one stream, their checksums combined; rows are
// turned into samples a slice at a time, so no copy of the whole picture is
// made.
std::vector<std::string> deflatedSamples(const Bitmap32& picture, int components,
                                         const RowSamples& samples) {
  constexpr int kSliceRows = 64;
  const int width = picture.width(), height = picture.height();
  const int bands = std::clamp(WorkerCount(), 1, std::max(1, height / kSliceRows));
  std::vector<std::string> parts(static_cast<size_t>(bands));
  std::vector<uLong> checksums(static_cast<size_t>(bands));
  std::vector<uLong> lengths(static_cast<size_t>(bands));
  ParallelFor(bands, [&](int band) {
    const size_t i = size_t(band);
    const int y0 = int(int64_t(height) * band / bands);
    const int y1 = int(int64_t(height) * (band + 1) / bands);
    const size_t rowBytes = size_t(width) * size_t(components);
    std::vector<Bytef> slice(rowBytes * kSliceRows);
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      throw PictureError("The picture could not be compressed.");
    }
    std::string& part = parts[i];
    part.resize(deflateBound(&z, uLong(rowBytes * size_t(y1 - y0))) + 64);
    z.next_out = reinterpret_cast<Bytef*>(part.data());
    z.avail_out = uInt(part.size());
    uLong checksum = adler32(0, nullptr, 0);
    int result = Z_OK;
    for (int y = y0; y < y1 && result == Z_OK; y += kSliceRows) {
      const int rows = std::min(kSliceRows, y1 - y);
      Bytef* out = slice.data();
      for (int r = 0; r < rows; ++r, out += rowBytes) samples(picture.row(y + r), out, width);
      const uInt size = uInt(rowBytes * size_t(rows));
      checksum = adler32(checksum, slice.data(), size);
      z.next_in = slice.data();
      z.avail_in = size;
      const bool last = y + rows >= y1;
      const int flush = !last ? Z_NO_FLUSH : band == bands - 1 ? Z_FINISH : Z_SYNC_FLUSH;
      result = deflate(&z, flush);
      if (last && result == Z_STREAM_END) result = Z_OK;
      if (z.avail_in != 0) result = Z_BUF_ERROR;
    }
    part.resize(z.total_out);
    deflateEnd(&z);
    if (result != Z_OK) throw PictureError("The picture could not be compressed.");
    checksums[i] = checksum;
    lengths[i] = uLong(rowBytes * size_t(y1 - y0));
  });
  uLong checksum = checksums[0];
  for (size_t i = 1; i < parts.size(); ++i) {
    checksum = adler32_combine(checksum, checksums[i], z_off_t(lengths[i]));
  }
  parts.front().insert(0, "\x78\x01");  // deflate, 32 KiB window, fastest level
  for (int shift : {24, 16, 8, 0}) parts.back() += char((checksum >> shift) & 0xFF);
  return parts;
}

// The picture's rows in the printer's CMYK for a JPEG, inverted as CMYK JPEG
// files hold them (255 for no ink). The encoder asks for the rows in order;
// they are converted a chunk at a time in bands on every worker, so no copy
// of the whole picture is made (a whole copy would double a large page).
class InvertedCmykRows {
 public:
  InvertedCmykRows(const Bitmap32& picture, const CmykProfile& profile)
      : picture_(picture),
        profile_(profile),
        rowBytes_(size_t(picture.width()) * 4),
        chunk_(rowBytes_ * size_t(std::min(kChunkRows, picture.height()))) {}

  const uint8_t* row(int y) {
    if (y < first_ || y >= first_ + kChunkRows) convertChunkAt(y - y % kChunkRows);
    return chunk_.data() + rowBytes_ * size_t(y - first_);
  }

 private:
  static constexpr int kChunkRows = 1024, kBandRows = 32;
  // The encoder's sixteen rows at a time never straddle two chunks.
  static_assert(kChunkRows % 16 == 0);

  void convertChunkAt(int first) {
    first_ = first;
    const int rows = std::min(kChunkRows, picture_.height() - first);
    ParallelFor((rows + kBandRows - 1) / kBandRows, [&](int band) {
      for (int r = band * kBandRows; r < std::min(rows, (band + 1) * kBandRows); ++r) {
        uint8_t* out = chunk_.data() + rowBytes_ * size_t(r);
        profile_.convert(picture_.row(first + r), out, picture_.width());
        for (size_t i = 0; i < rowBytes_; ++i) out[i] = uint8_t(255 - out[i]);
      }
    });
  }

  const Bitmap32& picture_;
  const CmykProfile& profile_;
  const size_t rowBytes_;
  std::vector<uint8_t> chunk_;
  int first_ = -kChunkRows;
};

// Calls the save function twice, first without a buffer to learn the size, then to fill a string
// of that size. An empty string means failure, which the caller turns into an error.
std::string srgbProfile() {
  const std::unique_ptr<void, decltype(&cmsCloseProfile)> profile(cmsCreate_sRGBProfile(),
                                                                  &cmsCloseProfile);
  cmsUInt32Number size = 0;
  if (!profile || !cmsSaveProfileToMem(profile.get(), nullptr, &size)) return {};
  std::string bytes(size, '\0');
  if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size)) return {};
  return bytes;
}

QByteArray xmpPacket(const QString& title, const QString& when, const QString& pdfx) {
  QByteArray out;
  QXmlStreamWriter x(&out);
  x.writeProcessingInstruction("xpacket", QString::fromUtf8("begin=\"\xEF\xBB\xBF\" "
                                                            "id=\"W5M0MpCehiHzreSzNTczkc9d\""));
  x.writeStartElement("x:xmpmeta");
  x.writeAttribute("xmlns:x", "adobe:ns:meta/");
  x.writeStartElement("rdf:RDF");
  x.writeAttribute("xmlns:rdf", "http://www.w3.org/1999/02/22-rdf-syntax-ns#");
  x.writeStartElement("rdf:Description");
  x.writeAttribute("rdf:about", "");
  x.writeAttribute("xmlns:dc", "http://purl.org/dc/elements/1.1/");
  x.writeAttribute("xmlns:xmp", "http://ns.adobe.com/xap/1.0/");
  x.writeAttribute("xmlns:pdf", "http://ns.adobe.com/pdf/1.3/");
  x.writeAttribute("xmlns:pdfxid", "http://www.npes.org/pdfx/ns/id/");
  x.writeAttribute("xmlns:xmpMM", "http://ns.adobe.com/xap/1.0/mm/");
  x.writeTextElement("dc:format", "application/pdf");
  x.writeStartElement("dc:title");
  x.writeStartElement("rdf:Alt");
  x.writeStartElement("rdf:li");
  x.writeAttribute("xml:lang", "x-default");
  x.writeCharacters(title);
  x.writeEndElement();
  x.writeEndElement();
  x.writeEndElement();
  x.writeTextElement("xmp:CreatorTool", kProducer);
  x.writeTextElement("xmp:CreateDate", when);
  x.writeTextElement("xmp:ModifyDate", when);
  x.writeTextElement("xmp:MetadataDate", when);
  x.writeTextElement("pdf:Producer", kProducer);
  x.writeTextElement("pdf:Trapped", "False");
  x.writeTextElement("pdfxid:GTS_PDFXVersion", pdfx);
  const QString id = "uuid:" + QUuid::createUuid().toString(QUuid::WithoutBraces);
  x.writeTextElement("xmpMM:DocumentID", id);
  x.writeTextElement("xmpMM:InstanceID", id);
  x.writeTextElement("xmpMM:RenditionClass", "default");
  x.writeTextElement("xmpMM:VersionID", "1");
  x.writeEndElement();
  x.writeEndElement();
  x.writeEndElement();
  x.writeProcessingInstruction("xpacket", "end=\"w\"");
  return out;
}

// A PDF rectangle lists the lower left corner, then the upper right.
QPDFObjectHandle box(const QRectF& r) {
  return QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
      QPDFObjectHandle::newReal(r.left(), 4), QPDFObjectHandle::newReal(r.top(), 4),
      QPDFObjectHandle::newReal(r.right(), 4), QPDFObjectHandle::newReal(r.bottom(), 4)});
}

QPDFObjectHandle numbers(std::initializer_list<int> values) {
  std::vector<QPDFObjectHandle> items;
  for (int v : values) items.push_back(QPDFObjectHandle::newInteger(v));
  return QPDFObjectHandle::newArray(items);
}

// Puts the picture's data into the drawn page's stand-in image: RGB, or the
// printer's CMYK when `cmyk` is given, as a JPEG or deflated.
void putPicture(QPDFObjectHandle image, const Bitmap32& picture, const PrintPdfOptions& o,
                const CmykProfile* cmyk) {
  QPDFObjectHandle dict = image.getDict();
  for (const char* key : {"/SMask", "/Decode", "/DecodeParms", "/Mask"}) dict.removeKey(key);
  dict.replaceKey("/Width", QPDFObjectHandle::newInteger(picture.width()));
  dict.replaceKey("/Height", QPDFObjectHandle::newInteger(picture.height()));
  dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
  dict.replaceKey("/ColorSpace",
                  QPDFObjectHandle::newName(cmyk != nullptr ? "/DeviceCMYK" : "/DeviceRGB"));
  if (o.pictures == PdfPictures::Jpeg) {
    QByteArray jpeg;
    QPDFObjectHandle parameters = QPDFObjectHandle::newNull();
    if (cmyk == nullptr) {
      jpeg = encodeJpeg(picture, o.jpegQuality, kPictureDpi);
    } else {
      InvertedCmykRows rows(picture, *cmyk);
      jpeg = encodeCmykJpeg(
          picture.width(), picture.height(), [&rows](int y) { return rows.row(y); }, o.jpegQuality);
      // The samples are inverted; a reader takes the decoder's output as it
      // is. The transform out of YCCK is said, not left to the marker.
      dict.replaceKey("/Decode", numbers({1, 0, 1, 0, 1, 0, 1, 0}));
      parameters = QPDFObjectHandle::newDictionary();
      parameters.replaceKey("/ColorTransform", QPDFObjectHandle::newInteger(1));
    }
    image.replaceStreamData(jpeg.toStdString(), QPDFObjectHandle::newName("/DCTDecode"),
                            parameters);
    return;
  }
  const auto parts = std::make_shared<std::vector<std::string>>(
      cmyk == nullptr
          ? deflatedSamples(picture, 3, rgbSamples)
          : deflatedSamples(picture, 4, [cmyk](const uint32_t* row, Bytef* out, int width) {
              cmyk->convert(row, out, width);
            }));
  // Written straight into the file, piece by piece.
  image.replaceStreamData(
      [parts](Pipeline* pipe) {
        for (const std::string& part : *parts) {
          pipe->write(reinterpret_cast<const unsigned char*>(part.data()), part.size());
        }
        pipe->finish();
      },
      QPDFObjectHandle::newName("/FlateDecode"), QPDFObjectHandle::newNull());
}

// The output intent a PDF/X file names its printing condition by: sRGB, or
// the printer's profile.
QPDFObjectHandle outputIntent(QPDF& pdf, const CmykProfile* cmyk) {
  QPDFObjectHandle intent = QPDFObjectHandle::newDictionary();
  intent.replaceKey("/Type", QPDFObjectHandle::newName("/OutputIntent"));
  intent.replaceKey("/S", QPDFObjectHandle::newName("/GTS_PDFX"));
  QPDFObjectHandle icc;
  if (cmyk == nullptr) {
    const std::string profile = srgbProfile();
    if (profile.empty()) throw PictureError("The sRGB colour profile could not be made.");
    icc = QPDFObjectHandle::newStream(&pdf, profile);
    icc.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(3));
    intent.replaceKey("/OutputConditionIdentifier",
                      QPDFObjectHandle::newString("sRGB IEC61966-2.1"));
    intent.replaceKey("/Info", QPDFObjectHandle::newString("sRGB IEC61966-2.1"));
    intent.replaceKey("/RegistryName", QPDFObjectHandle::newString("http://www.color.org"));
  } else {
    // The profile's own name stands for the condition; the profile itself
    // says what it is, as a condition outside the registry must.
    icc = QPDFObjectHandle::newStream(&pdf, cmyk->bytes());
    icc.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(4));
    const std::string name = cmyk->description().toStdString();
    intent.replaceKey("/OutputConditionIdentifier", QPDFObjectHandle::newUnicodeString(name));
    intent.replaceKey("/OutputCondition", QPDFObjectHandle::newUnicodeString(name));
    intent.replaceKey("/Info", QPDFObjectHandle::newUnicodeString(name));
  }
  intent.replaceKey("/DestOutputProfile", icc);
  return pdf.makeIndirectObject(intent);
}

// Puts the encoded picture, the boxes, the output intent and the metadata
// into the drawn page and writes the file to `out` (closed afterwards).
void writeFinishedPdf(const QByteArray& drawn, const Bitmap32& picture, const PageBoxes& b,
                      const PrintPdfOptions& o, const CmykProfile* cmyk, FILE* out) {
  QPDF pdf;
  pdf.processMemoryFile("page", drawn.constData(), size_t(drawn.size()));
  std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
  if (pages.size() != 1) throw PictureError("The PDF page was not drawn.");
  QPDFPageObjectHelper& page = pages.front();
  const std::map<std::string, QPDFObjectHandle> images = page.getImages();
  if (images.size() != 1) throw PictureError("The PDF page's picture was not drawn.");
  putPicture(images.begin()->second, picture, o, cmyk);
  if (cmyk != nullptr) InRegistrationColour(pdf, page);

  QPDFObjectHandle pageObject = page.getObjectHandle();
  pageObject.replaceKey("/MediaBox", box(QRectF(QPointF(0, 0), b.media)));
  pageObject.replaceKey("/BleedBox", box(b.bleed));
  pageObject.replaceKey("/TrimBox", box(b.trim));

  QPDFObjectHandle root = pdf.getRoot();
  root.replaceKey("/OutputIntents", QPDFObjectHandle::newArray(
                                        std::vector<QPDFObjectHandle>{outputIntent(pdf, cmyk)}));

  // CMYK without transparency or RGB is what PDF/X-1a asks; RGB with an
  // sRGB intent is PDF/X-4.
  const QString pdfx = cmyk != nullptr ? "PDF/X-1a:2003" : "PDF/X-4";
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const QString title = o.title.isEmpty() ? QStringLiteral("Untitled") : o.title;
  QPDFObjectHandle metadata = QPDFObjectHandle::newStream(
      &pdf, xmpPacket(title, now.toString(Qt::ISODate), pdfx).toStdString());
  metadata.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
  metadata.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
  root.replaceKey("/Metadata", metadata);

  QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
  const std::string date = now.toString("'D:'yyyyMMddHHmmss'Z'").toStdString();
  info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title.toStdString()));
  info.replaceKey("/Creator", QPDFObjectHandle::newString(kProducer));
  info.replaceKey("/Producer", QPDFObjectHandle::newString(kProducer));
  info.replaceKey("/CreationDate", QPDFObjectHandle::newString(date));
  info.replaceKey("/ModDate", QPDFObjectHandle::newString(date));
  info.replaceKey("/Trapped", QPDFObjectHandle::newName("/False"));
  info.replaceKey("/GTS_PDFXVersion", QPDFObjectHandle::newString(pdfx.toStdString()));
  if (cmyk != nullptr) {
    info.replaceKey("/GTS_PDFXConformance", QPDFObjectHandle::newString(pdfx.toStdString()));
  }
  pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));

  QPDFWriter writer(pdf);
  writer.setOutputFile("the PDF file", out, true);
  // PDF/X-1a:2003 is PDF 1.4 (the drawing library's version), PDF/X-4 1.6.
  writer.setMinimumPDFVersion(cmyk != nullptr ? "1.4" : "1.6");
  // The streams go out as they are: the picture encoded above, the drawing
  // library's page deflated already, the metadata readable.
  writer.setDecodeLevel(qpdf_dl_none);
  writer.setCompressStreams(false);
  writer.write();
}

}  // namespace

std::optional<double> BleedInchesOf(const QString& text) {
  const QString t = text.trimmed().toLower();
  if (t == "none" || t == "0") return 0.0;
  static const std::pair<const char*, double> units[] = {
      {"mm", 1 / 25.4}, {"cm", 1 / 2.54}, {"in", 1.0}, {"pt", 1 / kPointsPerInch}};
  for (const auto& [unit, inches] : units) {
    if (!t.endsWith(unit)) continue;
    bool number = false;
    const double value = t.chopped(int(std::strlen(unit))).trimmed().toDouble(&number);
    // Written as a negated comparison so that a NaN is refused along with negative numbers.
    if (!number || !(value >= 0) || value * inches > kMaxPdfBleedInches) return std::nullopt;
    return value * inches;
  }
  return std::nullopt;
}

void WritePrintPdf(const QString& path, const Bitmap32& page, const PrintPdfOptions& o) {
  if (!(o.bleedInches >= 0) || o.bleedInches > kMaxPdfBleedInches) {
    fail(path,
         "the bleed must be between 0 and " + QString::number(kMaxPdfBleedInches) + " inches");
  }
  if (page.empty()) fail(path, "the page is empty");
  // A profile that cannot be used is told before anything is drawn.
  std::optional<CmykProfile> cmyk;
  if (o.colours == PdfColours::Cmyk) cmyk = CmykProfile::read(o.cmykProfile);
  const PageBoxes boxes = boxesFor(QSize(page.width(), page.height()), o);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) fail(path, file.errorString());
  try {
    const Bitmap32 picture = withBleed(page, boxes.bleedPixels);
    const QByteArray drawn = drawnPage(boxes, o.cropMarks);
    // qpdf writes through a stream of its own on the file's descriptor.
    FILE* out = nullptr;
    const int fd = ::dup(file.handle());
    if (fd < 0 || (out = ::fdopen(fd, "wb")) == nullptr) {
      if (fd >= 0) ::close(fd);
      fail(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    writeFinishedPdf(drawn, picture, boxes, o, cmyk ? &*cmyk : nullptr, out);
  } catch (const std::exception& e) {
    file.cancelWriting();
    if (dynamic_cast<const PictureError*>(&e) != nullptr) throw;
    fail(path, QString::fromStdString(e.what()));
  }
  if (!file.commit()) fail(path, file.errorString());
}

}  // namespace fotelle

#include "cli/project_commands.h"

#include "cli/cli_project.h"
#include "cli/output_checks.h"
#include "cli/page_output.h"

#include "commands/edit_context.h"
#include "commands/placing.h"
#include "commands/project_render.h"
#include "core/document.h"
#include "imaging/file_io.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_error.h"
#include "imaging/stderr_prompter.h"
#include "output/cmyk_profile.h"
#include "output/export_image.h"
#include "output/pdf_export.h"
#include "output/print_pdf.h"
#include "persistence/info_file.h"
#include "persistence/info_json.h"
#include "persistence/project_io.h"
#include "persistence/project_xml.h"
#include "persistence/protected_text.h"
#include "persistence/settings_file.h"

#include "persistence/relink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fotelle::cli {

namespace {

void complain(const QString& text) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

constexpr unsigned kThumbnailSeconds = 30;

// Progress of an open on stderr, once it has taken longer than a second
// (FOTELLE_PROGRESS_AFTER_MS sets another delay): "Layers: 12 of 200", on
// one line that ends when the open does. A quick open prints nothing.
std::function<void(int, int)> progressOnStderr() {
  bool ok = false;
  const int after = qEnvironmentVariableIntValue("FOTELLE_PROGRESS_AFTER_MS", &ok);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  auto shown = std::make_shared<bool>(false);
  auto layers = std::make_shared<int>(0);
  return [clock, shown, layers, delay = ok ? after : 1000](int done, int total) {
    if (total <= 0) return;
    // The open ends with "1 of 1", whatever it counted: the layers then.
    if (done == 1 && total == 1 && *layers > 1) done = total = *layers;
    *layers = total;
    if (!*shown && clock->elapsed() < delay) return;
    *shown = true;
    std::fprintf(stderr, "\rLayers: %d of %d", done, total);
    if (done >= total) std::fputc('\n', stderr);
  };
}

// The thumbnail file while it is written, emptied when the time runs out.
int g_thumbnailFd = -1;

extern "C" void abandonThumbnail(int) {
  // Emptied if it can be; the run ends either way.
  if (g_thumbnailFd >= 0) {
    [[maybe_unused]] const int emptied = ::ftruncate(g_thumbnailFd, 0);
  }
  ::_exit(124);
}

// Bounds a thumbnail run in time and keeps its output whole. The picture is
// made in memory and written into OUT itself, not renamed over it: a file
// manager's thumbnail service creates OUT and keeps it open, and reads what
// that handle shows. A failure leaves OUT empty (or, when this run made it,
// removes it), never half a picture.
class ThumbnailGuard {
 public:
  ThumbnailGuard(const QString& out, unsigned seconds) : out_(out) {
    std::signal(SIGALRM, abandonThumbnail);
    ::alarm(seconds);
  }
  ~ThumbnailGuard() {
    ::alarm(0);
    g_thumbnailFd = -1;
  }
  // Writes `bytes` as the whole of OUT; false with errno set when it cannot.
  bool write(const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(out_);
    const bool existed = ::access(name.constData(), F_OK) == 0;
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    g_thumbnailFd = fd;
    bool whole = ::ftruncate(fd, 0) == 0;
    for (qsizetype done = 0; whole && done < bytes.size();) {
      const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
      if (n < 0 && errno == EINTR) continue;
      whole = n > 0;
      done += n > 0 ? n : 0;
    }
    const int error = errno;
    if (!whole && ::ftruncate(fd, 0) == 0 && !existed) ::unlink(name.constData());
    g_thumbnailFd = -1;
    ::close(fd);
    errno = error;
    return whole;
  }

 private:
  QString out_;
};

// The open leaves out layers whose pictures are missing; say which.
void reportMissingPictures(const ProjectContext& context) {
  if (context.missingPictures.empty()) return;
  complain(QString(kMissingPicturesText) + "\n" +
           MissingPictureNames(context.missingPictures).join("\n"));
}

// The PDF options of `render`, taken out of `args`: --bleed, --crop-marks,
// --lossless, --quality, --cmyk. Whether any was given; the message of a bad
// one.
struct PdfFlags {
  PrintPdfOptions options;
  bool given = false;
  QString error;
};

PdfFlags takePdfFlags(QStringList& args) {
  PdfFlags f;
  const auto valueOf = [&](const QString& flag) -> std::optional<QString> {
    const qsizetype at = args.indexOf(flag);
    if (at < 0) return std::nullopt;
    f.given = true;
    const QString value = at + 1 < args.size() ? args[at + 1] : QString();
    args.remove(at, std::min<qsizetype>(2, args.size() - at));
    return value;
  };
  const auto flag = [&](const QString& name) {
    if (!args.removeOne(name)) return false;
    f.given = true;
    return true;
  };
  if (const auto bleed = valueOf("--bleed")) {
    const std::optional<double> inches = BleedInchesOf(*bleed);
    if (!inches) {
      f.error =
          "Error: --bleed takes none or a size with its unit up to 2 inches "
          "(3mm, 0.125in).";
    } else {
      f.options.bleedInches = *inches;
    }
  }
  if (const auto quality = valueOf("--quality")) {
    bool number = false;
    f.options.jpegQuality = quality->toInt(&number);
    if (!number || f.options.jpegQuality < 1 || f.options.jpegQuality > 100) {
      f.error = "Error: --quality needs a number from 1 to 100.";
    }
  }
  if (const auto profile = valueOf("--cmyk")) {
    if (profile->isEmpty()) {
      f.error = "Error: --cmyk needs the ICC profile of the printer (PROFILE.icc).";
    } else {
      f.options.colours = PdfColours::Cmyk;
      f.options.cmykProfile = *profile;
    }
  }
  f.options.cropMarks = flag("--crop-marks");
  if (flag("--lossless")) f.options.pictures = PdfPictures::Lossless;
  return f;
}

}  // namespace

int runRender(const QStringList& args) {
  const bool small = args.contains("--small");
  QStringList files = args;
  files.removeAll("--small");
  PdfFlags pdfFlags = takePdfFlags(files);
  if (!pdfFlags.error.isEmpty()) {
    complain(pdfFlags.error);
    return 2;
  }
  int side = 0;
  if (const qsizetype at = files.indexOf("--size"); at >= 0) {
    bool number = false;
    side = at + 1 < files.size() ? files[at + 1].toInt(&number) : 0;
    if (!number || side < 1 || side > 4096) {
      complain("Error: --size needs a number of pixels from 1 to 4096.");
      return 2;
    }
    files.remove(at, 2);
  }
  if (files.size() != 2 || (small && side > 0)) {
    complain("usage: fotelle-cli render PROJECT.fcg OUT [--small | --size N]");
    return 2;
  }
  const QString refused = refusedOutput(files[1], {files[0]});
  if (!refused.isEmpty()) {
    complain(QString("Error: %1.\n%2").arg(refused, files[1]));
    return 2;
  }
  ExportFormat format = ExportFormat::Jpeg;
  const bool pdf = side == 0 && isPdfName(files[1]);
  if (pdf && small) {
    complain("Error: --small writes a picture, not a PDF file.");
    return 2;
  }
  if (!pdf && pdfFlags.given) {
    complain("Error: --bleed, --crop-marks, --lossless, --quality and --cmyk are for a PDF file.");
    return 2;
  }
  // A profile that cannot be used is told before a long render.
  if (pdfFlags.options.colours == PdfColours::Cmyk) {
    try {
      CmykProfile::read(pdfFlags.options.cmykProfile);
    } catch (const PictureError& e) {
      complain(QString("Error: %1").arg(QString::fromStdString(e.what())));
      return 1;
    }
  }
  // File managers name a thumbnail's temporary file as they like; it is PNG.
  if (side > 0 && !formatOf(files[1], format)) format = ExportFormat::Png;
  if (side == 0 && !pdf && !formatOf(files[1], format)) {
    complain(QString("Error: Picture format must be bmp, jpeg, jpg or png!\n%1").arg(files[1]));
    return 2;
  }
  Document document;
  TFileHead head = defaultFileHead();
  QString projectPath;
  StderrPrompter prompter;
  const Translator english;
  ProjectContext context{
      document, head,    projectPath,     libraryFolderFor(QCoreApplication::applicationDirPath()),
      prompter, english, QSize(1280, 800)};
  // A thumbnail run stays quiet: file managers log what it says.
  if (side == 0) context.progress = progressOnStderr();
  // Each layer is drawn as soon as it is built (RenderProject).
  Bitmap32 page;
  const auto render = [&](const QString& project) {
    try {
      return RenderProject(context, project, page);
    } catch (const PictureError& e) {
      complain(QString("Error: %1").arg(QString::fromStdString(e.what())));
      return false;
    }
  };
  if (side > 0) {
    // A file manager runs this on any file it shows: a slow or hostile
    // project ends the run with nothing written.
    ThumbnailGuard guard(files[1], kThumbnailSeconds);
    // A thumbnailer's sandbox may show the project file alone: the preview
    // it keeps stands in for the page. Without one the run ends quietly.
    bool folderShown = true;  // a broken project file is the open's to report
    try {
      folderShown = QFileInfo(ReadProjectFolder(files[0])).isDir();
    } catch (const ProjectFileError&) {
    }
    if (!folderShown) {
      Bitmap32 preview;
      try {
        const QByteArray jpeg = ReadProjectPreview(files[0]);
        if (jpeg.isEmpty()) return 1;
        decodeJpeg(
            std::span(reinterpret_cast<const uint8_t*>(jpeg.constData()), size_t(jpeg.size())),
            preview);
        return guard.write(EncodePicture(PageWithin(preview, side, side), format)) ? 0 : 1;
      } catch (const PictureError&) {
        return 1;
      }
    }
    // A page with a layer left out is no thumbnail of the project: nothing
    // is written (the file manager shows its own icon).
    if (!render(files[0]) || prompter.sawError()) return 1;
    QByteArray picture;
    try {
      picture = EncodePicture(PageWithin(page, side, side), format);
    } catch (const PictureError& e) {
      complain(QString("Error: %1").arg(QString::fromStdString(e.what())));
      return 1;
    }
    if (!guard.write(picture)) {
      complain(QString("Error: the thumbnail cannot be written: %1\n%2")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)), files[1]));
      return 1;
    }
    return 0;
  }
  if (!render(files[0])) return 1;
  reportMissingPictures(context);
  if (small) {
    try {
      SavePageWithin(page, files[1], format, kSmallImageWidth, kSmallImageHeight);
    } catch (const PictureError& e) {
      complain(QString("Error: %1").arg(QString::fromStdString(e.what())));
      return 1;
    }
  } else {
    pdfFlags.options.title = QFileInfo(files[0]).completeBaseName();
    if (!writePage(page, files[1], pdfFlags.options)) return 1;
  }
  return prompter.sawError() ? 1 : 0;
}

int runFill(const QStringList& given) {
  // --no-framing anywhere: each photo cropped about its middle.
  QStringList args = given;
  const bool frameSubjects = args.removeAll("--no-framing") == 0;
  if (args.size() < 3) {
    complain("usage: fotelle-cli fill TEMPLATE.fcg OUT.fcg PHOTO... [--no-framing]");
    return 2;
  }
  const QString templateFile = args[0], out = args[1];
  const QStringList photos = args.mid(2);
  // Writing over the template, its thumbnail or its folder would lose it, and
  // through a link the project would land somewhere else: refuse before
  // anything is read or written.
  const QString refused = refusedProjectOutput(out, templateFile, photos);
  if (!refused.isEmpty()) {
    complain(QString("Error: %1.\n%2").arg(refused, out));
    return 2;
  }
  CliProject project;
  project.context.progress = progressOnStderr();
  project.edit.frameSubjects = frameSubjects;
  if (!fillTemplate(project, templateFile, photos) || !saveProject(project, out)) return 1;
  return project.prompter.sawError() ? 1 : 0;
}

int runInfo(const QStringList& args) {
  if (args.size() != 1) {
    complain("usage: fotelle-cli info PROJECT.fcg");
    return 2;
  }
  try {
    const InfoFile info =
        readInfoFile(readRegularFile(ReadProjectFolder(args[0]) + "/Info.fcd", kMaxInfoFileBytes));
    std::fputs(QJsonDocument(infoFileJson(info)).toJson(QJsonDocument::Indented).constData(),
               stdout);
    return 0;
  } catch (const std::exception& e) {
    complain(QString("Error: %1").arg(e.what()));
    return 1;
  }
}

int runProtect(const QStringList& args) {
  if (args.size() != 1) {
    complain("usage: fotelle-cli protect TEXT");
    return 2;
  }
  try {
    std::printf("%s\n", EncryptToHex(args[0].toUtf8(), kProjectKey).constData());
    return 0;
  } catch (const ProtectedTextError& e) {
    complain(e.what());
    return 1;
  }
}

int runUnprotect(const QStringList& args) {
  if (args.size() != 1) {
    complain("usage: fotelle-cli unprotect HEX");
    return 2;
  }
  try {
    std::printf("%s\n", DecryptFromHex(args[0].toLatin1(), kProjectKey).constData());
    return 0;
  } catch (const ProtectedTextError& e) {
    complain(e.what());
    return 1;
  }
}

}  // namespace fotelle::cli

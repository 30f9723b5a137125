/*
 * Saves the open document as a template and puts a small JPEG of its page beside it. The page is
 * flattened once, and that one picture feeds both the project preview and the thumbnail. The
 * template is written first: a failure there ends the command, while a failed thumbnail is only
 * reported.
 */
#include "commands/template_commands.h"

#include "imaging/picture_error.h"
#include "imaging/picture_file.h"
#include "imaging/picture_geometry.h"
#include "imaging/resample.h"
#include "output/export_image.h"
#include "output/flatten.h"
#include "persistence/project_xml.h"

#include <QDir>
#include <QFileInfo>

namespace fotelle {

QString TemplateThumbPath(const QString& templateFile) {
  const QFileInfo info(templateFile);
  // Only the last extension is replaced: "a.b.xml" gives "a.b.jpg".
  return info.dir().filePath(info.completeBaseName() + ".jpg");
}

QSize TemplateThumbSize(QSize page) {
  int w = kTemplateThumbWidth, h = kTemplateThumbHeight;
  // w and h go in as the box and come back as the fitted size.
  FitWithin(page.width(), page.height(), w, h);
  return {w, h};
}

bool SaveAsTemplate(ProjectContext& context, const QString& file) {
  Bitmap32 page;
  FlattenPage(context.document, page);
  context.preview = PagePreview(page, kMaxProjectPreviewBytes);
  // The template flag leaves the open project's path and saved state alone.
  if (!SaveProject(context, file, true)) return false;

  const QSize size = TemplateThumbSize(QSize(page.width(), page.height()));
  if (size.isEmpty()) return true;
  Bitmap32 thumb = resampled(page, size.width(), size.height());
  // JPEG has no alpha: a transparent page shows white in the browser.
  Bitmap32 opaque(thumb.width(), thumb.height());
  for (int y = 0; y < thumb.height(); ++y) {
    const uint32_t* s = thumb.row(y);
    uint32_t* d = opaque.row(y);
    for (int x = 0; x < thumb.width(); ++x) {
      // Blended over white: black at alpha 128 gives (0 * 128 + 255 * 127) / 255 = 127.
      const uint32_t a = alphaOf(s[x]), k = 255 - a;
      d[x] = argb(255, (redOf(s[x]) * a + 255 * k) / 255, (greenOf(s[x]) * a + 255 * k) / 255,
                  (blueOf(s[x]) * a + 255 * k) / 255);
    }
  }
  try {
    SaveJpegFile(TemplateThumbPath(file), opaque);
  } catch (const PictureError& e) {
    context.prompter.error(QString::fromUtf8(e.what()), TemplateThumbPath(file));
  }
  return true;
}

}  // namespace fotelle

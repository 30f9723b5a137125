// The Print Setup dialog on the reference scene, timed as a user meets it:
//   print_bench DATA
// opening: FlattenPage, the dialog built and shown, the sheet preview painted;
// a field change: one typed value, its handler and the preview repainted
// (median of 40, alternating the width between 2 and 3 inches).

#include "bench_scene.h"
#include "editor/dialog_runner.h"
#include "editor/export/print_setup_dialog.h"
#include "editor/export/sheet_preview_panel.h"
#include "i18n/language.h"
#include "imaging/stderr_prompter.h"
#include "output/flatten.h"
#include "scene_document.h"

#include <QApplication>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: print_bench DATA\n");
    return 2;
  }
  fotelle::StderrPrompter prompter;
  fotelle::Document document;
  bench::buildScene(document, args[1], prompter);
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  const fotelle::Translator english;
  fotelle::PrintSettings settings;

  const auto open = bench::Clock::now();
  fotelle::Bitmap32 page;
  fotelle::FlattenPage(document, page);
  const double flattenMs = bench::msSince(open);
  fotelle::DialogRunner dialogs;  // none is opened
  fotelle::PrintSetupDialog form(settings, page.image(), printer, english, prompter, dialogs,
                                 "Print Setup");
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  // The preview as shown: painted for real, whatever the platform does with
  // an offscreen window.
  QImage shown = form.previewPanel()->grab().toImage();
  const double openMs = bench::msSince(open);

  QLineEdit* width = form.edit(fotelle::PrintField::Width);
  width->setFocus();
  std::vector<double> changes;
  for (int i = 0; i < 40; ++i) {
    width->selectAll();
    const auto t = bench::Clock::now();
    QTest::keyClick(width, i % 2 ? '2' : '3');
    shown = form.previewPanel()->grab().toImage();
    changes.push_back(bench::msSince(t));
  }
  std::sort(changes.begin(), changes.end());
  if (form.model().boxes().width != "2") return 1;  // the typing reached the handlers
  std::printf(
      "print setup on the scene: opened with its preview in %.0f ms (FlattenPage %.0f ms); "
      "a field change redrawn in median %.2f ms (max %.2f), peak RSS %ld MB\n",
      openMs, flattenMs, changes[changes.size() / 2], changes.back(), bench::peakRssMb());
  return 0;
}

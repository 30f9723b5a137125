/*
 * Runs the rows of a batch manifest and turns their outcomes into an exit code. runBatch reads the
 * arguments and the manifest, then goes one of two ways. With --line it makes that one row in this
 * process through runRow. Otherwise it takes its shard of the rows, sets aside those with an error
 * or already up to date, and gives the rest to runRows, which starts this same program again with
 * --line for each. A child's exit code and printed text are all that come back to the parent,
 * where they end up in the Tally behind the closing summary.
 */
#include "cli/batch_command.h"

#include "cli/batch_manifest.h"
#include "cli/cli_project.h"
#include "cli/page_output.h"
#include "imaging/picture_error.h"
#include "output/flatten.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <cstdio>
#include <deque>
#include <memory>

namespace fotelle::cli {

namespace {

// --line is not in this text: it is the option runRows passes to the processes it starts.
constexpr const char* kUsage = "usage: fotelle-cli batch MANIFEST.csv [-j N] [--shard I/N]";

void complain(const QString& text) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// One row in this process: the template filled or the collage made, the
// project saved when the row names one, the page written.
int runRow(const BatchRow& row) {
  CliProject project;
  const bool made = row.isCollage() ? makeCollage(project, row.collage)
                                    : fillTemplate(project, row.templateFile, row.photos);
  if (!made) return 1;
  // The project is saved before the page is flattened, so a row that fails further on can leave a
  // project file behind. If its output does not exist yet, upToDate() still answers false and the
  // next batch runs the row again.
  if (!row.project.isEmpty() && !saveProject(project, row.project)) return 1;
  Bitmap32 page;
  try {
    FlattenPage(project.document, page);
  } catch (const PictureError& e) {
    complain(QString("Error: %1").arg(QString::fromStdString(e.what())));
    return 1;
  }
  PrintPdfOptions pdf;
  // The title is the file name without its last suffix: "out/trip.may.pdf" gives "trip.may".
  pdf.title = QFileInfo(row.output).completeBaseName();
  return writePage(page, row.output, pdf) ? 0 : 1;
}

// Each line of a row's messages under its line number, so rows running side
// by side are told apart.
void reportRow(int line, const QString& messages, bool failed) {
  const QStringList lines = messages.split('\n', Qt::SkipEmptyParts);
  for (const QString& text : lines) {
    std::fprintf(stderr, "line %d: %s\n", line, text.toLocal8Bit().constData());
  }
  // A process that crashes may print nothing at all; this line makes sure its row is still named.
  if (failed && lines.isEmpty()) std::fprintf(stderr, "line %d: failed\n", line);
}

// What became of the rows of this run. `failed` holds line numbers: first the rows refused before
// running, then the others in the order their processes ended, so runBatch sorts it before
// printing.
struct Tally {
  int made = 0, upToDate = 0;
  QList<int> failed;
};

// Runs the rows, `jobs` at once, each as `fotelle-cli batch MANIFEST --line
// L`: a process of its own, so a row that fails in any way ends only itself,
// and each has the memory of one open project. A row's own steps run on one
// thread (unless FOTELLE_THREADS says otherwise): rows side by side use the
// cores better than the steps of one row, which wait on each other.
void runRows(const QString& manifest, const std::vector<const BatchRow*>& rows, int jobs,
             Tally& tally) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (!environment.contains("FOTELLE_THREADS")) environment.insert("FOTELLE_THREADS", "1");
  std::deque<const BatchRow*> waiting(rows.begin(), rows.end());
  int running = 0;
  QEventLoop loop;
  // A std::function rather than a plain lambda because done() calls it again by name to fill the
  // place a finished row leaves.
  std::function<void()> startMore = [&] {
    while (running < jobs && !waiting.empty()) {
      const BatchRow* row = waiting.front();
      waiting.pop_front();
      auto* process = new QProcess(&loop);
      process->setProcessEnvironment(environment);
      process->setProcessChannelMode(QProcess::MergedChannels);
      process->setStandardInputFile(QProcess::nullDevice());
      // `process` and `row` are copied because they are locals of one turn of the loop. The rest
      // is captured by reference and belongs to runRows, which stays in loop.exec() until the last
      // row is done.
      const auto done = [&, process, row](bool ok) {
        reportRow(row->line, QString::fromLocal8Bit(process->readAll()), !ok);
        if (ok) {
          ++tally.made;
          std::printf("line %d: %s\n", row->line, row->output.toLocal8Bit().constData());
          std::fflush(stdout);
        } else {
          tally.failed << row->line;
        }
        // Deleted later, not here: done() runs inside a signal of this very process object.
        process->deleteLater();
        --running;
        // More rows are started before the test for the end. With 3 rows and 2 jobs, the first to
        // finish takes `running` from 2 to 1 and startMore() brings it back to 2; the loop quits
        // when the third row has ended and `running` is 0.
        startMore();
        if (running == 0 && waiting.empty()) loop.quit();
      };
      QObject::connect(process, &QProcess::finished, &loop,
                       [process, done](int code, QProcess::ExitStatus status) {
                         (void)process;
                         done(status == QProcess::NormalExit && code == 0);
                       });
      // A program that never started sends no finished signal, so it is counted here. Other
      // errors, such as a crash, are followed by finished; counting them here too would lower
      // `running` twice for one row.
      QObject::connect(process, &QProcess::errorOccurred, &loop,
                       [process, done](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart) return;
                         complain("Error: " + process->errorString());
                         done(false);
                       });
      // Counted before start(), so that a failure signalled from within start() lowers a number
      // that already includes this row.
      ++running;
      // The child reads the manifest afresh and finds its row by line number, so the manifest must
      // not change while a batch is running.
      process->start(QCoreApplication::applicationFilePath(),
                     {"batch", manifest, "--line", QString::number(row->line)});
    }
  };
  startMore();
  // With no rows, or when they have all failed to start by now, nothing is left to call quit() and
  // exec() would wait forever.
  if (running > 0) loop.exec();
}

}  // namespace

// Returns 0 when the rows taken are all made or up to date, 1 when the manifest cannot be read or
// a row fails, and 2 when the arguments are wrong, which includes a --line where no row starts.
// runRows counts any code but 0 as a failed row.
int runBatch(const QStringList& args) {
  QString manifest;
  int jobs = QThread::idealThreadCount();
  int shard = 0, shards = 1, onlyLine = 0;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a != "-j" && a != "--shard" && a != "--line") {
      if (!manifest.isEmpty() || a.startsWith('-')) {
        complain(kUsage);
        return 2;
      }
      manifest = a;
      continue;
    }
    // An option at the very end gets an empty value, which the number and I/N checks below refuse.
    const QString value = i + 1 < args.size() ? args[++i] : QString();
    bool number = false;
    if (a == "-j") {
      jobs = value.toInt(&number);
      if (!number || jobs < 1 || jobs > 1024) {
        complain("Error: -j needs a number of rows at once from 1 to 1024.");
        return 2;
      }
    } else if (a == "--line") {
      onlyLine = value.toInt(&number);
      if (!number || onlyLine < 2) {
        complain("Error: --line needs the line number of a row.");
        return 2;
      }
    } else {
      static const QRegularExpression form(R"(^([0-9]+)/([0-9]+)$)");
      const QRegularExpressionMatch m = form.match(value);
      shard = m.captured(1).toInt();
      shards = m.captured(2).toInt();
      if (!m.hasMatch() || shards < 1 || shard >= shards) {
        complain("Error: --shard takes I/N with I from 0 to N - 1 (--shard 0/4).");
        return 2;
      }
    }
  }
  if (manifest.isEmpty()) {
    complain(kUsage);
    return 2;
  }
  std::vector<BatchRow> rows;
  try {
    rows = ReadBatchManifest(manifest);
  } catch (const BatchManifestError& e) {
    complain(QString("Error: %1\n%2").arg(QString::fromStdString(e.what()), manifest));
    return 1;
  }

  // A single row is run without asking upToDate(): the parent has already asked, and a user who
  // names a line gets it made again. -j and --shard have no effect here.
  if (onlyLine > 0) {
    for (const BatchRow& row : rows) {
      if (row.line != onlyLine) continue;
      if (!row.error.isEmpty()) {
        complain("Error: " + row.error + ".");
        return 1;
      }
      return runRow(row);
    }
    complain(QString("Error: no row of the manifest starts on line %1.").arg(onlyLine));
    return 2;
  }

  Tally tally;
  // Points into `rows`, which must not grow or move until runRows has returned.
  std::vector<const BatchRow*> toRun;
  int taken = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    // Shards go by position among all the rows, before errors and up-to-date rows are sorted out,
    // so separate runs on the same manifest share it without overlap. With 7 rows, --shard 1/3
    // takes positions 1 and 4, and 0/3 takes 0, 3 and 6.
    if (int(k % size_t(shards)) != shard) continue;
    ++taken;
    const BatchRow& row = rows[k];
    if (!row.error.isEmpty()) {
      reportRow(row.line, "Error: " + row.error + ".", true);
      tally.failed << row.line;
    } else if (row.upToDate()) {
      ++tally.upToDate;
    } else {
      toRun.push_back(&row);
    }
  }
  runRows(QFileInfo(manifest).absoluteFilePath(), toRun, jobs, tally);

  std::sort(tally.failed.begin(), tally.failed.end());
  QStringList failedLines;
  for (int line : tally.failed) failedLines << QString::number(line);
  // The first number counts this shard's rows, not the whole manifest, and is the sum of the other
  // three.
  std::printf("%d rows: %d made, %d up to date, %lld failed%s\n", taken, tally.made, tally.upToDate,
              qlonglong(tally.failed.size()),
              failedLines.isEmpty()
                  ? ""
                  : QString(" (line %1)").arg(failedLines.join(", ")).toLocal8Bit().constData());
  return tally.failed.isEmpty() ? 0 : 1;
}

}  // namespace fotelle::cli

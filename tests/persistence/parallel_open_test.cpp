// Opening, filling, refreshing and flattening on several threads give the very
// bytes, layers and messages that one thread gives.

#include "commands/placing.h"
#include "commands/project_render.h"
#include "imaging/parallel.h"
#include "imaging/picture_file.h"
#include "output/flatten.h"
#include "persistence/project_io.h"
#include "persistence/project_xml.h"
#include "support/document_state.h"
#include "support/random_document.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace fotelle::test {
namespace {

// What an open gave, as far as a user can tell.
struct Opened {
  bool opened = false;
  DocumentState layers;
  QByteArray page;  // the flattened page's pixels
  QByteArray info;  // the information file of the document saved again
  std::vector<std::pair<QString, QString>> messages;
  std::vector<QString> missing;
  bool operator==(const Opened&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Opened& o) {
  out << (o.opened ? "opened" : "refused") << ", page " << o.page.toStdString() << ", "
      << o.messages.size() << " messages, " << o.missing.size() << " missing\n"
      << o.layers;
  return out;
}

// The ways an open runs: the reference one thread for the screen, then
// several threads for the screen and for an export.
struct Mode {
  int workers;
  bool forExport;
};
constexpr Mode kReference{1, false};
constexpr Mode kParallelModes[] = {{4, false}, {2, true}};

// One open's document, context and the messages it told.
struct OpenSetup {
  explicit OpenSetup(const QString& programDir)
      : c{d, head, path, programDir, messages, english, QSize(800, 600)} {}
  // The messages told and the pictures missing, into `o`.
  void report(Opened& o) const {
    for (const RecordingPrompter::Entry& e : messages.entries)
      o.messages.emplace_back(e.kind + ": " + e.text, e.detail);
    for (const MissingPicture& m : c.missingPictures) o.missing.push_back(m.name);
  }

  Document d;
  TFileHead head;
  QString path;
  RecordingPrompter messages;
  const Translator english;
  ProjectContext c;
};

class ParallelOpenTest : public RandomDocumentFixture {
 protected:
  void TearDown() override { SetWorkerCount(0); }

  // Opens `file` the way `mode` says, runs `change` on it (a fill), and
  // flattens it and saves it again.
  Opened open(const QString& file, Mode mode, bool asTemplate = false,
              const std::function<void(EditContext&)>& change = {}) {
    SetWorkerCount(mode.workers);
    OpenSetup s(programDir_);
    s.c.forExport = mode.forExport;
    Opened o;
    o.opened = OpenProject(s.c, file, asTemplate);
    if (change) {
      TUnReDo edits;
      RecordingHooks noHooks;
      EditContext edit{s.d, edits, noHooks, s.messages, programDir_, QSize(800, 600)};
      change(edit);
    }
    Bitmap32 page;
    FlattenPage(s.d, page);
    o.page = pixelHash(page);
    o.layers = stateOf(s.d);
    // An export keeps no view pictures.
    if (mode.forExport) {
      for (LayerState& l : o.layers.layers) l.shown = "";
    }
    const QString again = saved_.filePath(QString("again%1.fcg").arg(++saves_));
    lastSaved_ = again;
    if (SaveProject(s.c, again, false)) {
      QFile info(projectFolderFor(again) + "/Info.fcd");
      if (info.open(QIODevice::ReadOnly)) o.info = info.readAll();
    }
    s.report(o);
    return o;
  }

  // Every parallel mode gives what one thread gives.
  void expectSameAsOneThread(const QString& file, bool asTemplate = false,
                             const std::function<void(EditContext&)>& change = {}) {
    const Opened reference = open(file, kReference, asTemplate, change);
    EXPECT_TRUE(reference.opened);
    EXPECT_FALSE(reference.info.isEmpty());
    for (const Mode& mode : kParallelModes) {
      SCOPED_TRACE(::testing::Message() << mode.workers << " threads, export " << mode.forExport);
      Opened parallel = open(file, mode, asTemplate, change);
      Opened expected = reference;
      if (mode.forExport) {
        for (LayerState& l : expected.layers.layers) l.shown = "";
      }
      EXPECT_EQ(parallel, expected) << firstDifference(parallel.layers, expected.layers);
    }
  }

  // An export that draws each layer as it is built (RenderProject) gives the
  // page, messages and missing pictures of the whole open then FlattenPage,
  // on one thread and on several.
  void expectRenderedAsFlattened(const QString& file) {
    for (const int workers : {1, 2}) {
      SCOPED_TRACE(::testing::Message() << "drawn as built, " << workers << " threads");
      const Opened whole = open(file, {workers, true});
      OpenSetup s(programDir_);
      Bitmap32 page;
      Opened drawn;
      drawn.opened = RenderProject(s.c, file, page);
      drawn.page = pixelHash(page);
      s.report(drawn);
      EXPECT_EQ(drawn.opened, whole.opened);
      EXPECT_EQ(drawn.page, whole.page);
      EXPECT_EQ(drawn.messages, whole.messages);
      EXPECT_EQ(drawn.missing, whole.missing);
      EXPECT_FALSE(s.c.layerBuilt) << "the context still draws into a page that is gone";
    }
  }

  QString programDir_ = program.path();  // the asset library the opens read
  QString lastSaved_;                    // the project the last open saved again
  QTemporaryDir saved_;
  int saves_ = 0;
};

TEST_F(ParallelOpenTest, RandomDocumentsOpenAndFlattenAsOnOneThread) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    document.Layers.clear();
    document.FrameLayer = nullptr;
    random.seed(seed);
    buildRandomDocument();
    TFileHead head = defaultFileHead();
    QString path;
    ProjectContext c{document, head, path, program.path(), prompter, Translator(), QSize(800, 600)};
    const QString file = saved_.filePath(QString("random%1.fcg").arg(seed));
    ASSERT_TRUE(SaveProject(c, file, false));
    expectSameAsOneThread(file);
    expectRenderedAsFlattened(file);
    if (HasFailure()) break;
  }
}

TEST_F(ParallelOpenTest, RefreshAfterAPageScaleChangeShowsWhatOneThreadShows) {
  random.seed(7);
  buildRandomDocument();
  std::vector<DocumentState> shown;
  for (const int workers : {1, 4}) {
    SetWorkerCount(workers);
    for (const float scale : {0.37f, 0.1f}) {
      document.setViewScale(scale, QSize(1200, 900));
      std::vector<std::pair<int, int>> steps;
      document.RefreshAllLayers([&](int done, int total) { steps.emplace_back(done, total); });
      shown.push_back(stateOf(document));
      ASSERT_FALSE(steps.empty());
      EXPECT_EQ(steps.back(), std::pair(document.Layers.count(), document.Layers.count()));
    }
  }
  EXPECT_EQ(shown[0], shown[2]) << firstDifference(shown[0], shown[2]);
  EXPECT_EQ(shown[1], shown[3]) << firstDifference(shown[1], shown[3]);
}

// A picture that cannot be decoded in the middle of the stack, and one that
// is missing: the same message, the same layers kept, whatever the threads.
TEST_F(ParallelOpenTest, AnUndecodablePictureStopsTheOpenAsOnOneThread) {
  for (int i = 0; i < 6; ++i) {
    const QString photo = program.filePath(QString("photo%1.jpg").arg(i));
    SaveJpegFile(photo, noisePicture(300, 200, uint32_t(i + 1)));
    TNewRotLayer* l = document.addContentLayer(noisePicture(300, 200, uint32_t(i + 1)), lkPhoto,
                                               {float(i) * 100, 50, float(i) * 100 + 300, 250});
    l->SourceName = photo;
  }
  TFileHead head = defaultFileHead();
  QString path;
  ProjectContext c{document, head, path, program.path(), prompter, Translator(), QSize(800, 600)};
  const QString file = saved_.filePath("broken.fcg");
  ASSERT_TRUE(SaveProject(c, file, false));
  const QString images = projectFolderFor(file) + "/UserImage/";
  // Layer 2's picture is gone; layer 4's ends in the middle of its data.
  ASSERT_TRUE(QFile::remove(images + "2.jpg"));
  QFile cut(images + "4.jpg");
  ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
  ASSERT_TRUE(cut.resize(cut.size() / 3));
  cut.close();
  const Opened reference = open(file, kReference);
  EXPECT_EQ(reference.missing.size(), 1u);
  EXPECT_EQ(reference.messages.size(), 1u);
  EXPECT_EQ(reference.layers.layers.size(), 2u);  // the layers below the broken one
  expectSameAsOneThread(file);
  expectRenderedAsFlattened(file);
}

// The library the build writes: every eighth template (FOTELLE_TEMPLATE_STRIDE)
// filled with the sample photos, on one thread and on several.
TEST_F(ParallelOpenTest, LibraryTemplatesFilledWithTheSamplePhotosAsOnOneThread) {
  // A build without the library (the ThreadSanitizer one) names another's.
  const QString named = qEnvironmentVariable("FOTELLE_LIBRARY_DIR");
  const QDir library(named.isEmpty() ? QStringLiteral(FOTELLE_PROGRAM_DIR) : named);
  if (!library.exists("template") || !library.exists("Photos"))
    GTEST_SKIP() << "no generated library in " << library.path().toStdString();
  QStringList templates;
  QDirIterator it(library.filePath("template"), {"*.fcg"}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) templates << it.next();
  templates.sort();
  // The sample photos at an eighth of their size: what is compared is one
  // thread against several, which the photos' size does not change.
  QTemporaryDir smaller;
  const QStringList photos = smallerSamplePhotos(library, smaller.path(), 8);
  ASSERT_FALSE(photos.isEmpty());
  programDir_ = library.path();
  const int every = qEnvironmentVariableIntValue("FOTELLE_TEMPLATE_STRIDE") > 0
                        ? qEnvironmentVariableIntValue("FOTELLE_TEMPLATE_STRIDE")
                        : 8;
  int next = 0;
  for (int i = 0; i < templates.size(); i += every) {
    SCOPED_TRACE(templates[i].toStdString());
    const int first = next++;
    const auto fill = [&](EditContext& edit) {
      int photo = first;
      for (int k = 0; k < edit.document.Layers.count(); ++k) {
        TNewRotLayer* l = edit.document.Layers.contentAt(k);
        if (l != nullptr && l->Kind == lkPlaceholder)
          ReplacePicture(edit, *l, photos[photo++ % photos.size()]);
      }
    };
    expectSameAsOneThread(templates[i], true, fill);
    // The filled template as the last open saved it, drawn as it is built.
    const QString filled = lastSaved_;
    expectRenderedAsFlattened(filled);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace fotelle::test

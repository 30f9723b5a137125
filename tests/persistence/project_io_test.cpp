/*
 * Saves documents as projects in a temporary folder, opens them again and checks what comes back,
 * including after the files were damaged, replaced or linked elsewhere. The fixture supplies a
 * small asset library, a work folder and a five-layer page. A context ties a document, its file
 * head and its path to SaveProject and OpenProject, which hand their results back through those
 * objects. Whatever they tell the user lands in one prompter shared by the whole test, so tests
 * that compare messages clear its entries before the call that should fail. The main measure of a
 * faithful round trip is Info.fcd: saving, opening and saving again must give the same bytes.
 */
#include "persistence/project_io.h"
#include "imaging/picture_file.h"
#include "persistence/project_xml.h"
#include "persistence/protected_text.h"
#include "support/photo_files.h"
#include "support/recording_prompter.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace fotelle {
namespace {

// A program folder with a small asset library, a project folder to save into,
// and the state a main window would hold.
class ProjectIoTest : public testing::Test {
 protected:
  // The files sit where the names used by the layers lead: "Animals\cat.png" under Cliparts,
  // "Gold\g.frm" under Frames and "Oval\o.msk" under Masks. Renaming one here means changing the
  // name in the tests too. The extension does not tell the format: g.msk holds a GIF and o.msk a
  // JPEG.
  void SetUp() override {
    QDir(program_.path()).mkpath("Cliparts/Animals");
    QDir(program_.path()).mkpath("Frames/Gold");
    QDir(program_.path()).mkpath("Masks/Oval");
    SavePngFile(program_.filePath("Cliparts/Animals/cat.png"), test::noisePicture(30, 20, 1));
    SavePngFile(program_.filePath("Frames/Gold/g.frm"), Bitmap32(60, 40, 0x80FFD700u));
    SaveGifFile(program_.filePath("Frames/Gold/g.msk"), Bitmap32(60, 40, 0xFFFFFFFFu));
    SaveJpegFile(program_.filePath("Masks/Oval/o.msk"), Bitmap32(40, 30, 0xFFFFFFFFu));
    SaveJpegFile(work_.filePath("photo.jpg"), test::noisePicture(80, 60, 2, true));
  }

  // The context refers to the caller's document, head and path rather than to copies; tests read
  // `path` and the head after the call. All three must therefore outlive the context.
  ProjectContext context(Document& d, TFileHead& head, QString& path) {
    return ProjectContext{d, head, path, program_.path(), prompter_, texts_, QSize(800, 600)};
  }

  // A page with one layer of every kind that is saved.
  void fill(Document& d) {
    d.Settings.Width = 600;
    d.Settings.Height = 400;
    // A prompter of its own keeps anything said while the page is built out of prompter_, whose
    // entries the tests count and compare.
    test::RecordingPrompter quiet;
    d.RebuildPage(false, QSize(), quiet);
    Bitmap32 photo;
    LoadPictureFile(work_.filePath("photo.jpg"), photo, quiet);
    // The rectangle is left, top, right, bottom: 10 to 170 by 20 to 140 is 160 x 120, twice the 80
    // x 60 photo. Passing the file's path as well lets a save copy that file instead of encoding
    // the pixels.
    TNewRotLayer* p =
        d.addContentLayer(photo, lkPhoto, {10, 20, 170, 140}, work_.filePath("photo.jpg"));
    p->SetAngle(12.5f);
    p->FlipHorizontal(true);
    Bitmap32 mask;
    LoadJpegFile(program_.filePath("Masks/Oval/o.msk"), mask);
    p->SetMask(mask);
    // SetMask receives only pixels, so the name is stored separately. It is relative to the Masks
    // folder and written with a backslash, as the clip art and frame names are.
    p->MaskName = "Oval\\o.msk";
    p->SetShadow(true);
    TNewRotLayer* c = d.addContentLayer(test::noisePicture(30, 20, 1), lkClipart,
                                        {200, 50, 260, 90}, "Animals\\cat.png");
    c->Opacity = 200;
    TNewRotLayer* t =
        d.addContentLayer(Bitmap32(50, 20, 0xFF0000FFu), lkText, {300, 300, 350, 320});
    t->Text = "Happy\r\nDay";
    t->Font = LayerFont{"DejaVu Sans", 24, 0x0000FF, 3};
    // TextStyle is optional, so it needs a record before HAlign can be set through it.
    t->TextStyle = TextStyleRecord{};
    t->TextStyle->HAlign = 2;
    TNewRotLayer* slot =
        d.addContentLayer(Bitmap32(10, 10, 0xFFFFFFFFu), lkPlaceholder, {400, 100, 500, 200});
    slot->SetCropRect({0, 0, 9, 9});  // as a placeholder read from a template has
    d.addContentLayer(Bitmap32(60, 40, 0x80FFD700u), lkFrame, {0, 0, 600, 400}, "Gold\\g.frm");
  }

  // The page of fill() saved as `name` in the work folder; its path.
  QString savedFilled(const QString& name) {
    Document d;
    TFileHead head = defaultFileHead();
    QString path;
    fill(d);
    ProjectContext c = context(d, head, path);
    const QString file = work_.filePath(name);
    // An ASSERT cannot be used in a function that returns a value. A failed save is recorded here,
    // and the path is returned all the same.
    EXPECT_TRUE(SaveProject(c, file, false));
    return file;
  }

  // Info.fcd holds the layer records, so equal bytes from two saves mean equal records. The
  // picture files beside it are not part of this comparison.
  QByteArray infoOf(const QString& projectPath) {
    return test::readFile(projectFolderFor(projectPath) + "/Info.fcd");
  }

  // Each test gets a new fixture and so two fresh folders, which is why several tests can use the
  // same short file names.
  QTemporaryDir program_, work_;
  test::RecordingPrompter prompter_;
  Translator texts_;
};

// Layers keep the order in which fill() adds them: 0 photo, 1 clip art, 2 text, 3 placeholder, 4
// frame. The saved pictures are numbered from one, so the photo becomes 1.jpg and the text 3.png.
TEST_F(ProjectIoTest, SavedProjectOpensAgainTheSame) {
  Document d;
  TFileHead head = defaultFileHead();
  QString path;
  fill(d);
  ProjectContext c = context(d, head, path);
  const QString file = work_.filePath("Holiday.fcg");
  ASSERT_TRUE(SaveProject(c, file, false));
  EXPECT_EQ(path, file);
  EXPECT_TRUE(QFile::exists(work_.filePath("Holiday_FCG/UserImage/1.jpg")));
  EXPECT_TRUE(QFile::exists(work_.filePath("Holiday_FCG/UserImage/3.png")));

  // A new document, head and path are used, so nothing checked below can be left over from the
  // document that was saved.
  Document opened;
  TFileHead head2;
  QString path2;
  ProjectContext c2 = context(opened, head2, path2);
  ASSERT_TRUE(OpenProject(c2, file, false)) << prompter_.errors().join("; ").toStdString();
  EXPECT_EQ(path2, file);
  ASSERT_EQ(opened.Layers.count(), 5);
  for (int i = 0; i < opened.Layers.count(); ++i) {
    EXPECT_FALSE(opened.Layers.contentAt(i)->ComposedBitmap.empty()) << "view pictures of " << i;
  }
  EXPECT_FALSE(opened.Layers.contentAt(0)->ShadowBitmap.empty());
  const TNewRotLayer* p = opened.Layers.contentAt(0);
  EXPECT_EQ(p->Kind, lkPhoto);
  EXPECT_FLOAT_EQ(p->Angle, 12.5f);
  EXPECT_TRUE(p->FlipH);
  EXPECT_EQ(p->MaskName, "Oval\\o.msk");
  EXPECT_FALSE(p->MaskBitmap.empty());
  EXPECT_TRUE(p->ShadowOn);
  EXPECT_EQ(opened.Layers.contentAt(1)->Opacity, 200);
  const TNewRotLayer* t = opened.Layers.contentAt(2);
  EXPECT_EQ(t->Text, "Happy\r\nDay");
  // This must stop the test on failure, as the next lines read through the optional.
  ASSERT_TRUE(t->Font.has_value());
  EXPECT_EQ(t->Font->name, "DejaVu Sans");
  EXPECT_EQ(t->Font->style, 3);
  EXPECT_EQ(t->TextStyle->HAlign, 2);
  // fill() sets no hint, so this text is one the program supplies itself.
  EXPECT_EQ(opened.Layers.contentAt(3)->HintLine1, "Double Click or");
  EXPECT_EQ(opened.FrameLayer, opened.Layers.contentAt(4));
  EXPECT_EQ(opened.Layers.contentAt(4)->SourceName, "Gold\\g.frm");

  // Saved again, the information file is the same byte for byte.
  const QString again = work_.filePath("Again.fcg");
  // The second save starts from the opened document and uses another project name. Equal bytes
  // therefore also show that the project's own name does not enter Info.fcd.
  ASSERT_TRUE(SaveProject(c2, again, false));
  EXPECT_EQ(infoOf(again), infoOf(file));
}

// Builds twelve random documents and sends each through save, open and save. The seed is fixed, so
// a failing round comes back on the next run with the same standard library. Adding or moving a
// random draw changes every document after it.
TEST_F(ProjectIoTest, RandomDocumentsSaveOpenSaveToTheSameBytes) {
  std::mt19937 rng(1213);
  // Both bounds are included: any(0, 1) is a coin toss, and any(0, 4) can reach each of the five
  // kinds without passing the end of the array.
  auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  QDir(program_.path()).mkpath("Frames/Silver");
  SavePngFile(program_.filePath("Frames/Silver/s.frm"), Bitmap32(40, 30, 0x90C0C0C0u));
  for (int round = 0; round < 12; ++round) {
    Document d;
    d.Settings.Width = any(200, 900);
    d.Settings.Height = any(200, 900);
    d.Settings.Orientation = uint8_t(any(0, 1));
    d.Settings.BKType = uint8_t(any(0, 1));
    d.Settings.BKColor = any(0, 0xFFFFFF);
    d.Settings.BKImageFillType = uint8_t(any(0, 2));
    test::RecordingPrompter quiet;
    d.RebuildPage(false, QSize(), quiet);
    // Zero layers is a possible draw, so a page without content is covered too. The count also
    // serves as picture seed and as part of the text, which makes the layers of one page differ.
    for (int n = any(0, 6); n > 0; --n) {
      const uint8_t kinds[] = {lkPhoto, lkClipart, lkText, lkPlaceholder, lkCustomClipart};
      const uint8_t kind = kinds[any(0, 4)];
      // Layers may lie partly or wholly off the page: a left edge of -100 with a width of 10 ends
      // at -90. The size is at least 10 each way, so no rectangle is empty or reversed.
      const float left = float(any(-100, 400)), top = float(any(-100, 400));
      const FloatRect at{left, top, left + float(any(10, 300)), top + float(any(10, 300))};
      TNewRotLayer* l = nullptr;
      if (kind == lkPhoto) {
        Bitmap32 photo;
        LoadPictureFile(work_.filePath("photo.jpg"), photo, quiet);
        l = d.addContentLayer(photo, kind, at, work_.filePath("photo.jpg"));
      } else if (kind == lkClipart) {
        l = d.addContentLayer(test::noisePicture(30, 20, 1), kind, at, "Animals\\cat.png");
      } else if (kind == lkPlaceholder) {
        l = d.addContentLayer(Bitmap32(10, 10, 0xFFFFFFFFu), kind, at);
        l->SetCropRect({0, 0, 9, 9});
      } else {
        // Text and custom clip art share this branch. They have pixels but no source name, unlike
        // the photo and the library clip art above.
        l = d.addContentLayer(test::noisePicture(any(5, 40), any(5, 40), uint32_t(n), true), kind,
                              at);
      }
      l->SetAngle(std::uniform_real_distribution<float>(-360, 360)(rng));
      if (kind != lkPlaceholder) {
        if (any(0, 1)) l->FlipHorizontal(true);
        if (any(0, 1)) l->FlipVertical(true);
      }
      l->Opacity = any(0, 255);
      l->Locked = any(0, 1);
      if (kind != lkText && kind != lkClipart && any(0, 1)) {
        Bitmap32 sub;
        // The decoder is chosen by the function called, not by the extension: s.frm was written as
        // a PNG.
        LoadPngFile(program_.filePath("Frames/Silver/s.frm"), sub);
        l->SubFrameName = "Silver\\s.frm";
        l->SetSubFrame(sub, Bitmap32());
      }
      if (any(0, 1)) {
        Bitmap32 mask;
        LoadJpegFile(program_.filePath("Masks/Oval/o.msk"), mask);
        l->SetMask(mask);
        l->MaskName = "Oval\\o.msk";
      }
      if (any(0, 1)) {
        l->ShadowOffsetX = any(-50, 50);
        l->ShadowOffsetY = any(-50, 50);
        // Shadow opacity is drawn from 0 to 100, while the layer's own Opacity runs from 0 to 255.
        // The color below is a random 24-bit value with the top byte forced on, so 0x123456
        // becomes 0xFF123456.
        l->SetShadowOpacity(any(0, 100));
        l->ShadowSoftness = any(0, 6);
        l->ShadowColor = 0xFF000000u | uint32_t(any(0, 0xFFFFFF));
        l->SetShadow(true);
      }
      if (kind == lkText) {
        l->Text = "Line " + QString::number(n) + "\r\nand more";
        l->Font = LayerFont{"DejaVu Sans", any(6, 200), any(0, 0xFFFFFF), uint8_t(any(0, 7))};
        l->AntialiasLevel = any(0, 4);
        if (any(0, 1)) {
          TextStyleRecord style;
          style.OutlineOn = any(0, 1);
          style.OutlineColor = any(0, 0xFFFFFF);
          style.OutlineWidth = any(1, 100);
          style.TextScaleX = std::uniform_real_distribution<float>(0.2f, 3)(rng);
          style.HAlign = uint8_t(any(0, 3));
          style.VAlign = uint8_t(any(0, 3));
          style.ParaAlign = uint8_t(any(0, 2));
          l->TextStyle = style;
        } else {
          // A text layer gets a style either way: the random one above or this fixed one.
          TextStyleRecord defaults;
          defaults.OutlineWidth = 10;
          defaults.HAlign = defaults.VAlign = 1;
          l->TextStyle = defaults;
        }
      }
    }
    // The frame goes in last and covers the whole page. Its size comes from pageSize, which is
    // given all the settings, as Orientation is random as well as Width and Height.
    if (any(0, 1)) {
      const QSize page = pageSize(d.Settings);
      Bitmap32 frame;
      LoadPngFile(program_.filePath("Frames/Silver/s.frm"), frame);
      d.addContentLayer(frame, lkFrame, {0, 0, float(page.width()), float(page.height())},
                        "Silver\\s.frm");
    }
    TFileHead head = defaultFileHead();
    QString path;
    ProjectContext c = context(d, head, path);
    // The round number keeps the names apart (r0 and s0, r1 and s1), so no save meets an existing
    // project folder and has to ask about replacing it.
    const QString first = work_.filePath(QString("r%1.fcg").arg(round));
    ASSERT_TRUE(SaveProject(c, first, false));
    Document opened;
    TFileHead head2;
    QString path2;
    ProjectContext c2 = context(opened, head2, path2);
    ASSERT_TRUE(OpenProject(c2, first, false));
    const QString second = work_.filePath(QString("s%1.fcg").arg(round));
    ASSERT_TRUE(SaveProject(c2, second, false));
    EXPECT_EQ(infoOf(second), infoOf(first)) << "round " << round;
  }
}

// Saves the same project twice. After the first save `path` names a.fcg, so the second replaces
// the open project, and no answer is queued for a question.
TEST_F(ProjectIoTest, ReplacingTheOpenProjectLeavesOnlyItsOwnNames) {
  Document d;
  TFileHead head = defaultFileHead();
  QString path;
  fill(d);
  ProjectContext c = context(d, head, path);
  const QString file = work_.filePath("a.fcg");
  ASSERT_TRUE(SaveProject(c, file, false));
  // The photo now points into a_FCG; saving over it must still find it.
  EXPECT_TRUE(d.Layers.contentAt(0)->SourceName.startsWith(work_.filePath("a_FCG")));
  d.Layers.contentAt(1)->Opacity = 99;
  ASSERT_TRUE(SaveProject(c, file, false));
  QStringList names = QDir(work_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  names.sort();
  // A visible leftover of the replacement would be a fourth name and fail this. The sorted order
  // puts "a.fcg" before "a_FCG" because a dot sorts before an underscore.
  EXPECT_EQ(names, (QStringList{"a.fcg", "a_FCG", "photo.jpg"}));
  EXPECT_TRUE(QFile::exists(work_.filePath("a_FCG/UserImage/1.jpg")));
  EXPECT_EQ(ReadProjectFolder(file), work_.filePath("a_FCG"));
}

// Here the folder exists although no project of that name is open, so the save asks. After No it
// returns false and leaves everything in place; after Yes the old folder is replaced, not merged,
// so keep.txt is gone.
TEST_F(ProjectIoTest, ExistingFolderIsOnlyReplacedWhenTheUserSaysYes) {
  Document d;
  TFileHead head = defaultFileHead();
  QString path;
  fill(d);
  ProjectContext c = context(d, head, path);
  QDir(work_.path()).mkpath("b_FCG");
  test::writeFile(work_.filePath("b_FCG/keep.txt"), "mine");
  prompter_.answers = {Prompter::Answer::No};
  EXPECT_FALSE(SaveProject(c, work_.filePath("b.fcg"), false));
  ASSERT_EQ(prompter_.entries.size(), 1u);
  EXPECT_EQ(prompter_.entries[0].text,
            "The project folder [b_FCG] has existed, do you want to overwrite?");
  EXPECT_TRUE(QFile::exists(work_.filePath("b_FCG/keep.txt")));
  EXPECT_FALSE(QFile::exists(work_.filePath("b.fcg")));
  prompter_.answers = {Prompter::Answer::Yes};
  EXPECT_TRUE(SaveProject(c, work_.filePath("b.fcg"), false));
  EXPECT_FALSE(QFile::exists(work_.filePath("b_FCG/keep.txt")));
}

// Both paths start with a recognizable value. Saving a template must leave the first untouched,
// and opening one must empty the second, so that a later save cannot take the template for the
// open project.
TEST_F(ProjectIoTest, TemplateStoresPhotosAsPlaceholdersAndKeepsThePath) {
  Document d;
  TFileHead head = defaultFileHead();
  QString path = "/somewhere/open.fcg";
  fill(d);
  ProjectContext c = context(d, head, path);
  ASSERT_TRUE(SaveProject(c, work_.filePath("t.fcg"), true));
  EXPECT_EQ(path, "/somewhere/open.fcg");
  Document opened;
  TFileHead head2;
  QString path2 = "x";
  ProjectContext c2 = context(opened, head2, path2);
  ASSERT_TRUE(OpenProject(c2, work_.filePath("t.fcg"), true));
  EXPECT_TRUE(path2.isEmpty());
  EXPECT_EQ(opened.Layers.contentAt(0)->Kind, lkPlaceholder);
  EXPECT_EQ(head2.IsTemplate, 1);
}

// Each case saves a good project, damages one part of it and tries to open it over the document
// already held. The open must fail with a single error and leave both the layers and the path as
// they were.
TEST_F(ProjectIoTest, DamagedFilesLeaveTheOpenProjectAlone) {
  Document d;
  TFileHead head = defaultFileHead();
  QString path;
  fill(d);
  ProjectContext c = context(d, head, path);
  const QString good = work_.filePath("g.fcg");
  ASSERT_TRUE(SaveProject(c, good, false));
  const QByteArray info = infoOf(good);
  // Each error names the user's file and says what is wrong with it.
  struct Case {
    const char* name;
    std::function<void()> damage;
    // The whole message is compared, down to its last character: trouble with Info.fcd ends in an
    // exclamation mark, trouble with the .fcg file in a full stop.
    const char* error;
    // Only a piece of the detail text, searched for after the file's name.
    const char* reason;
  } cases[] = {
      {"truncated info", [&] { test::writeFile(work_.filePath("g_FCG/Info.fcd"), info.left(200)); },
       "The project file is error!", "ends in the middle of a record"},
      {"unknown layer kind",
       [&] {
         // The tags are little-endian 32-bit numbers: 3000 is 0x0BB8, stored as B8 0B 00 00. The
         // length 8 must be given, as the literal contains zero bytes and would otherwise end
         // after the first two.
         QByteArray bad = info;
         // The first layer record's kind: the byte after tags 3000 and 3001.
         const qsizetype at = bad.indexOf(QByteArray("\xB8\x0B\0\0\xB9\x0B\0\0", 8));
         // A failed search gives -1, and the write below would then hit byte 7. This leaves only
         // the lambda, not the test.
         ASSERT_GE(at, 0);
         bad[at + 8] = char(99);
         test::writeFile(work_.filePath("g_FCG/Info.fcd"), bad);
       },
       "The project file is error!", "unknown kind 99"},
      {"missing info", [&] { QFile::remove(work_.filePath("g_FCG/Info.fcd")); },
       "The project file is error!", "Info.fcd"},
      {"not xml", [&] { test::writeFile(good, "garbage"); }, "The project file is error.",
       "not a well-formed project file"},
      {"folder elsewhere",
       [&] {
         // This is well-formed XML with every element in place, so only the folder name can be the
         // cause of the refusal.
         test::writeFile(good,
                         "<File><Version>1</Version><Type>Project</Type>"
                         "<Folder>../elsewhere</Folder></File>");
       },
       "The project file is error.", "is not a name beside the file"},
  };
  for (const Case& k : cases) {
    // Saving again repairs the damage of the previous case. That works because the cases spare the
    // picture files, which the photo layer reads from g_FCG since the first save.
    ASSERT_TRUE(SaveProject(c, good, false));
    k.damage();
    const int layers = d.Layers.count();
    prompter_.entries.clear();
    QString before = path;
    EXPECT_FALSE(OpenProject(c, good, false)) << k.name;
    EXPECT_EQ(prompter_.errors(), QStringList{k.error}) << k.name;
    // The comparison above does not stop the test, so the list may be empty here.
    if (!prompter_.entries.empty()) {
      const QString detail = prompter_.entries[0].detail;
      EXPECT_TRUE(detail.startsWith(QDir::toNativeSeparators(good) + "\n")) << k.name;
      EXPECT_TRUE(detail.contains(k.reason)) << k.name << ": " << detail.toStdString();
    }
    EXPECT_EQ(d.Layers.count(), layers) << k.name;
    EXPECT_EQ(path, before) << k.name;
  }
}

// A picture of the project that cannot be decoded is named in the message,
// with the decoder's reason, not only "The project file is error".
TEST_F(ProjectIoTest, ABadPictureIsNamedWithItsReason) {
  // The picture is spoiled only after the save, so the records stay intact and just the decoding
  // of 1.jpg can fail.
  const QString file = savedFilled("b.fcg");
  test::writeFile(work_.filePath("b_FCG/UserImage/1.jpg"), "not a picture at all");
  Document opened;
  TFileHead openedHead;
  QString openedPath;
  ProjectContext o = context(opened, openedHead, openedPath);
  prompter_.entries.clear();
  OpenProject(o, file, false);
  ASSERT_EQ(prompter_.errors(), QStringList{"The project file is error"});
  // The detail has two lines: the path of the picture, then the decoder's reason. The reason's
  // wording is left open and must only not be blank.
  const QStringList detail = prompter_.entries[0].detail.split('\n');
  ASSERT_EQ(detail.size(), 2);
  EXPECT_TRUE(detail[0].endsWith("b_FCG/UserImage/1.jpg")) << detail[0].toStdString();
  EXPECT_FALSE(detail[1].trimmed().isEmpty()) << "the reason";
}

// A cancelled open stops between two layers and leaves an empty, untitled
// page: no half-built project the user could take for the saved one.
TEST_F(ProjectIoTest, ACancelledOpenLeavesAnEmptyUntitledPage) {
  const QString file = savedFilled("c.fcg");
  Document opened;
  TFileHead head;
  // The path starts filled, so that finding it empty afterwards proves the cancelled open cleared
  // it.
  QString path = "/somewhere/before.fcg";
  ProjectContext o = context(opened, head, path);
  std::vector<int> seen;
  o.progress = [&](int done, int total) {
    // The closing report, where done equals total, is left out.
    if (done < total) seen.push_back(done);
  };
  // Becomes true once 0 and 1 have been told, so 2 must never be. As it tests for exactly two
  // entries, the opener has to ask between one report and the next; a third report before it asks
  // would make this false again.
  o.cancelled = [&] { return seen.size() == 2; };
  prompter_.entries.clear();
  EXPECT_FALSE(OpenProject(o, file, false));
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  EXPECT_EQ(opened.Layers.count(), 0);
  EXPECT_EQ(opened.FrameLayer, nullptr);
  EXPECT_TRUE(path.isEmpty());
  EXPECT_TRUE(prompter_.entries.empty()) << "cancelling is no error";
  // Not cancelled, the same file opens whole.
  o.cancelled = [] { return false; };
  // The callback had to be replaced first: `seen` still holds two entries, so the old one would
  // cancel at once.
  EXPECT_TRUE(OpenProject(o, file, false));
  EXPECT_GT(opened.Layers.count(), 2);
}

TEST_F(ProjectIoTest, NamesCannotLeaveTheirFolders) {
  const QString folder = work_.path();
  QDir(folder).mkpath("inside");
  test::writeFile(work_.filePath("inside/a.png"), "x");
  EXPECT_EQ(confinedPath(work_.filePath("inside"), "a.png"), work_.filePath("inside/a.png"));
  // Names with either slash, absolute paths and drive letters must all give an empty result. The
  // climbing names lead to the photo.jpg made in SetUp, as "a\..\..\photo.jpg" from inside ends in
  // the work folder, so they are not refused merely because the file is absent.
  for (const char* bad : {"..\\photo.jpg", "../photo.jpg", "/etc/passwd", "C:\\Windows\\x.png",
                          "a\\..\\..\\photo.jpg"}) {
    EXPECT_TRUE(confinedPath(work_.filePath("inside"), bad).isEmpty()) << bad;
  }
  // The name itself is harmless here; only where the link leads takes it out of the folder.
  QFile::link(work_.filePath("photo.jpg"), work_.filePath("inside/link.jpg"));
  EXPECT_TRUE(confinedPath(work_.filePath("inside"), "link.jpg").isEmpty()) << "a link out";
}

// Links in a project never lead its reads or writes out of it: a linked
// UserImage or picture is refused and named, relink writes nothing through
// the link, and deleting the tree changes nothing behind a link.
TEST_F(ProjectIoTest, LinksNeverLeadOutOfTheProject) {
  Document d;
  TFileHead head = defaultFileHead();
  QString path;
  fill(d);
  ProjectContext c = context(d, head, path);
  const QString file = work_.filePath("l.fcg");
  ASSERT_TRUE(SaveProject(c, file, false));
  // UserImage now leads to a folder of the user's elsewhere.
  QDir(work_.path()).mkpath("elsewhere");
  const QString userImage = work_.filePath("l_FCG/UserImage");
  // The pictures move out first because rmdir removes only an empty folder, and the link below
  // needs the name to be free.
  for (const QString& name : QDir(userImage).entryList(QDir::Files))
    ASSERT_TRUE(QFile::rename(userImage + "/" + name, work_.filePath("elsewhere/" + name)));
  ASSERT_TRUE(QDir().rmdir(userImage));
  ASSERT_TRUE(QFile::link(work_.filePath("elsewhere"), userImage));
  // Kept to compare at the end: after both opens this folder must still list the same files.
  const QStringList elsewhere = QDir(work_.filePath("elsewhere")).entryList(QDir::Files);

  Document opened;
  TFileHead openedHead;
  QString openedPath;
  ProjectContext o = context(opened, openedHead, openedPath);
  // Refused pictures do not make the open fail. It succeeds with fewer layers and lists what it
  // left out in missingPictures.
  ASSERT_TRUE(OpenProject(o, file, false));
  QStringList refused;
  for (const MissingPicture& m : o.missingPictures) {
    refused << m.name;
    EXPECT_FALSE(m.inProject) << "never copied in";
  }
  EXPECT_TRUE(refused.contains("1.jpg")) << refused.join(",").toStdString();
  EXPECT_LT(opened.Layers.count(), d.Layers.count()) << "the linked pictures were not read";

  // A single linked picture in a real folder is refused too.
  ASSERT_TRUE(QFile::remove(userImage));
  // Removing the link took away only the link and not the folder behind it, so a real folder can
  // now take its name.
  QDir().mkpath(userImage);
  ASSERT_TRUE(QFile::link(work_.filePath("elsewhere/1.jpg"), userImage + "/1.jpg"));
  ASSERT_TRUE(OpenProject(o, file, false));
  bool named = false;
  for (const MissingPicture& m : o.missingPictures) named = named || m.name == "1.jpg";
  EXPECT_TRUE(named);
  EXPECT_EQ(QDir(work_.filePath("elsewhere")).entryList(QDir::Files), elsewhere);
}

TEST_F(ProjectIoTest, DeleteFolderTreeNeverFollowsLinks) {
  QDir(work_.path()).mkpath("tree/sub");
  test::writeFile(work_.filePath("tree/sub/f.txt"), "x");
  QDir(work_.path()).mkpath("outside");
  test::writeFile(work_.filePath("outside/keep.txt"), "keep");
  QFile::link(work_.filePath("outside"), work_.filePath("tree/link"));
  // With only the read bit set, a change of permissions that followed file-link would show up as a
  // write bit on this file.
  QFile(work_.filePath("outside/keep.txt")).setPermissions(QFile::ReadOwner);
  QFile::link(work_.filePath("outside/keep.txt"), work_.filePath("tree/file-link"));
  // The tree holds a link to a folder and a link to a file. Both must go as links, with their
  // targets left as they are.
  DeleteFolderTree(work_.filePath("tree"));
  EXPECT_EQ(QFile(work_.filePath("outside/keep.txt")).permissions() & QFile::WriteOwner, 0)
      << "no chmod through a link";
  EXPECT_FALSE(QFileInfo::exists(work_.filePath("tree")));
  EXPECT_TRUE(QFile::exists(work_.filePath("outside/keep.txt")));
}

// A photo of any format the loader reads is copied into the project as it
// is, under its own extension, and read from there when the project opens.
TEST_F(ProjectIoTest, PhotosOfEveryFormatAreCopiedAsTheyAre) {
  // One picture of 48 x 32 is the source for all three formats, so the same width can be checked
  // after each is opened.
  SavePngFile(work_.filePath("source.png"), test::noisePicture(48, 32, 5), 0);
  struct Case {
    const char* name;
    QString program;
    QStringList arguments;
  } cases[] = {
      {"phone.heic",
       "heif-enc",
       {"-q", "80", "-o", work_.filePath("phone.heic"), work_.filePath("source.png")}},
      {"phone.avif", "avifenc", {work_.filePath("source.png"), work_.filePath("phone.avif")}},
      {"web.webp",
       "cwebp",
       {"-quiet", work_.filePath("source.png"), "-o", work_.filePath("web.webp")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The encoders are external programs, so heif-enc, avifenc and cwebp must be installed for
    // this test to pass.
    ASSERT_TRUE(test::runTool(c.program, c.arguments));
    Document d;
    TFileHead head = defaultFileHead();
    QString path;
    d.Settings.Width = 600;
    d.Settings.Height = 400;
    d.RebuildPage(false, QSize(), prompter_);
    Bitmap32 photo;
    ASSERT_TRUE(LoadPictureFile(work_.filePath(c.name), photo, prompter_));
    d.addContentLayer(photo, lkPhoto, {10, 20, 58, 52}, work_.filePath(c.name));
    ProjectContext save = context(d, head, path);
    const QString file = work_.filePath(QString(c.name) + ".fcg");
    ASSERT_TRUE(SaveProject(save, file, false));
    // The copy takes the layer's number and the photo's own extension, so phone.heic becomes
    // UserImage/1.heic in the project folder.
    const QString copy = projectFolderFor(file) + "/UserImage/1." + QFileInfo(c.name).suffix();
    // Equal bytes show that the file was copied and not decoded and encoded again.
    EXPECT_EQ(test::readFile(copy), test::readFile(work_.filePath(c.name)));

    Document opened;
    TFileHead head2;
    QString path2;
    ProjectContext open = context(opened, head2, path2);
    ASSERT_TRUE(OpenProject(open, file, false)) << prompter_.errors().join("; ").toStdString();
    ASSERT_EQ(opened.Layers.count(), 1);
    EXPECT_EQ(opened.Layers.contentAt(0)->Bitmap.width(), 48);
    // The opened layer names the copy inside the project, not the photo it was first loaded from.
    EXPECT_EQ(opened.Layers.contentAt(0)->SourceName, copy);
  }
}

}  // namespace
}  // namespace fotelle

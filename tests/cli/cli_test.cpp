#include "imaging/picture_file.h"
#include "support/recording_prompter.h"
#include "support/test_pictures.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

struct CliRun {
  int exitCode;
  QString err;
};

CliRun cli(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(FOTELLE_CLI), args);
  p.waitForFinished(60000);
  return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
}

class CliTest : public testing::Test {
 protected:
  void SetUp() override {
    SavePngFile(path("in.png"), test::pictureOf({{0xFFFF0000u, 0x80102030u}}));
  }
  QString path(const QString& name) const { return dir_.filePath(name); }
  Bitmap32 load(const QString& name) {
    Bitmap32 b;
    test::RecordingPrompter prompter;
    EXPECT_TRUE(LoadPictureFile(path(name), b, prompter));
    return b;
  }
  QTemporaryDir dir_;
};

TEST_F(CliTest, ConvertWritesTheFormatTheExtensionNames) {
  for (const char* out : {"out.bmp", "out.png", "out.gif", "out.jpg"}) {
    const CliRun r = cli({"convert", path("in.png"), path(out)});
    EXPECT_EQ(r.exitCode, 0) << out << r.err.toStdString();
    EXPECT_EQ(load(out).width(), 2) << out;
  }
  EXPECT_EQ(load("out.bmp").pixel(1, 0), 0x80102030u) << "BMP keeps alpha";
}

TEST_F(CliTest, FilterAppliesDefaultsOrGivenParameters) {
  ASSERT_EQ(cli({"filter", "gray", path("in.png"), path("grey.png")}).exitCode, 0);
  EXPECT_EQ(load("grey.png").pixel(0, 0), 0xFF4C4C4Cu);  // 76, 76, 76
  ASSERT_EQ(
      cli({"filter", "Color Matrix", path("in.png"), path("m.png"), "0", "255", "255"}).exitCode,
      0);
  EXPECT_EQ(load("m.png").pixel(0, 0), 0xFF000000u);  // red factor 0
}

TEST_F(CliTest, ErrorsGoToStderrWithNonZeroExit) {
  struct Case {
    QStringList args;
    int exitCode;
    const char* mentions;
  } cases[] = {
      {{"convert", path("missing.png"), path("o.png")}, 1, "Picture does not exists!"},
      {{"convert", path("in.png"), path("o.tif")}, 1, "Picture format must be"},
      {{"filter", "Sharpen", path("in.png"), path("o.png")}, 2, "Unknown filter"},
      {{"filter", "Blur", path("in.png"), path("o.png"), "lots"}, 2, "not a number"},
      {{"convert", path("in.png")}, 2, "usage"},
      {{"resize"}, 2, "Unknown command"},
  };
  for (const Case& c : cases) {
    const CliRun r = cli(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.mentions)) << r.err.toStdString();
  }
  test::writeFile(path("bad.jpg"), "not a jpeg");
  const CliRun r = cli({"convert", path("bad.jpg"), path("o.png")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("bad.jpg")) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(path("o.png")));
}

}  // namespace
}  // namespace fotelle

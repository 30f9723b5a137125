// The capture module without widgets: frame conversion, finding cameras, the
// fake camera and the capture session. A test that opens the system's real
// camera runs only when there is one.

#include "capture/capture_session.h"
#include "capture/fake_frame_source.h"
#include "capture/frame_conversion.h"
#include "capture/v4l2_source.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_file.h"
#include "imaging/stderr_prompter.h"
#include "support/test_pictures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace fotelle::test {
namespace {

// --- conversion -------------------------------------------------------------------------

struct YuyvCase {
  const char* name;
  // One group of four bytes in memory order: each of the two pixels has its own y, and both share
  // u and v.
  uint8_t y0, u, y1, v;
  // Expected colours as 0xAARRGGBB.
  uint32_t left, right;
};

TEST(FrameConversionTest, YuyvGivesTheStudioRangeColours) {
  // In the studio range 16 is black and 235 is white. Values outside it, such as 0 and 255, must
  // clamp to those ends; wrapping around would turn black into a bright colour.
  const YuyvCase cases[] = {
      {"black and white", 16, 128, 235, 128, 0xFF000000u, 0xFFFFFFFFu},
      {"below and above the range clamp", 0, 128, 255, 128, 0xFF000000u, 0xFFFFFFFFu},
      {"saturated red", 82, 90, 82, 240, 0xFFFF0000u, 0xFFFF0000u},
      {"saturated blue", 41, 240, 41, 110, 0xFF0000FFu, 0xFF0000FFu},
  };
  for (const YuyvCase& c : cases) {
    const uint8_t bytes[] = {c.y0, c.u, c.y1, c.v};
    Bitmap32 out;
    // The frame is given as format, width, height, bytes per row and data: two pixels of two bytes
    // each make a row of 4.
    ASSERT_TRUE(convertFrame({kFourCcYuyv, 2, 1, 4, bytes}, out)) << c.name;
    // The studio range rounds to within two steps of the full colour.
    for (const auto& [got, want] :
         {std::pair(out.pixel(0, 0), c.left), std::pair(out.pixel(1, 0), c.right)}) {
      EXPECT_EQ(alphaOf(got), 255) << c.name;
      EXPECT_NEAR(redOf(got), redOf(want), 2) << c.name;
      EXPECT_NEAR(greenOf(got), greenOf(want), 2) << c.name;
      EXPECT_NEAR(blueOf(got), blueOf(want), 2) << c.name;
    }
  }
}

TEST(FrameConversionTest, YuyvRowsFollowTheirStrideAndAnOddWidthTakesAWholePair) {
  // 3 x 2 pixels in rows of 8 bytes padded to 12.
  const uint8_t bytes[] = {235, 128, 16, 128, 235, 128, 0,  128, 9, 9,
                           9,   9,   16, 128, 235, 128, 16, 128, 0, 128};
  Bitmap32 out;
  // The second row starts at byte 12, after four filler bytes of 9 that must not show up as
  // pixels. The buffer ends after 20 bytes and not 24, so the last row needs no padding. The third
  // pixel of each row takes the first half of its pair, and the second y of that pair, 0, is
  // dropped.
  ASSERT_TRUE(convertFrame({kFourCcYuyv, 3, 2, 12, bytes}, out));
  EXPECT_EQ(pixelsOf(out), (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000,
                                                  0xFFFFFFFF, 0xFF000000}));
}

TEST(FrameConversionTest, RefusesFramesItCannotRead) {
  const std::vector<uint8_t> eight(8, 128);
  const QByteArray jpeg = encodeJpeg(Bitmap32(32, 24, 0xFF20A040u));
  const auto* jpegBytes = reinterpret_cast<const uint8_t*>(jpeg.constData());
  // Each frame breaks one condition. Two rows of 4 bytes need 8 and get 7; four pixels need a
  // stride of 8 and get 4. The huge size has 2 to the power of 40 pixels, a product that wraps to
  // 0 in 32 bits, so a careless size check would let it through.
  struct Case {
    const char* name;
    RawFrame frame;
  } cases[] = {
      {"an unknown format", {fourCc('R', 'G', 'B', '3'), 2, 1, 6, eight}},
      {"fewer bytes than the rows need", {kFourCcYuyv, 2, 2, 4, {eight.data(), 7}}},
      {"a stride shorter than a row", {kFourCcYuyv, 4, 1, 4, eight}},
      {"no size", {kFourCcYuyv, 0, 1, 4, eight}},
      {"a size beyond the picture limit", {kFourCcYuyv, 1 << 20, 1 << 20, 1 << 21, eight}},
      {"a damaged JPEG", {kFourCcMjpeg, 32, 24, 0, {jpegBytes, size_t(jpeg.size() / 2)}}},
  };
  for (const Case& c : cases) {
    Bitmap32 out;
    EXPECT_FALSE(convertFrame(c.frame, out)) << c.name;
  }
}

// The JPEG without its Huffman tables (DHT segments), as cameras send Motion
// JPEG frames: the decoder must use the standard tables.
QByteArray withoutHuffmanTables(const QByteArray& jpeg) {
  // Keeps the two-byte start marker, which has no length field; the segments follow it.
  QByteArray out = jpeg.left(2);
  int i = 2;
  // Stops at the start of scan (0xDA), since the compressed data after it is not divided into
  // segments with lengths. The bound on i makes sure that the marker and both length bytes can be
  // read.
  while (i + 4 <= jpeg.size() && uint8_t(jpeg[i]) == 0xFF && uint8_t(jpeg[i + 1]) != 0xDA) {
    // The length is big-endian and counts its own two bytes but not the two of the marker, so a
    // segment takes length + 2 bytes in all.
    const int length = (uint8_t(jpeg[i + 2]) << 8) | uint8_t(jpeg[i + 3]);
    if (uint8_t(jpeg[i + 1]) != 0xC4) out += jpeg.mid(i, length + 2);
    i += length + 2;
  }
  // The scan and all that follows it are copied unchanged.
  return out + jpeg.mid(i);
}

TEST(FrameConversionTest, MotionJpegFramesAreDecodedWithOrWithoutHuffmanTables) {
  const QByteArray full = encodeJpeg(Bitmap32(32, 24, 0xFF20A040u));
  const QByteArray bare = withoutHuffmanTables(full);
  // Makes sure that tables were really removed; otherwise the loop would test the same JPEG twice.
  ASSERT_LT(bare.size(), full.size());
  for (const QByteArray& jpeg : {full, bare}) {
    Bitmap32 out;
    // The stride is 0 because compressed data has no rows of fixed length.
    ASSERT_TRUE(
        convertFrame({kFourCcMjpeg,
                      32,
                      24,
                      0,
                      {reinterpret_cast<const uint8_t*>(jpeg.constData()), size_t(jpeg.size())}},
                     out));
    EXPECT_EQ(out.width(), 32);
    EXPECT_EQ(out.height(), 24);
    // JPEG is lossy, so the green of 0xA0 may come back a few steps off.
    EXPECT_NEAR(greenOf(out.pixel(5, 5)), 0xA0, 4);
  }
}

// --- finding the camera --------------------------------------------------------------

TEST(V4L2SourceTest, FindsDeviceNodesInTheOrderOfTheirNumbers) {
  QTemporaryDir dev;
  for (const char* name : {"video10", "video2", "videox", "video0", "vbi0"})
    writeFile(dev.filePath(name), "");
  // Sorting by text would put video10 before video2. The names videox, which has no number, and
  // vbi0, which has another prefix, are left out.
  EXPECT_EQ(videoDeviceNodes(dev.path()),
            (QStringList{dev.filePath("video0"), dev.filePath("video2"), dev.filePath("video10")}));
}

TEST(V4L2SourceTest, NodesThatAreNoCameraMeanNoDevice) {
  QTemporaryDir empty, plainFiles;
  writeFile(plainFiles.filePath("video0"), "not a device");
  // One folder has no node at all; the other has a file with the right name that is not a device.
  // Both must end in the same failure, so that the user hears of a missing camera.
  for (const QTemporaryDir* folder : {&empty, &plainFiles}) {
    V4L2Source source(folder->path());
    EXPECT_EQ(source.start(), CaptureFailure::NoDevice) << folder->path().toStdString();
    EXPECT_FALSE(source.isStreaming());
  }
}

TEST(V4L2SourceTest, TheSystemsCameraStreamsFrames) {
  V4L2Source source;
  // An empty result means success; otherwise it holds the reason.
  const std::optional<CaptureFailure> failure = source.start();
  // A missing or busy camera is a matter of the machine and skips the test. Any other failure is a
  // real one and is caught by the assertion below.
  if (failure == CaptureFailure::NoDevice)
    GTEST_SKIP() << "skipped: this machine has no video capture device under /dev";
  if (failure == CaptureFailure::Busy)
    GTEST_SKIP() << "skipped: the camera " << videoDeviceNodes().value(0).toStdString()
                 << " is in use by another program";
  ASSERT_FALSE(failure.has_value()) << "the camera refused to stream: " << int(*failure);
  QSignalSpy frames(&source, &FrameSource::frameArrived);
  // The wait runs the event loop until a frame arrives, for at most five seconds.
  EXPECT_TRUE(frames.wait(5000)) << "no frame from " << source.devicePath().toStdString();
  EXPECT_EQ(source.frameWidth() > 0 && source.frameHeight() > 0, true);
  source.stop();
  EXPECT_FALSE(source.isStreaming());
}

// --- the session over the fake camera --------------------------------------------------

class CaptureSessionTest : public ::testing::Test {
 protected:
  CaptureSessionTest() {
    auto owned = std::make_unique<FakeFrameSource>(QSize(640, 480));
    // The pointer is taken before the move, which leaves owned empty. The session owns the camera
    // from then on, so fake may be used only while session lives. The panel size has another shape
    // than the camera's 640 x 480, so a view that kept the proportions would miss the expected
    // size.
    fake = owned.get();
    session = std::make_unique<CaptureSession>(std::move(owned), QSize(306, 259));
  }
  FakeFrameSource* fake = nullptr;
  std::unique_ptr<CaptureSession> session;
};

TEST_F(CaptureSessionTest, TheLiveViewShowsEachFrameStretchedToThePanel) {
  ASSERT_FALSE(session->start().has_value());
  // Starting alone shows nothing; the view fills with the first frame.
  EXPECT_TRUE(session->live().empty());
  fake->deliverFrame();
  ASSERT_EQ(session->live().width(), 306);
  ASSERT_EQ(session->live().height(), 259);
  // A copy, because the live view changes with the next frame. The comparison relies on the fake
  // camera drawing each of these frames differently.
  const Bitmap32 first = session->live();
  fake->deliverFrame();
  EXPECT_NE(session->live(), first) << "every frame is shown";
  for (uint32_t p : pixelsOf(session->live())) ASSERT_EQ(alphaOf(p), 255);
  EXPECT_FALSE(session->hasCapture()) << "nothing is frozen without asking";
}

TEST_F(CaptureSessionTest, ACaptureFreezesTheNextFrameAndALaterOneReplacesIt) {
  ASSERT_FALSE(session->start().has_value());
  fake->deliverFrame();
  session->requestCapture();
  EXPECT_FALSE(session->hasCapture()) << "the frame after the request is frozen";
  fake->deliverFrame();
  ASSERT_TRUE(session->hasCapture());
  const Bitmap32 first = session->captured();
  // The capture holds the picture as shown, already stretched to the panel, and not the camera's
  // own 640 x 480 frame.
  EXPECT_EQ(first, session->live());
  fake->deliverFrame();
  EXPECT_EQ(session->captured(), first) << "one request freezes one frame";

  // The first request was used up by its frame, so a new capture needs a new request.
  session->requestCapture();
  fake->deliverFrame();
  EXPECT_EQ(session->captured(), session->live());
  EXPECT_NE(session->captured(), first);
}

TEST_F(CaptureSessionTest, ACameraThatGoesAwayEmptiesTheLiveViewAndKeepsTheCapture) {
  ASSERT_FALSE(session->start().has_value());
  session->requestCapture();
  fake->deliverFrame();
  const Bitmap32 captured = session->captured();
  // The spy has to be connected before the camera goes away: the signal is expected during
  // disappear(), as no event loop runs before the count is checked.
  QSignalSpy failed(session.get(), &CaptureSession::streamingFailed);
  fake->disappear();
  ASSERT_EQ(failed.size(), 1);
  EXPECT_EQ(failed[0][0].value<CaptureFailure>(), CaptureFailure::Stopped);
  EXPECT_FALSE(session->isStreaming());
  EXPECT_TRUE(session->live().empty());
  EXPECT_EQ(session->captured(), captured);
  // The session has stopped, so even a frame that the fake camera is told to deliver must not
  // bring the view back.
  fake->deliverFrame();
  EXPECT_TRUE(session->live().empty()) << "no frame after the stop";
}

TEST_F(CaptureSessionTest, TheCapturedPhotoIsSavedInEachOfTheFourFormats) {
  ASSERT_FALSE(session->start().has_value());
  session->requestCapture();
  fake->deliverFrame();
  QTemporaryDir dir;
  StderrPrompter prompter;
  const struct {
    ExportFormat format;
    const char* name;
    // The first bytes of the file, which tell the formats apart whatever the file is called.
    QByteArray magic;
  } cases[] = {
      {ExportFormat::Jpeg, "a.jpg", QByteArray("\xFF\xD8", 2)},
      {ExportFormat::Bmp, "b.bmp", "BM"},
      {ExportFormat::Gif, "c.gif", "GIF8"},
      {ExportFormat::Png, "d.png", QByteArray("\x89PNG", 4)},
  };
  for (const auto& c : cases) {
    session->saveCaptured(dir.filePath(c.name), c.format);
    EXPECT_TRUE(readFile(dir.filePath(c.name)).startsWith(c.magic)) << c.name;
    Bitmap32 back;
    // Loading the file again shows that it is complete, and the size that comes back is the
    // panel's.
    ASSERT_TRUE(LoadPictureFile(dir.filePath(c.name), back, prompter)) << c.name;
    EXPECT_EQ(back.width(), 306) << c.name;
    EXPECT_EQ(back.height(), 259) << c.name;
  }
}

TEST(CaptureFailureTest, EachFailureHasItsMessage) {
  // Stands in for the translation and returns each text unchanged, so the English originals can be
  // compared.
  const auto english = [](const QString& s) { return s; };
  const QString noCamera =
      "Fail to detect camera!\rPlease confirm the camera has been connected to your computer\r"
      "and it is not used by other programs.";
  EXPECT_EQ(captureFailureMessage(CaptureFailure::NoDevice, english), noCamera);
  // A busy camera gets the same text as a missing one, since that text names both causes.
  EXPECT_EQ(captureFailureMessage(CaptureFailure::Busy, english), noCamera);
  EXPECT_EQ(captureFailureMessage(CaptureFailure::Unsupported, english),
            "The camera sends no picture format this program can read.");
  EXPECT_EQ(captureFailureMessage(CaptureFailure::Stopped, english),
            "The camera stopped sending pictures.");
  // This one is never translated.
  EXPECT_EQ(captureFailureMessage(CaptureFailure::SetupFailed,
                                  [](const QString&) { return QString("x"); }),
            "Fail to create camera window!");
}

TEST(FakeFrameSourceTest, AFormatItCannotConvertNeverStreams) {
  FakeFrameSource source(QSize(64, 48), 0, fourCc('H', '2', '6', '4'));
  // The format is refused at the start, before any frame, so a caller never waits for pictures
  // that cannot be shown.
  EXPECT_EQ(source.start(), CaptureFailure::Unsupported);
  EXPECT_FALSE(source.isStreaming());
}

TEST(FakeFrameSourceTest, PlaysFramesAtItsRateUntilStopped) {
  FakeFrameSource source(QSize(64, 48), 100);
  QSignalSpy frames(&source, &FrameSource::frameArrived);
  ASSERT_FALSE(source.start().has_value());
  // Waits for a number of frames and not for a fixed time, so a slow machine merely takes longer,
  // up to five seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return frames.size() >= 3; }, 5000));
  source.stop();
  EXPECT_FALSE(source.isStreaming());
  // Counted after the stop, so frames that arrived before it do not matter.
  const int shown = int(frames.size());
  QCoreApplication::processEvents();  // a frame already due would arrive now
  EXPECT_EQ(frames.size(), shown);
}

}  // namespace
}  // namespace fotelle::test

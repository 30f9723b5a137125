// The webcam dialog over the fake camera, driven as a user drives it: the
// buttons that wake with a capture, the photo a second capture keeps, Save to
// File, the messages of a camera that cannot stream, closing while streaming,
// and the captured photo reaching the collage from the main window.

#include "editor/webcam/webcam_dialog.h"
#include "capture/fake_frame_source.h"
#include "core/rot_rubberband_layer.h"
#include "core/selection.h"
#include "editor/canvas/canvas_view.h"
#include "editor/main_window.h"
#include "editor/webcam/capture_controller.h"
#include "i18n/language.h"
#include "support/test_pictures.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace fotelle::test {
namespace {

// The lines are parted by "\r", not "\n", and the comparison is exact. The same text serves for a
// camera that is missing and for one in use.
const QString kNoCameraMessage =
    "Fail to detect camera!\rPlease confirm the camera has been connected to your computer\r"
    "and it is not used by other programs.";

// What a panel shows on screen, as a picture.
Bitmap32 shownBy(QWidget* panel) {
  // grab() paints the widget into a picture of its own size, so comparisons are pixel for pixel
  // and need nothing from the screen.
  return Bitmap32(panel->grab().toImage());
}

// The fake camera gives a frame only when deliverFrame() is called, so each test fixes exactly
// which frame comes before or after a click and needs no waiting.
class WebcamDialogTest : public ::testing::Test {
 protected:
  // A dialog over a fake camera that hands over frames when the test says.
  std::unique_ptr<WebcamDialog> openDialog() {
    auto source = std::make_unique<FakeFrameSource>(QSize(640, 480));
    // The pointer is taken before the source is moved into the dialog, which owns it from then on.
    fake = source.get();
    auto dialog = std::make_unique<WebcamDialog>(std::move(source), texts, prompter);
    // An EXPECT, because the function returns the dialog and an ASSERT would not compile here.
    EXPECT_TRUE(dialog->startCamera());
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return dialog;
  }
  void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  Translator texts;
  RecordingPrompter prompter;
  // Points into the dialog opened last, and is good only as long as that dialog lives. Each
  // openDialog() sets it anew.
  FakeFrameSource* fake = nullptr;
};

TEST_F(WebcamDialogTest, OkAndSaveWakeOnlyOnceAFrameWasCaptured) {
  auto dialog = openDialog();
  EXPECT_EQ(dialog->windowTitle(), "WebCam");
  EXPECT_EQ(dialog->captureButton()->accessibleName(), "Capture");
  // A frame alone wakes nothing. Capture is a request that the next frame fulfils, so the order
  // has to be click, then frame.
  fake->deliverFrame();
  EXPECT_FALSE(dialog->okButton()->isEnabled());
  EXPECT_FALSE(dialog->saveButton()->isEnabled());
  click(dialog->captureButton());
  EXPECT_FALSE(dialog->okButton()->isEnabled()) << "nothing is frozen before the next frame";
  fake->deliverFrame();
  EXPECT_TRUE(dialog->okButton()->isEnabled());
  EXPECT_TRUE(dialog->saveButton()->isEnabled());
  // The photo has a fixed size of its own, whatever the 640 by 480 frame: at the frame's 4:3
  // shape, a width of 306 would give a height of about 230, not 259. AddPhotoFromWebcam expects
  // the same figures on the page.
  EXPECT_EQ(dialog->session().captured().width(), 306);
  EXPECT_EQ(dialog->session().captured().height(), 259);
}

TEST_F(WebcamDialogTest, TheLivePanelShowsTheFramesAndASecondCaptureKeepsTheLaterOne) {
  auto dialog = openDialog();
  fake->deliverFrame();
  QApplication::processEvents();
  // A copy, so that later frames do not change what is compared.
  const Bitmap32 live = dialog->session().live();
  EXPECT_EQ(shownBy(dialog->livePanel()), live);

  click(dialog->captureButton());
  fake->deliverFrame();
  const Bitmap32 first = shownBy(dialog->capturedPanel());
  // The frame that fulfils the capture is also the newest live one, so both panels agree until
  // another frame arrives.
  EXPECT_EQ(first, dialog->session().live());
  // One frame passes with no capture asked for. The second photo is then the frame after the
  // click, and it must differ from the first, which also needs the fake camera's frames to differ.
  fake->deliverFrame();
  click(dialog->captureButton());
  fake->deliverFrame();
  const Bitmap32 second = shownBy(dialog->capturedPanel());
  EXPECT_EQ(second, dialog->session().live());
  EXPECT_NE(second, first);
}

TEST_F(WebcamDialogTest, SaveToFileWritesTheChosenFormatAndTheDialogStaysOpen) {
  auto dialog = openDialog();
  click(dialog->captureButton());
  fake->deliverFrame();
  QTemporaryDir dir;
  // A name without an extension takes the chosen format's.
  prompter.files = {dir.filePath("photo")};
  // Choosing entry 4 of the file dialog's filter is what gives the bare name "photo" its ending
  // .png.
  prompter.filterEntries = {4};
  click(dialog->saveButton());
  // Checks the first bytes as well as the name, so a file of another format merely called .png
  // would fail.
  EXPECT_TRUE(readFile(dir.filePath("photo.png")).startsWith("\x89PNG"));
  ASSERT_FALSE(prompter.entries.empty());
  EXPECT_EQ(prompter.entries.back().kind, "save");
  EXPECT_TRUE(dialog->isVisible());

  // A folder that is not there: the error, and the dialog still open.
  prompter.files = {dir.filePath("missing/photo.jpg")};
  // The missing folder is not created on the way. The save fails with one error, and the camera
  // goes on streaming, so the user can try again.
  click(dialog->saveButton());
  EXPECT_EQ(prompter.errors().size(), 1);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->session().isStreaming());
}

TEST_F(WebcamDialogTest, EveryWayOfClosingStopsTheCameraBeforeTheDialogGoes) {
  // Cancel, OK, Escape and the window's close button. OK is asleep until a photo is captured, so
  // its entry captures one first.
  const std::function<void(WebcamDialog&)> closings[] = {
      [this](WebcamDialog& d) { click(d.cancelButton()); },
      [this](WebcamDialog& d) {
        click(d.captureButton());
        fake->deliverFrame();
        click(d.okButton());
      },
      [](WebcamDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
      [](WebcamDialog& d) { d.close(); },
  };
  // Each way gets a new dialog and a new fake camera, so the stop count starts from 0 every time.
  for (const auto& close : closings) {
    auto dialog = openDialog();
    fake->deliverFrame();
    // Starts as true, so the test also fails if finished() is never sent and the lambda never
    // runs.
    bool streamingWhenClosed = true;
    QObject::connect(dialog.get(), &QDialog::finished,
                     [&] { streamingWhenClosed = fake->isStreaming(); });
    close(*dialog);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(streamingWhenClosed);
    // Stopped once and not a second time on another path through the closing. The dialog still
    // exists here; it goes at the end of the loop body.
    EXPECT_EQ(fake->stopCount(), 1);
  }
}

TEST_F(WebcamDialogTest, ACameraThatCannotStreamIsExplainedAndNoDialogShows) {
  const struct {
    CaptureFailure failure;
    QString message;
  } cases[] = {
      {CaptureFailure::NoDevice, kNoCameraMessage},
      {CaptureFailure::Busy, kNoCameraMessage},
      {CaptureFailure::Unsupported, "The camera sends no picture format this program can read."},
  };
  for (const auto& c : cases) {
    auto source = std::make_unique<FakeFrameSource>();
    source->failStartWith(c.failure);
    // The prompter is shared by the three cases, and each expects exactly one message of its own.
    prompter.entries.clear();
    // The script is empty on purpose: the camera is started before any dialog is shown, so `asked`
    // must stay empty and run() gives no photo.
    ScriptedDialogs dialogs;  // the dialog is not shown
    EXPECT_FALSE(
        WebcamDialog::run(dialogs, nullptr, std::move(source), texts, prompter).has_value());
    EXPECT_TRUE(dialogs.asked.isEmpty());
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].kind, "information");
    EXPECT_EQ(prompter.entries[0].text, c.message);
  }
}

TEST_F(WebcamDialogTest, ACameraThatGoesAwaySaysSoAndTheCapturedPhotoCanStillBeKept) {
  auto dialog = openDialog();
  click(dialog->captureButton());
  fake->deliverFrame();
  const Bitmap32 captured = dialog->session().captured();
  // Losing the camera after a capture ends new captures only. OK stays awake because it depends on
  // the photo already taken, not on the stream.
  fake->disappear();
  ASSERT_EQ(prompter.entries.size(), 1u);
  EXPECT_EQ(prompter.entries[0].text, "The camera stopped sending pictures.");
  EXPECT_FALSE(dialog->captureButton()->isEnabled());
  EXPECT_TRUE(dialog->okButton()->isEnabled());
  // The live panel goes black; the captured photo stays.
  EXPECT_EQ(shownBy(dialog->livePanel()).pixel(150, 120), 0xFF000000u);
  EXPECT_EQ(shownBy(dialog->capturedPanel()), captured);
}

TEST(WebcamDialogLanguageTest, ShowsTheTextsOfTheChosenLanguage) {
  QTemporaryDir program;
  QDir(program.path()).mkpath("Languages");
  writeFile(program.filePath("Languages/de.ini"),
            "[Info]\nLanguage=Deutsch\n[String]\nCapture=&Aufnehmen\nWebcam=Kamera\n"
            "Fail to detect camera!=Keine Kamera!\n");
  // The 0 is the place in the list of language files, here the only one, so German is chosen
  // without a settings file.
  const Translator german(program.path(), {"de.ini"}, 0);
  RecordingPrompter prompter;
  WebcamDialog dialog(std::make_unique<FakeFrameSource>(), german, prompter);
  EXPECT_EQ(dialog.windowTitle(), "Kamera");
  EXPECT_EQ(dialog.captureButton()->text(), "&Aufnehmen");
  // The accessible name drops the "&" that marks the shortcut in the button's text, which is why
  // the tests can search by it in either form.
  EXPECT_EQ(dialog.captureButton()->accessibleName(), "Aufnehmen");
  // The language file has no entry for this text, so the English one stays.
  EXPECT_EQ(dialog.okButton()->text(), "&OK");
  auto failing = std::make_unique<FakeFrameSource>();
  failing->failStartWith(CaptureFailure::NoDevice);
  ScriptedDialogs dialogs;  // the dialog is not shown
  WebcamDialog::run(dialogs, nullptr, std::move(failing), german, prompter);
  ASSERT_EQ(prompter.entries.size(), 1u);
  // The message is translated in parts: the first sentence has an entry and turns German, while
  // the rest has none and remains English.
  EXPECT_TRUE(prompter.entries[0].text.startsWith("Keine Kamera!\rPlease confirm"));
}

// --- from the main window ------------------------------------------------------------

class WebcamJourneyTest : public WindowFixture {
 protected:
  void SetUp() override {
    // The window comes first, because the capture controller is found among its children. The
    // factory makes a new fake camera for each opening of the dialog.
    openWindow();
    window->findChild<CaptureController*>()->setSourceFactory(
        [] { return std::make_unique<FakeFrameSource>(QSize(640, 480)); });
  }
  // When the webcam dialog opens: a frame, Capture, the next frame, OK.
  void captureWhenTheDialogOpens() {
    dialogs.expect("WebCam", as<WebcamDialog>([this](WebcamDialog& dialog) {
                     // The cast holds because the factory set in SetUp() makes nothing but
                     // FakeFrameSource.
                     auto& fake = static_cast<FakeFrameSource&>(dialog.session().source());
                     fake.deliverFrame();
                     QTest::mouseClick(dialog.captureButton(), Qt::LeftButton);
                     fake.deliverFrame();
                     // Copied before OK is clicked, since the dialog and its session are not to be
                     // relied on afterwards. The tests compare the layer with this copy.
                     captured = dialog.session().captured();
                     QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
                   }));
  }

  Bitmap32 captured;
};

TEST_F(WebcamJourneyTest, TheMenuItemsShowOnlyWhileACameraIsThere) {
  QTemporaryDir devices;
  auto* capture = window->findChild<CaptureController*>();
  capture->setDeviceFolder(devices.path());
  CanvasView& canvas = window->canvas();
  QMenu* design = nullptr;
  // The menu is found by the action it contains and not by its title, so it may be renamed or
  // moved.
  for (QAction* menu : window->menuBar()->actions()) {
    if (menu->menu() != nullptr &&
        menu->menu()->actions().contains(window->action(ActionId::AddWebCam)))
      design = menu->menu();
  }
  ASSERT_NE(design, nullptr);
  const auto shown = [&] {
    // Both menus look for a camera only as they open. Without these two calls the items would keep
    // the state of the last look.
    emit design->aboutToShow();  // what opening the menu runs
    canvas.preparePopupMenu(QPointF(10, 10));
    return std::pair{window->action(ActionId::AddWebCam)->isVisible(),
                     canvas.action(CanvasView::Command::WebCam)->isVisible()};
  };
  EXPECT_EQ(shown(), std::pair(false, false)) << "no camera";
  // An empty file is enough: a camera counts as present by the name video0 in the folder, and
  // nothing is read from it.
  writeFile(QDir(devices.path()).filePath("video0"), {});
  EXPECT_EQ(shown(), std::pair(true, true)) << "a camera plugged in";
  QFile::remove(QDir(devices.path()).filePath("video0"));
  EXPECT_EQ(shown(), std::pair(false, false)) << "unplugged again";

  // The tool column's button stays hidden, as the window's design has it.
  int webcamButtons = 0;
  for (QPushButton* b : window->findChildren<QPushButton*>()) {
    if (b->accessibleName() != "WebCam") continue;
    ++webcamButtons;
    EXPECT_FALSE(b->isVisible());
  }
  // Without this count the loop would pass just as well if no such button existed.
  EXPECT_EQ(webcamButtons, 1);
}

TEST_F(WebcamJourneyTest, AddPhotoFromWebcamPutsTheCapturedPhotoAtThePagesCorner) {
  // The script must be ready before the action is triggered, because the dialog opens within
  // trigger().
  captureWhenTheDialogOpens();
  window->action(ActionId::AddWebCam)->trigger();
  ASSERT_FALSE(captured.empty());
  Document& d = window->document();
  TNewRotLayer* layer = d.SelectedLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->Kind, lkPhoto);
  // The photo goes in at its own size, 306 by 259, with one unit of the page for each pixel.
  EXPECT_EQ(layer->Location.toQRectF(), QRectF(0, 0, 306, 259));
  EXPECT_EQ(pixelsOf(layer->Bitmap), pixelsOf(captured));
  EXPECT_TRUE(window->isModified());
  EXPECT_TRUE(window->action(ActionId::Undo)->isEnabled());
  // A single Undo takes the new layer away, and with it the selection, so adding the photo is one
  // step of the history.
  run(ActionId::Undo);
  EXPECT_EQ(d.SelectedLayer(), nullptr);
}

TEST_F(WebcamJourneyTest, ThePopupsWebcamPutsThePhotoIntoThePhotoUnderThePoint) {
  Document& d = window->document();
  TNewRotLayer* photo =
      d.addContentLayer(Bitmap32(40, 30, 0xFF336699u), lkPhoto, {100, 100, 500, 400});
  SelectLayer(d, photo);
  CanvasView& canvas = window->canvas();
  // The popup takes a point of the view, so the page point is converted first. (300, 250) is the
  // middle of the layer, which runs from 100 to 500 across and from 100 to 400 down.
  canvas.preparePopupMenu(d.Layers.view().pageToView(QPointF(300, 250)));
  captureWhenTheDialogOpens();
  canvas.action(CanvasView::Command::WebCam)->trigger();
  ASSERT_FALSE(captured.empty());
  // The picture inside the layer changes from 40 by 30 to the captured 306 by 259, while the layer
  // keeps its 400 by 300 on the page.
  EXPECT_EQ(pixelsOf(photo->Bitmap), pixelsOf(captured));
  EXPECT_EQ(photo->Location.toQRectF(), QRectF(100, 100, 400, 300)) << "the layer keeps its place";
  EXPECT_TRUE(window->isModified());
}

}  // namespace
}  // namespace fotelle::test

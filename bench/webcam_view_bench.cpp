// The webcam dialog's live view over the fake camera: 640x480 YUYV frames at
// 30 frames per second for a few seconds. Each frame is timed from the moment
// its bytes are ready (where a driver hands over a filled buffer) to the end
// of the live panel's paint that shows it: conversion, stretching to the
// 306x259 panel and painting. A frame counts as shown late when a newer frame
// arrived before it was painted.
//   webcam_view_bench [SECONDS]   (default 10; offscreen unless QT_QPA_PLATFORM says else)

#include "capture/fake_frame_source.h"
#include "editor/webcam/webcam_dialog.h"
#include "i18n/language.h"
#include "imaging/stderr_prompter.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using fotelle::FakeFrameSource;

// Times the live panel's paints: the filter paints the panel itself, then
// notes how long after the newest frame's bytes the paint ended.
class PaintTimer : public QObject {
 public:
  explicit PaintTimer(const FakeFrameSource& source) : source_(source) {}
  std::vector<double> delaysMs;
  int framesPainted = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    const int frame = source_.framesDelivered();
    const qint64 ready = source_.lastFrameReadyNs();
    watched->event(event);  // the panel's own paint
    if (frame > 0 && frame != lastFrame_) {
      delaysMs.push_back((source_.clock().nsecsElapsed() - ready) / 1e6);
      framesPainted += 1;
      lastFrame_ = frame;
    }
    return true;
  }

 private:
  const FakeFrameSource& source_;
  int lastFrame_ = 0;
};

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

  fotelle::Translator texts;
  fotelle::StderrPrompter prompter;
  auto owned = std::make_unique<FakeFrameSource>(QSize(640, 480), 30.0);
  FakeFrameSource& source = *owned;
  fotelle::WebcamDialog dialog(std::move(owned), texts, prompter);
  PaintTimer timer(source);
  dialog.livePanel()->installEventFilter(&timer);
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) {
    std::fprintf(stderr, "the dialog was never shown\n");
    return 1;
  }
  if (!dialog.startCamera()) return 1;
  QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
  app.exec();
  dialog.session().stop();

  const int delivered = source.framesDelivered();
  const double frameMs = 1000.0 / 30.0;
  if (timer.delaysMs.empty()) {
    std::fprintf(stderr, "no frame was painted\n");
    return 1;
  }
  const auto late = std::count_if(timer.delaysMs.begin(), timer.delaysMs.end(),
                                  [&](double d) { return d >= frameMs; });
  std::printf("webcam live view, 640x480 YUYV at 30 fps for %d s (%s platform)\n", seconds,
              qPrintable(QGuiApplication::platformName()));
  std::printf("frames delivered %d, painted %d (%.1f fps shown)\n", delivered, timer.framesPainted,
              timer.framesPainted / double(seconds));
  std::printf("delay from frame ready to painted: median %.2f ms, p95 %.2f ms, max %.2f ms\n",
              percentile(timer.delaysMs, 0.5), percentile(timer.delaysMs, 0.95),
              *std::max_element(timer.delaysMs.begin(), timer.delaysMs.end()));
  std::printf("frames painted a frame time (%.1f ms) or more after they were ready: %lld\n",
              frameMs, static_cast<long long>(late));
  return 0;
}

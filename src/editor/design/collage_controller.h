#pragma once

#include "commands/collage.h"
#include "editor/controller.h"

#include <QPointer>
#include <QStringList>

#include <optional>
#include <vector>

class QStackedWidget;

namespace fotelle {

class Captions;
class CollagePage;
class CollagePreview;

// Make Collage: the photos chosen in the photo browser (two or more), or a
// drop of several on the page, together with the photos the page holds,
// are laid out on the page. The "Make Collage" side page shows the layout on
// the canvas as its options change (CollagePreview, which changes nothing of
// the document); OK makes it with MakeCollage, one undo step, and Cancel, or
// leaving the page any other way, leaves the page as it was.
class CollageController : public Controller {
  Q_OBJECT

 public:
  CollageController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                    QObject* parent = nullptr);
  ~CollageController() override;

  // Fills the side page (its parent is the side panel's page book).
  void buildPage(QWidget* page, Captions& captions);
  CollagePage* page() const { return page_; }
  CollagePreview& preview() { return *preview_; }

  // Make Collage is offered while two or more photos are chosen in the
  // browser, or the page holds a photo it can re-arrange.
  void updateEnabled();
  // The command: the page's photos and the ones chosen in the browser.
  void makeCollage();
  // A drop of several photos on the page: the same, with them.
  void offer(const QStringList& photos);
  // The page's OK and Cancel.
  void accept();
  void cancel();

 private:
  void begin(const std::vector<CollagePhoto>& photos);
  // The preview goes and the canvas shows the document again; with
  // `backToPage`, the side page shown before comes back.
  void end(bool backToPage);
  // The size the photos' pictures are decoded at: about twice the side of
  // the share of the page each takes on the canvas, so the preview is sharp.
  int pictureBox(int photos) const;
  void showState();

  CollagePreview* preview_ = nullptr;
  CollagePage* page_ = nullptr;
  QWidget* pageHolder_ = nullptr;
  QPointer<QStackedWidget> book_;
  std::optional<SidePage> returnTo_;
  bool ending_ = false;
};

}  // namespace fotelle

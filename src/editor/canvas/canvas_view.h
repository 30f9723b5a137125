#pragma once

#include "commands/canvas_gestures.h"
#include "commands/place_asset.h"
#include "commands/placing.h"
#include "core/document.h"
#include "core/rot_rubberband_layer.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <optional>

class QAction;
class QMenu;
class QMimeData;

class QTimer;

namespace fotelle {

class EditorState;
struct LayerClipboard;
class TNewRotLayer;
class TRotRubberbandLayer;

// The MIME type of an asset dragged from one of the asset browsers.
inline constexpr const char* kAssetMimeType = "application/x-fotelle-asset";
// The photos a drag of several thumbnails of the photo browser carries, one
// full path a line. Our own type: another program the drag passes over takes
// no files from it.
inline constexpr const char* kPhotoListMimeType = "application/x-fotelle-photos";

// The project file a drop of files opens: its last file, when that is a
// ".fcg" file (up to 255 characters of its name); empty otherwise.
QString DroppedProjectFile(const QList<QUrl>& urls);

// Packs an asset for a drag (the browsers start drags with it); a drag of
// several photos carries them all in `photos` besides the one it started on.
QMimeData* MakeAssetMimeData(const Asset& asset, const QStringList& photos = {});
// The photos a drop brings when it brings several: the photo browser's list,
// else the dropped local files of the picture formats. Empty for fewer than
// two.
QStringList DroppedPhotos(const QMimeData* mime);
// What a drag brings to the canvas: an asset of ours, or else the first local
// file among dropped URLs, taken as a photo. None for anything else.
std::optional<Asset> ReadAssetDrag(const QMimeData* mime);

// The canvas of the editor window: the page and its layers at the view scale,
// in a scrolling area whose scroll extent is the view control size. The view's
// shift carries the scroll position, so view pixels are the viewport's own
// pixels: hit tests, frames and the commands all see what the user sees, and
// only the visible part is ever painted.
//
// It gathers pointer input and forwards it: presses pick layers (Ctrl adds),
// selection frames get their gestures (a FrameDragSession applies them), an
// empty spot starts a marquee, assets dragged over it find their target, and
// the pop-up menu offers the layer commands. The commands themselves are the
// window's: the menu only emits commandRequested.
class CanvasView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  enum class Command {
    Cut,
    Copy,
    Paste,
    SetShadow,
    DeleteShadow,
    DeleteMask,
    DeleteSubFrame,
    Crop,
    WebCam,
    Rotate90,
    FlipHorizontally,
    FlipVertically,
    Delete,
    SendToFront,
    SendToBack,
    LayerTop,
    LayerBottom,
    Lock,
    Unlock,
  };
  Q_ENUM(Command)

  // The state (the document, its context and the clipboard) belongs to the
  // window and outlives the canvas's use of it. The canvas repaints on every
  // change the state announces and wires every selection frame the document
  // creates to its drag session.
  explicit CanvasView(EditorState& state, QWidget* parent = nullptr);
  // A canvas over a document without the editor's state (tests, benchmarks):
  // it repaints for its own events and when asked, not for the document's
  // changes.
  CanvasView(EditContext& context, LayerClipboard& clipboard, QWidget* parent = nullptr);
  ~CanvasView() override;

  // --- view scale -------------------------------------------------------------
  // The "Page:" percentage: sets the view scale and the scroll extent; the
  // layers' pictures are not rebuilt (see refreshLayers).
  void setViewScale(int percent);
  // The same, keeping the page point under `anchor` (a viewport point) there.
  void setViewScale(int percent, QPointF anchor);
  int viewScalePercent() const { return percent_; }
  // The "Page:" percentage after `steps` notches of Ctrl+wheel from `percent`
  // (10 % a notch, at least one percent, within 3..500).
  static int wheelZoomPercent(int percent, int steps);
  // While the page slider is held the layers stretch their old pictures.
  void setZoomPreview(bool on);
  // Rebuilds every layer's pictures at the current scale.
  void refreshLayers();
  // Takes over a view scale set on the document by someone else (opening a
  // project fits the page): keeps its scale, recentres and rescrolls.
  void syncView();
  // Shows `preview` in place of the document's view until it is cleared with
  // null; meanwhile presses, double-clicks, drops and the pop-up menu do
  // nothing (what the user sees is not the document), the wheel still zooms.
  // The preview outlives its use here.
  void setViewPreview(const ViewPreview* preview);
  const ViewPreview* viewPreview() const { return preview_; }
  // The size of the view control: the whole page at the view scale, or the
  // visible box less 8 pixels where the page fits.
  QSize viewControlSize() const { return control_; }
  // The view control's position inside its scrolling box: (0, 0) unscrolled,
  // negative when scrolled (for VisibleTopLeft).
  QPoint canvasPosition() const;

  // --- selection commands owned by the canvas ----------------------------------
  void selectAll();
  void zoomIn();
  void zoomOut();

  // --- pointer state, for the window and the tests -----------------------------
  FrameDragSession& dragSession() { return session_; }
  bool marqueeActive() const { return marquee_.has_value(); }
  // Where the pop-up menu last opened (view pixels): Paste puts layers there.
  QPointF popupPoint() const { return popupPoint_; }
  TNewRotLayer* dropTarget() const;
  // Forgets the drop target and any gesture (the project is being replaced).
  void resetGestures();

  // --- assets -------------------------------------------------------------------
  // An asset double-clicked in a page: placed at the top-left of the visible
  // part of the page (PlaceAsset, as a drop is); the canvas then shows the
  // placed layer's scale and takes the keyboard.
  void placeAsset(const Asset& asset);

  // --- the pop-up menu ----------------------------------------------------------
  QMenu* popupMenu() const { return menu_; }
  // Whether the pop-up offers WebCam: a camera is there. None: never.
  std::function<bool()> cameraPresent;
  QAction* action(Command command) const { return actions_[size_t(command)]; }
  // The pop-up's "&Layer" sub-menu.
  QAction* layerMenuAction() const { return layerMenuAction_; }
  // Shows and hides the menu's items for a menu opening at `viewPoint`.
  void preparePopupMenu(QPointF viewPoint);

  // The pointer shape for a frame's request (the rotation cursor included).
  QCursor cursorFor(FrameCursor cursor, int16_t rotateCursorId) const;

 signals:
  // An item of the pop-up menu was chosen.
  void commandRequested(fotelle::CanvasView::Command command);
  // A layer was pressed (directly or through its frame): the side pages follow
  // it (the Text page, the filter source, the transparency window).
  void layerPressed(fotelle::TNewRotLayer* layer);
  // The "Image:" control is to show this percentage (without acting on it).
  void layerScaleShown(int percent);
  // The view scale changed from inside the canvas.
  void viewScaleChanged(int percent);
  // A selection frame was double-clicked: the window offers another picture.
  void frameDoubleClicked(fotelle::TNewRotLayer* layer);
  // A drop of files whose last one is a project file (DroppedProjectFile):
  // the project opens, pictures dropped with it are not placed.
  void projectFileDropped(const QString& file);
  // A drop of several photos (DroppedPhotos): nothing is placed, the window
  // offers a collage of them.
  void photosDropped(const QStringList& photos);
  // Rebuilding the layers at a new view scale: `done` of `total` layers;
  // `done` reaches `total` at the end.
  void layersRebuilt(int done, int total);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildMenu();
  void paintGuides();
  void layoutView();
  void placeView();
  void ensureView();
  void showScaleOf(const TNewRotLayer& layer);
  void updateHoverCursor(QPointF viewPoint);
  void takeOverWithFrame(QMouseEvent* event);
  std::optional<Asset> acceptDrag(QDropEvent* event);
  void showPlaced(const PlacedAsset& placed);
  void trackDrop(QPointF viewPoint, AssetKind kind);
  void setDropTarget(TNewRotLayer* layer);

  EditContext& c_;
  LayerClipboard& clipboard_;
  FrameDragSession session_;
  int percent_ = 100;
  float scale_ = 1.0f;
  int wheelAngle_ = 0;
  QTimer* wheelRest_ = nullptr;
  bool layingOut_ = false;
  QSize control_;
  ViewTransform expectedView_;
  QImage image_;  // the visible part, reused between paints

  // An undo or a key may take either layer away during the gesture.
  LayerHandle<TRotRubberbandLayer> pressedFrame_;
  std::optional<std::pair<QPoint, QPoint>> marquee_;  // start, end
  LayerHandle<TNewRotLayer> dropTarget_;
  QPointF popupPoint_;

  const ViewPreview* preview_ = nullptr;

  QMenu* menu_ = nullptr;
  std::array<QAction*, size_t(Command::Unlock) + 1> actions_{};
  QAction* layerMenuAction_ = nullptr;
  QCursor rotateCursor_;
};

}  // namespace fotelle

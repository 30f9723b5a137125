#pragma once

#include "core/layer_collection.h"
#include "core/new_rot_layer.h"
#include "core/page_settings.h"
#include "core/selection.h"
#include "imaging/bitmap32.h"
#include "imaging/prompter.h"

#include <QImage>

#include <functional>
#include <optional>

namespace fotelle {

// What the view shows in place of the page's own layers while something is
// tried on them and not yet made (a collage being laid out): the document
// stays as it is, only its view differs.
struct ViewPreview {
  // Draws what stands for `layer` in its place in the stack; false: the layer
  // is drawn as it is.
  std::function<bool(const TNewRotLayer& layer, QImage& target, const QRect& pageRect)> instead;
  // Draws what the preview adds on top of the content layers, below a page
  // frame that lies on top of them (where new layers would go).
  std::function<void(QImage& target, const QRect& pageRect)> above;
};

// The open project: the page settings, the page picture, the layers (content
// layers and selection frames in one ordered list), the page frame layer and
// the view transform (inside the collection). The editor owns one; commands,
// the command-line tool and tests work on it without a window.
class Document {
 public:
  Document();

  PageSettings Settings;
  Bitmap32 Page;  // the page picture (blend drawing)
  LayerCollection Layers;
  TNewRotLayer* FrameLayer = nullptr;  // the lkFrame layer, when there is one
  SelectionHooks Selection;            // what selecting a layer shows and connects

  // What RebuildPage worked out for the window.
  struct PageBuild {
    QString sizeLabel;              // "Size: 10\" X 8\" / 300dpi"
    std::optional<int> fitPercent;  // the view scale that fits, when asked and possible
  };

  // Sizes the page picture by the settings and fills its background. With
  // `fit`, also the view scale that fits the page into `scrollBox` (the canvas
  // scroll area), applied to every layer (RefreshAllLayers). A background
  // picture that cannot be loaded leaves a white page and no fit.
  // The view scale that fits the page into `scrollBox`, applied to every
  // layer (the page picture stays as it is); returns it in percent.
  int FitView(QSize scrollBox);
  PageBuild RebuildPage(bool fit, QSize scrollBox, Prompter& prompter,
                        const QString& sizeWord = QStringLiteral("Size"));

  // Sets the view scale (1 = 100 %) with the page centred in a view of the
  // given size, or at the view's top-left corner when it does not fit.
  void setViewScale(float scale, QSize viewSize);
  float viewScale() const { return Layers.view().scaleX; }

  // Creates a content layer on top of the stack from a picture, placed at
  // `location` (page pixels), with the whole picture as its crop, and builds its
  // view pictures unless `refresh` is false (a caller that changes more first
  // refreshes once at the end).
  TNewRotLayer* addContentLayer(const Bitmap32& picture, uint8_t kind, const FloatRect& location,
                                const QString& sourceName = {}, bool refresh = true);

  // Moves the frame above every content layer directly above it, then below the
  // selection frames directly below it.
  void KeepFrameOnTop();
  // Gives the page frame, when there is one, the whole page.
  void FitPageFrame();
  // The topmost entry whose options contain the mouse option (when asked) and
  // whose hit test accepts the view point.
  CanvasLayer* FindLayerAt(QPointF viewPoint, bool needsMouse = true) const;
  // FindLayerAt for mouse events; a selection frame stands for its layer; only
  // a layer of `kind` (or any, with -1).
  TNewRotLayer* PickLayerAt(QPointF viewPoint, int kind = -1) const;
  // The layer of the topmost selection frame whose layer is of `kind` (any: -1).
  TNewRotLayer* SelectedLayer(int kind = -1) const;
  // Refreshes every content layer in stack order and ends their zoom preview.
  // `progress(done, total)` is called before each layer.
  void RefreshAllLayers(const std::function<void(int, int)>& progress = {});

  // The page rectangle in view pixels, as the background stage draws it.
  QRect pageViewRect() const;
  // Draws the whole canvas into a premultiplied view picture: the background
  // stage, the page picture at the view scale and every layer bottom to top.
  // With a preview, what it shows instead, and no selection frames (their
  // layers may show elsewhere).
  void paintView(QImage& target, const ViewPreview* preview = nullptr);
  // The background stage alone: grey, the checkerboard of a transparent page,
  // and the blue page outline.
  void paintBackground(QImage& target) const;

 private:
  void fillBackground(Prompter& prompter, bool& pictureLoaded);
  const QImage& pageViewPicture();

  QImage pageView_;          // the page picture at the view scale, premultiplied
  Bitmap32 pageViewSource_;  // the page picture pageView_ was made from
  ViewTransform pageViewScale_;
};

}  // namespace fotelle

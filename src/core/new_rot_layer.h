#pragma once

#include "core/canvas_layer.h"
#include "core/geometry.h"
#include "core/layer_kind.h"
#include "imaging/bitmap32.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <optional>

namespace fotelle {

class TRotRubberbandLayer;

// A picture drawn through a rotation, kept resampled for repaints.
class TransformedPicture {
 public:
  void draw(QImage& target, const QImage& picture, const QTransform& transform, int masterAlpha,
            const QRect& clip);

 private:
  QImage image_;
  QPoint origin_;
  QTransform base_;
  qint64 sourceKey_ = 0;
};

// The font of a text layer.
struct LayerFont {
  QString name;
  int size = 0;
  int32_t color = 0;  // 0x00BBGGRR
  uint8_t style = 0;  // bold 1, italic 2, underline 4
  friend bool operator==(const LayerFont&, const LayerFont&) = default;
};

// How a text layer looks beyond its font.
struct TextStyleRecord {
  bool OutlineOn = false;
  int32_t OutlineColor = 0;
  int OutlineWidth = 1;
  QString TextureFile;
  float TextScaleX = 1.0f;
  float TextScaleY = 1.0f;
  uint8_t HAlign = 0;     // 0 left, 1 centre, 2 right, 3 custom
  uint8_t VAlign = 0;     // 0 top, 1 middle, 2 bottom, 3 custom
  uint8_t ParaAlign = 0;  // 0 left, 1 centre, 2 right
  friend bool operator==(const TextStyleRecord&, const TextStyleRecord&) = default;
};

// A content layer of the page: a photo, clip art, text, template placeholder or
// the page frame. It keeps its source picture and pictures prepared at the view
// scale, so painting only transforms prepared pictures.
//
// A bitmap field that is empty stands for "none".
class TNewRotLayer : public CanvasLayer {
 public:
  TNewRotLayer();
  ~TNewRotLayer() override;

  // --- the source picture and its placement -------------------------------
  Bitmap32 Bitmap;
  float Angle = 0;             // degrees, counter-clockwise on screen
  QPointF BitmapCenter{0, 0};  // rotation pivot in Bitmap pixels
  bool Scaled = true;          // follows the view's scale and shift
  bool AlphaHit = true;        // hit testing looks at pixel alpha

  FloatRect Location{0, 0, 64, 64};  // page pixels, before rotation
  Bitmap32 ViewBitmap;               // paint work picture
  Bitmap32 SubFrameBitmap;
  Bitmap32 SubFrameMask;
  QString SubFrameName;  // "Category\\file.frm"
  Bitmap32 MaskBitmap;
  QString MaskName;  // "Category\\file.msk"
  bool ShadowOn = false;
  Bitmap32 ShadowBitmap;  // page scale
  int ShadowOffsetX = 35;
  int ShadowOffsetY = 35;
  int ShadowOpacity = 62;  // percent, 0..100
  int ShadowSoftness = 3;
  uint32_t ShadowColor = 0xFF000000u;
  IntRect CropRect;  // part of Bitmap that fills Location
  TRotRubberbandLayer* Rubberband = nullptr;
  uint8_t Kind = lkPhoto;
  QString Text;
  QString HintLine1, HintLine2;
  QString SourceName;
  // The file name (no folder) of a photo as the user chose it: the layers
  // panel and the relink box show it. It stays when the picture loses its file
  // (a filter) and is kept across saves, where SourceName names the project's
  // own copy.
  QString OriginalName;
  // A text layer of a template in other languages, by locale ("en", "de",
  // "pt_BR"): opened from the library, the template shows the user's own.
  // Only a set that holds the layer's Text belongs to it; once the user types
  // another text the set no longer applies and is not saved.
  QMap<QString, QString> TextTranslations;
  bool FlipH = false, FlipV = false;
  bool Locked = false;
  int AntialiasLevel = 0;
  std::optional<LayerFont> Font;
  std::optional<TextStyleRecord> TextStyle;
  Bitmap32 ComposedBitmap;  // view scale: crop + sub-frame + masks
  Bitmap32 ShadowView;      // view scale
  float ScaleX = 1.0f, ScaleY = 1.0f;
  bool ZoomPreview = false;
  Bitmap32 ScaledBitmap;  // whole Bitmap at the view scale
  Bitmap32 SubFrameFitted, SubFrameMaskFitted, MaskFitted;
  int Opacity = 255;  // master alpha of the whole layer

  // --- operations -----------------------------------------------------------
  void SetLocation(const FloatRect& rect);
  void SetCropRect(const IntRect& rect);
  void Refresh();
  void SetSubFrame(const Bitmap32& picture, const Bitmap32& mask);
  void ClearSubFrame();
  void SetMask(const Bitmap32& picture);
  void ClearMask();
  void SetShadow(bool on);
  void SetShadowOffsetX(int value);
  void SetShadowOffsetY(int value);
  void SetShadowOpacity(int value);
  void SetShadowSoftness(int value);
  void SetShadowColor(uint32_t value);
  void FlipHorizontal(bool flag);
  void FlipVertical(bool flag);
  void SetAngle(float angle);
  void SetBitmapCenter(QPointF center);
  void SetScaled(bool scaled);

  // The crop of Bitmap at the view size, before sub-frame and masks: what a
  // filter tried on the canvas works on.
  Bitmap32 ViewCrop() const;
  // Shows `viewCrop` (a ViewCrop with a filter tried on it) in place of the
  // crop, under the sub-frame and masks, until it is cleared with an empty
  // picture or the layer is refreshed. Only the view shows it: the page, the
  // shadow and saving keep reading Bitmap.
  void ShowFilterPreview(const Bitmap32& viewCrop);
  bool showsFilterPreview() const { return !filterPreview_.empty(); }

  // Between these, operations change fields but leave the pictures derived
  // from them alone; the end rebuilds them once (shadow, then Refresh). The
  // project loader builds a layer with a dozen settings this way.
  void beginUpdate() { ++updating_; }
  void endUpdate();

  // The bytes of every picture the layer keeps besides Bitmap (view caches,
  // shadow, sub-frame and mask pictures), for the memory budget of a project.
  int64_t cacheBytes() const;

  FloatRect PageToView(const FloatRect& rect) const;
  FloatRect PageToViewSize(const FloatRect& rect) const;
  // The view size of Location: PageToView(Location) with rounded coordinates.
  QSize viewSize() const;

  // --- drawing ----------------------------------------------------------------
  // Draws the layer onto a premultiplied view picture, clipped to `pageRect`
  // (the page in view pixels) and to the target.
  void Paint(QImage& target, const QRect& pageRect);
  // Draws the layer at page scale, from the source pictures, onto a
  // premultiplied page-size picture.
  void PaintToPage(QImage& target);
  // What PaintToPage draws, made once (the page-scale crop with its sub-frame
  // and masks, the shadow) so that parts of the page can be drawn from it on
  // several threads at once.
  struct PagePaint {
    QImage shadow, picture;  // premultiplied; null when not drawn
    QTransform shadowTransform, pictureTransform;
    int shadowAlpha = 0, alpha = 0;
    bool hint = false;  // a placeholder's hint text is drawn over them
  };
  PagePaint PreparePagePaint();
  // Draws a prepared layer onto the part `clip` of a page picture. Calls for
  // distinct clips may run at once; the layer is only read.
  void DrawPagePaint(const PagePaint& paint, QImage& target, const QRect& clip) const;
  // Lets go of every picture the layer holds (source, shadow, sub-frame, masks
  // and caches) once an export has drawn it: the layer then draws nothing.
  void ReleasePictures();
  bool hitTest(QPointF viewPoint) const override;

  // The transformations of Algorithms "Transformations" (exposed for tests and
  // the selection frame).
  QTransform viewPictureTransform(QSize pictureSize) const;
  QTransform viewShadowTransform(QSize shadowSize) const;
  QTransform pagePictureTransform(QSize pictureSize) const;
  QTransform pageShadowTransform(QSize shadowSize) const;

 private:
  void rebuildShadow();
  void rebuildShadowView();
  void rebuildComposed();
  void rebuildFitted();
  // Without a screen that shows the layer, the view pictures go.
  bool viewShown() const;
  void dropViewCaches();
  void drawViewCrop(Bitmap32& target) const;
  void drawPlaceholderHint(QImage& target, const FloatRect& r, const QRect& clip) const;
  // The crop of Bitmap resampled to `size` (page scale), kept while Bitmap,
  // CropRect and the size stay: the shadow build and the page render share it.
  const Bitmap32& pageCrop(QSize size);

  // Premultiplied copies of the view caches, made when the caches are rebuilt,
  // so painting converts nothing.
  QImage composedPaint_;
  QImage shadowViewPaint_;
  QTransform lastPictureTransform_;  // the one last used to paint the picture
  TransformedPicture pictureOnScreen_, shadowOnScreen_;
  int updating_ = 0;
  bool stale_ = false;
  bool deferred();  // true (and remembered) while an update is open
  Bitmap32 filterPreview_;
  Bitmap32 pageCrop_;
  qint64 pageCropSource_ = 0;
  IntRect pageCropRect_;
  QSize pageCropSize_;
};

}  // namespace fotelle

/*
 * Turns the Text page's state into text layers and keeps the two in step. Typing goes through
 * TextTyped, which inserts a layer for the first letter and modifies that layer from then on.
 * Inserting and modifying check the page, render the picture, and only then change the layer's
 * look, record an undo step and mark the project modified. The page's live flag gates typing and
 * modifying, and LoadTextPage clears it while a layer's values are put on the page. TextEditBursts
 * opens and closes the history gestures that let recordTextChange fold many small edits into one
 * step.
 */
#include "commands/text_commands.h"

#include "core/rot_rubberband_layer.h"
#include "core/selection.h"
#include "history/layer_snapshot.h"
#include "imaging/picture_error.h"

#include <QFileInfo>

#include <cmath>

namespace fotelle {

namespace {

constexpr const char* kLockedText = "The layer is locked!";

// The size box and the antialias list, checked before anything changes.
std::optional<int> checkedSize(EditContext& c, const TextPageState& page, TextOutcome& out) {
  const std::optional<int> size = ParseTextSize(page.sizeText);
  if (!size) {
    c.prompter.information("Please set font size.");
    out.focus = TextFocus::SizeBox;
    return std::nullopt;
  }
  // "-5" parses as a number, so the range needs a check of its own.
  if (*size <= 0) {
    c.prompter.information("Font size must greater than 0.");
    out.focus = TextFocus::SizeBox;
    return std::nullopt;
  }
  if (page.antialiasIndex < 0) {
    c.prompter.information("Please set antialias level");
    out.focus = TextFocus::AntialiasList;
    return std::nullopt;
  }
  return size;
}

// Renders, telling the user when the text would make a picture beyond the
// limits; an empty picture then.
Bitmap32 render(EditContext& c, const TextRenderInput& input) {
  // RenderText throws when the picture size is refused. Callers take the empty picture as the sign
  // to stop, with the old picture and text still in place.
  try {
    Bitmap32 picture = RenderText(input);
    picture.drawMode = DrawMode::dmBlend;
    picture.resampler = Resampler::rfLinear;
    return picture;
  } catch (const PictureError& e) {
    c.prompter.error(QString::fromStdString(e.what()));
    return {};
  }
}

// The left (or top) edge a page alignment gives a box of `extent` on a page of
// `pageExtent`; `keep` for Custom.
float alignedEdge(uint8_t alignment, float extent, float pageExtent, float keep) {
  // A box 200 wide on a page 1000 wide gets 0, 400 or 800. A box wider than the page gets a
  // negative edge when centred or right-aligned: 1200 wide gives -100 for the centre.
  switch (alignment) {
    case 0:
      return 0;
    case 1:
      return (pageExtent - extent) / 2;
    case 2:
      return pageExtent - extent;
    default:
      return keep;
  }
}

FloatRect alignedOnPage(const FloatRect& r, uint8_t hAlign, uint8_t vAlign, QSize page) {
  const float w = r.width(), h = r.height();
  const float left = alignedEdge(hAlign, w, float(page.width()), r.Left);
  const float top = alignedEdge(vAlign, h, float(page.height()), r.Top);
  return {left, top, left + w, top + h};
}

// Serves for both sides of an undo step, so a field missing here would be lost by Undo and Redo
// alike. A layer without a TextStyle leaves the style fields at their defaults.
TextState textStateOf(const TNewRotLayer& l) {
  TextState s;
  s.Bitmap = l.Bitmap;
  s.CropRect = l.CropRect;
  s.Location = l.Location;
  s.Font = l.Font;
  s.AntialiasLevel = l.AntialiasLevel;
  s.Text = l.Text;
  if (l.TextStyle) {
    s.OutlineOn = l.TextStyle->OutlineOn;
    s.OutlineColor = l.TextStyle->OutlineColor;
    s.OutlineWidth = l.TextStyle->OutlineWidth;
    s.TextureFile = l.TextStyle->TextureFile;
    s.ParaAlign = l.TextStyle->ParaAlign;
  }
  s.Placement = TextPlacement::of(l);
  return s;
}

// Records a change of a text layer. Within a gesture (a typing burst, a drag
// of the outline slider) the change joins the gesture's step instead: a text
// step takes the new result, and the step that added the layer by its first
// letter takes the layer as it is now, so typing a title is one step.
void recordTextChange(EditContext& c, const TNewRotLayer& layer, const TextState& before) {
  const int index = layer.index();
  // Only After is replaced and `before` is dropped here: the step keeps the state from ahead of
  // its first change, so one Undo takes back the whole burst. The step must hold a single node for
  // this very layer, otherwise a new step is recorded.
  if (UndoStep* step = c.history.Extendable(ukText); step && step->Nodes.size() == 1) {
    if (auto* node = std::get_if<TextNode>(&step->Nodes.front()); node && node->Index == index) {
      node->After = textStateOf(layer);
      c.history.Extended();
      return;
    }
  }
  if (UndoStep* step = c.history.Extendable(ukLayersAdded); step && step->Nodes.size() == 1) {
    if (auto* node = std::get_if<LayerSnapshot>(&step->Nodes.front());
        node && node->Index == index) {
      *node = SnapshotLayer(layer, index);
      c.history.Extended();
      return;
    }
  }
  // The new state comes ahead of the old one in the node.
  c.record(ukText).append(TextNode{index, textStateOf(layer), before});
}

QString chosenTexture(const TextPageState& page) {
  return page.textureOn ? page.textureFile : QString();
}

}  // namespace

TextOutcome InsertText(EditContext& c, TextPageState& page, const QString& accessText) {
  TextOutcome out;
  // Set ahead of the return for a blank text, so Insert Text on an empty box still lets the typing
  // that follows through TextTyped.
  page.live = true;
  if (page.text.trimmed().isEmpty()) return out;
  // Typing already made the selected layer of this very text: Insert Text
  // finishes it and starts the next text, instead of adding a copy.
  if (const TNewRotLayer* typed = c.document.SelectedLayer();
      typed != nullptr && typed->Kind == lkText && typed->Text == page.text) {
    CanvasUpdate update(c.document);
    // With no layer selected, the next letter typed goes to InsertText and starts a layer of its
    // own instead of changing the finished one.
    DeselectAll(c.document);
    page.text.clear();
    c.hooks.ShowText({});
    out.focus = TextFocus::TextBox;
    return out;
  }
  const std::optional<int> size = checkedSize(c, page, out);
  if (!size) return out;
  // Set ahead of rendering, so the flag comes back even when no layer is made. The whole text must
  // match, blanks and case included.
  out.authoringUnlocked = !accessText.isEmpty() && page.text == accessText;

  // This first picture is drawn left-aligned whatever page.paraAlign says. The chosen alignment is
  // stored in the style and used when ModifyText renders again.
  const Bitmap32 picture = render(c, InsertionRenderInput(page, *size));
  if (picture.empty()) return out;
  Document& d = c.document;
  // A new text has no place of its own yet: Custom puts it in the middle.
  const auto centredWhenCustom = [](uint8_t a) { return a == 3 ? uint8_t(1) : a; };
  const FloatRect placed = alignedOnPage(
      {0, 0, float(picture.width()), float(picture.height())}, centredWhenCustom(page.hAlign),
      centredWhenCustom(page.vAlign), QSize(d.Page.width(), d.Page.height()));
  CanvasUpdate update(d);
  TNewRotLayer* layer = d.addContentLayer(picture, lkText, placed, {}, false);
  layer->Font = LayerFont{page.fontFamily, *size, page.color, page.style};
  layer->Text = page.text;
  layer->AntialiasLevel = 0;
  if (page.shadow) {
    layer->ShadowOffsetX = 7;
    layer->ShadowOffsetY = 7;
    layer->ShadowOpacity = 100;
    layer->ShadowSoftness = 2;
    layer->SetShadow(true);
  }
  DeselectAll(d);
  // The page's own alignments are stored, 3 included, although placing used 1 in its stead: a
  // later change then keeps the text where it is and does not centre it again.
  layer->TextStyle = TextStyleRecord{
      page.outlineOn, page.outlineColor, page.outlineWidth, chosenTexture(page), 1.0f,
      1.0f,           page.hAlign,       page.vAlign,       page.paraAlign};
  layer->Refresh();
  // Taken once font, style and shadow are set, because Redo rebuilds the layer from this snapshot.
  c.record(ukLayersAdded).append(SnapshotLayer(*layer, layer->index()));
  SelectLayer(d, layer);
  c.hooks.SetModified(true);
  out.layer = layer;
  out.focus = TextFocus::Canvas;
  // The Location has exactly the picture's size, hence 100 percent.
  out.layerScale = 100;
  return out;
}

TextOutcome ModifyText(EditContext& c, const TextPageState& page) {
  TextOutcome out;
  Document& d = c.document;
  if (!page.live) return out;
  TNewRotLayer* layer = d.SelectedLayer(lkText);
  if (layer == nullptr) return out;
  if (layer->Locked) {
    c.prompter.information(kLockedText);
    return out;
  }
  if (page.text.trimmed().isEmpty()) {
    CanvasUpdate update(d);
    // The snapshot has to come before DestroyLayer. The outcome's layer stays null, so the caller
    // gets no pointer to the destroyed layer.
    c.record(ukLayersDeleted).append(SnapshotLayer(*layer, layer->index()));
    DestroyLayer(d, layer);
    c.hooks.SetModified(true);
    return out;
  }
  const std::optional<int> size = checkedSize(c, page, out);
  if (!size) return out;

  // A layer made by another version may lack a font or a style: the defaults
  // count as its old values.
  if (!layer->Font) layer->Font = LayerFont{"Arial", 200, 0x00FFFFFF, 0};
  if (!layer->TextStyle) layer->TextStyle = TextStyleRecord{false, 0, 5, {}, 1.0f, 1.0f, 3, 3, 0};
  const TextState before = textStateOf(*layer);

  const LayerFont font{page.fontFamily, *size, page.color, page.style};
  // RenderText mirrors the pixels themselves, so the layer's flips must be passed in again for
  // each new picture.
  const Bitmap32 picture = render(c, RerenderInput(page, font.name, font.style, font.size,
                                                   page.paraAlign, layer->FlipH, layer->FlipV));
  if (picture.empty()) return out;

  CanvasUpdate update(d);
  layer->Font = font;
  layer->AntialiasLevel = 1;
  layer->Text = page.text;
  TextStyleRecord& style = *layer->TextStyle;
  // A sideways stretch left by RerenderAfterResize lives on in TextScaleX, which is not reset: a
  // picture 300 wide at 1.5 gets a box 450 wide.
  style.TextScaleY = 1.0f;
  style.OutlineOn = page.outlineOn;
  style.OutlineColor = page.outlineColor;
  style.OutlineWidth = page.outlineWidth;
  style.TextureFile = chosenTexture(page);
  style.HAlign = page.hAlign;
  style.VAlign = page.vAlign;
  style.ParaAlign = page.paraAlign;

  // The new box keeps the old top-left corner, then its centre is turned
  // about the old centre as the layer is drawn, so the corner stays where it
  // was on screen under rotation; then the page alignments apply.
  const FloatRect old = layer->Location;
  const float w = picture.width() * style.TextScaleX, h = picture.height() * style.TextScaleY;
  const double a = layer->Angle * M_PI / 180.0, cs = std::cos(a), sn = std::sin(a);
  const double cx0 = (double(old.Left) + old.Right) / 2, cy0 = (double(old.Top) + old.Bottom) / 2;
  // Example: an old box of 100 x 50 at (0, 0), turned by 90 degrees, gets a new size of 200 x 50.
  // Then dx = 50 and dy = 0, so the centre moves from (50, 25) to (50, -25). The corner drawn at
  // (25, 75) is still there.
  const double dx = old.Left + w / 2.0 - cx0, dy = old.Top + h / 2.0 - cy0;
  const double cx = cx0 + cs * dx + sn * dy, cy = cy0 - sn * dx + cs * dy;
  const FloatRect turned{float(cx - w / 2.0), float(cy - h / 2.0), float(cx + w / 2.0),
                         float(cy + h / 2.0)};
  // An alignment other than Custom overrides the turned position on its axis. It measures the
  // unrotated box.
  const FloatRect location =
      alignedOnPage(turned, style.HAlign, style.VAlign, QSize(d.Page.width(), d.Page.height()));

  layer->Bitmap = picture;
  layer->BitmapCenter = QPointF(picture.width() / 2.0, picture.height() / 2.0);
  // The crop covers the whole new picture; the old one was in pixels of the old picture.
  layer->CropRect = {0, 0, picture.width(), picture.height()};
  layer->SetLocation(location);
  layer->Refresh();
  MoveFrameToLayer(layer);
  // The step keeps where the text really went, so Redo puts it there again.
  recordTextChange(c, *layer, before);
  c.hooks.SetModified(true);
  out.layer = layer;
  out.focus = TextFocus::Canvas;
  return out;
}

TextOutcome TextTyped(EditContext& c, TextPageState& page, const QString& accessText) {
  // An unfinished page is passed over silently here, whereas the commands themselves show a
  // message. A size that is typed but is no number still gets that message.
  if (!page.live || page.fontFamily.isEmpty() || page.sizeText.trimmed().isEmpty()) return {};
  if (c.document.SelectedLayer(lkText) != nullptr) return ModifyText(c, page);
  return InsertText(c, page, accessText);
}

// Copies the layer's values as they are into a fresh page, without the checks LoadTextPage makes.
// It therefore suits rendering, while LoadTextPage suits filling the controls.
TextPageState TextPageOf(const TNewRotLayer& layer) {
  TextPageState page;
  page.text = layer.Text;
  if (layer.Font) {
    page.fontFamily = layer.Font->name;
    page.sizeText = QString::number(layer.Font->size);
    page.color = layer.Font->color;
    page.style = layer.Font->style;
  }
  page.antialiasIndex = layer.AntialiasLevel;
  page.shadow = layer.ShadowOn;
  if (layer.TextStyle) {
    const TextStyleRecord& s = *layer.TextStyle;
    page.outlineOn = s.OutlineOn;
    page.outlineColor = s.OutlineColor;
    page.outlineWidth = s.OutlineWidth;
    page.textureOn = !s.TextureFile.isEmpty();
    page.textureFile = s.TextureFile;
    page.hAlign = s.HAlign;
    page.vAlign = s.VAlign;
    page.paraAlign = s.ParaAlign;
  }
  return page;
}

// Records no undo step and leaves the Location alone, so both are up to the caller. If rendering
// fails, the layer keeps its old font size and picture.
void RerenderAfterResize(EditContext& c, TNewRotLayer& layer, const FloatRect& oldLocation,
                         const FloatRect& newLocation) {
  if (!sizeDiffers(oldLocation, newLocation) || !layer.TextStyle || !layer.Font) return;
  if (oldLocation.height() == 0) return;
  // Size 40 in a box that grows from 50 to 100 high becomes 80.
  const int size =
      roundEven(layer.Font->size * double(newLocation.height()) / double(oldLocation.height()));
  // The layer's own look: a layer resized without having been loaded into
  // the Text page keeps its colours.
  const TextPageState page = TextPageOf(layer);
  const Bitmap32 picture =
      render(c, RerenderInput(page, layer.Font->name, layer.Font->style, std::max(size, 1),
                              layer.TextStyle->ParaAlign, layer.FlipH, layer.FlipV));
  if (picture.empty()) return;
  layer.Font->size = size;
  layer.Bitmap = picture;
  layer.BitmapCenter = QPointF(picture.width() / 2.0, picture.height() / 2.0);
  layer.SetCropRect({0, 0, picture.width(), picture.height()});
  // Height is met by the font size, width by stretching: a picture 200 wide in a box 300 wide
  // gives 1.5. ModifyText multiplies by this to keep the stretch.
  layer.TextStyle->TextScaleX = newLocation.width() / float(picture.width());
  c.hooks.ShowFontSize(size);
}

void AlignTextOnPage(EditContext& c, bool horizontal, uint8_t alignment) {
  Document& d = c.document;
  TNewRotLayer* layer = d.SelectedLayer(lkText);
  if (layer == nullptr) return;
  if (layer->Locked) {
    c.prompter.information(kLockedText);
    return;
  }
  CanvasUpdate update(d);
  GeometryNode node;
  node.Index = layer->index();
  node.LocationBefore = layer->Location;
  node.AngleBefore = node.AngleAfter = layer->Angle;
  // The step carries alignment and Location together, so Undo takes back both.
  node.Before = node.After = TextPlacement::of(*layer);
  (horizontal ? node.After.HAlign : node.After.VAlign) = alignment;
  if (layer->TextStyle) {
    (horizontal ? layer->TextStyle->HAlign : layer->TextStyle->VAlign) = alignment;
  }
  const FloatRect& r = layer->Location;
  // The other axis is passed as 3, which keeps its edge as it is.
  const FloatRect placed = alignedOnPage(r, horizontal ? alignment : 3, horizontal ? 3 : alignment,
                                         QSize(d.Page.width(), d.Page.height()));
  node.LocationAfter = placed;
  c.record(ukGeometry).append(node);
  layer->SetLocation(placed);
  MoveFrameToLayer(layer);
  c.hooks.SetModified(true);
}

void SwitchTextShadowOff(EditContext& c) {
  Document& d = c.document;
  CanvasUpdate update(d);
  // Layers of any kind are switched, not just text; frames without a layer are skipped.
  for (TRotRubberbandLayer* frame : SelectionFrames(d)) {
    if (frame->ChildLayer && !frame->ChildLayer->Locked) frame->ChildLayer->SetShadow(false);
  }
  c.hooks.SetModified(true);
}

void LoadTextPage(const TNewRotLayer& layer, TextPageState& page) {
  // Controls report changes while they are being filled. With live off, TextTyped and ModifyText
  // return at once and the layer stays untouched.
  page.live = false;
  page.text = layer.Text;
  if (layer.Font) {
    page.fontFamily = layer.Font->name;
    page.sizeText = QString::number(layer.Font->size);
    page.color = layer.Font->color;
    page.style = layer.Font->style;
  }
  // A negative level would make checkedSize refuse the next edit, so the page keeps its own
  // choice.
  if (layer.AntialiasLevel >= 0) page.antialiasIndex = layer.AntialiasLevel;
  if (layer.TextStyle) {
    const TextStyleRecord& s = *layer.TextStyle;
    page.shadow = layer.ShadowOn;
    page.outlineOn = s.OutlineOn;
    page.outlineColor = s.OutlineColor;
    page.outlineWidth = s.OutlineWidth;
    // When the texture file is gone, the box is unchecked and the page keeps the file name it had.
    const bool texture = !s.TextureFile.isEmpty() && QFileInfo::exists(s.TextureFile);
    page.textureOn = texture;
    if (texture) page.textureFile = s.TextureFile;
    // An alignment beyond 3 has no entry in the list; the page's present one stays.
    if (s.HAlign <= 3) page.hAlign = s.HAlign;
    if (s.VAlign <= 3) page.vAlign = s.VAlign;
    page.paraAlign = s.ParaAlign == 2 ? 2 : s.ParaAlign == 1 ? 1 : 0;
  }
}

void TextEditBursts::continuous(Control control, int64_t nowMs) {
  // The pause counts from the last change, not from the start: typing at 0, 1500 and 3200 ms is
  // one gesture, while a letter at 5300 ms, 2100 later, opens a new one.
  const bool goesOn = history_.gestureOpen() && control_ == control && nowMs - lastMs_ <= kPause;
  if (!goesOn) {
    history_.endGesture();
    history_.beginGesture();
  }
  control_ = control;
  lastMs_ = nowMs;
}

void TextEditBursts::discrete() {
  history_.endGesture();
  // Forgetting the control makes the next continuous change open a new gesture, even within the
  // pause.
  control_.reset();
}

}  // namespace fotelle

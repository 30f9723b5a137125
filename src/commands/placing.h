#pragma once

#include "commands/edit_context.h"
#include "imaging/bitmap32.h"

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace fotelle {

class TNewRotLayer;

// What the asset page on show offers for dragging (the window's
// ActiveAssetKind); the values are the ones the window keeps.
enum class AssetKind : int {
  None = -1,  // the Save or the Print page
  Photo = 0,
  Clipart = 1,
  Text = 2,
  Frame = 4,
  Mask = 5,
  SubFrame = 6,
  CustomClipart = 7,
};

// The texts these commands show.
inline constexpr const char* kBadImageText = "The image file is bad.";
inline constexpr const char* kLayerLockedText = "The layer is locked!";
inline constexpr const char* kTrashFailedText =
    "The file could not be moved to the recycle bin; it was kept.";
inline constexpr const char* kCopyFailedText = "The file could not be copied.";

// --- drop targets (the canvas tracks them while an asset is dragged) --------

// Whether a drag of this kind looks for a target layer at all: clip art and
// page frames are placed wherever they are dropped.
bool TracksDropTarget(AssetKind kind);
// Whether `layer` takes a dragged asset of this kind: photos, masks and
// sub-frames go to photo and placeholder layers only.
bool AcceptsDrop(const TNewRotLayer* layer, AssetKind kind);
// The layer under `viewPoint` that takes a dragged asset of this kind, or null.
// A selection frame stands for its layer; the page frame is never hit.
TNewRotLayer* DropTargetAt(const Document& document, QPointF viewPoint, AssetKind kind);
// The outline drawn round a drop target, in view pixels: the layer's rounded
// view rectangle shrunk by 3 pixels on every side, its corners (left-top,
// right-top, right-bottom, left-bottom) turned with the layer about the centre
// of the unshrunk rectangle.
std::array<QPoint, 4> DropOutline(const TNewRotLayer& layer);

// --- where new layers go ------------------------------------------------------

// The page point at the top-left corner of the visible part of the canvas.
// `canvasPosition` is the canvas control's position inside its scrolling
// container: (0, 0) when not scrolled (a centred page then gets the page's own
// top-left corner), negative when scrolled. The result is never left of or
// above the page.
QPointF VisibleTopLeft(const Document& document, QPoint canvasPosition);
// A drop point in view pixels as a page point, rounded to whole pixels.
QPointF DropPointToPage(const Document& document, QPointF viewPoint);
// What the "Image:" box shows for a layer just placed or filled: its width on
// the page as a percentage of the width of the shown part of its picture.
int PlacedScalePercent(const TNewRotLayer& layer);

// --- photos and clip art --------------------------------------------------------

// Where a new layer goes: its top-left corner at the point (a double-click
// puts it at the top-left of the visible page), or its centre at the point
// and the whole layer moved onto the page (a drop).
enum class PlaceAt { TopLeft, Centre };

// Reads a picture file into a new layer on top of every other (the page frame
// included), sized to fit the page without enlarging, placed at `at` (page
// pixels), selected alone; records one "layers added" step.
// A file that cannot be read adds nothing: the loader's message and, for a
// photo, "The image file is bad." are shown. Returns the new layer or null.
TNewRotLayer* AddPictureLayer(EditContext& context, const QString& path, uint8_t kind,
                              const QString& sourceName, QPointF at,
                              PlaceAt how = PlaceAt::TopLeft);
// A new photo layer of a picture read from the file at `path`, named as every
// placed photo is: the file's full path as its source name, its file name as
// the photo's name. On top of the stack at `location`, showing `crop` of the
// picture, its view pictures built; neither selected nor recorded (a command
// placing several records them in one step).
TNewRotLayer* NewPhotoLayer(Document& document, const Bitmap32& picture, const QString& path,
                            const FloatRect& location, const IntRect& crop);
// A photo by double-click: at `at` (VisibleTopLeft). Its full path is its
// source name.
TNewRotLayer* AddPhoto(EditContext& context, const QString& path, QPointF at,
                       PlaceAt how = PlaceAt::TopLeft);
// A photo dropped on the canvas at `viewPoint`: into `dropTarget` when there is
// one (ReplacePicture), else a new layer centred on the drop point and kept on
// the page. Clears `dropTarget`. Returns the layer that shows the photo, null
// when nothing changed.
TNewRotLayer* DropPhoto(EditContext& context, const QString& path, QPointF viewPoint,
                        TNewRotLayer*& dropTarget);
// Puts a picture into a photo or placeholder layer, keeping its place on the
// page: the picture is cropped to the layer's proportions (one pixel short on
// each axis), framed on its faces or salient region when the context frames
// photos, else about its centre (SlotCrop), and the layer becomes a photo.
// Records one "picture" step. An unreadable file shows "The image file is bad."
// and changes nothing. False when nothing changed (a layer of another kind
// included).
bool ReplacePicture(EditContext& context, TNewRotLayer& layer, const QString& path);
// The same with a picture in memory that has no file (a webcam capture).
bool ReplacePicture(EditContext& context, TNewRotLayer& layer, const Bitmap32& picture);
// ReplacePicture of paths[i] into layers[i], in order, each its own step, as
// drops on them would: the photos are read, and their subjects found, ahead
// on the worker threads. Stops at the first layer that takes no picture or
// photo that cannot be read (told as a drop tells it). Returns how many
// layers were filled.
int ReplacePictures(EditContext& context, const std::vector<TNewRotLayer*>& layers,
                    const QStringList& paths);

// The double-click on a layer's selection frame: a locked layer says so; a
// photo or placeholder layer asks for a picture file and takes it. `folder` is
// where the file dialog opens (the Photos folder of the program when empty and
// that exists); it follows the chosen file. True when the picture changed.
bool ChoosePictureForLayer(EditContext& context, TNewRotLayer* layer, QString& folder);

// Clip art of a category (the folder name under Cliparts; "Customize" holds
// the user's own). Its source name is "category\\file". Double-click: at `at`;
// drop: centred on the drop point and kept on the page, never into a layer
// (and `dropTarget` is cleared).
TNewRotLayer* AddClipart(EditContext& context, const QString& category, const QString& fileName,
                         QPointF at, PlaceAt how = PlaceAt::TopLeft);
TNewRotLayer* DropClipart(EditContext& context, const QString& category, const QString& fileName,
                          QPointF viewPoint, TNewRotLayer*& dropTarget);

// Copies picture files into Cliparts/Customize, never over a file there: a
// taken name gets a counter before its extension (name0.ext, name1.ext, ...).
// Returns the new files' paths, in order; a file that cannot be copied is
// reported and skipped.
QStringList AddCustomCliparts(const QString& programDir, const QStringList& files,
                              Prompter& prompter);
// Sends custom clip art files to the desktop's trash. Paths that are not files
// inside Cliparts/Customize are left alone; a file the trash does not take is
// reported and kept. Returns the paths that went to the trash.
QStringList DeleteCustomCliparts(const QString& programDir, const QStringList& paths,
                                 Prompter& prompter);

// --- masks, sub-frames and the page frame ---------------------------------------

// A mask ("category\\file" under Masks) for every selected photo and
// placeholder layer (double-click), or for the drop target (drop, which clears
// it). One step for all changed layers; none when no layer qualifies or the
// file cannot be read (which is reported). True when layers changed.
bool GiveMaskToSelection(EditContext& context, const QString& category, const QString& fileName);
bool DropMask(EditContext& context, const QString& category, const QString& fileName,
              TNewRotLayer*& dropTarget);
// The same for a sub-frame (under Frames, with its colour mask when present).
bool GiveSubFrameToSelection(EditContext& context, const QString& category,
                             const QString& fileName);
bool DropSubFrame(EditContext& context, const QString& category, const QString& fileName,
                  TNewRotLayer*& dropTarget);

// Sets the page frame ("category\\file" under Frames), making its layer when
// there is none (above the collage, below the selection frames). One "page
// frame" step with the old and the new name. A file that cannot be read is
// reported and changes nothing. The drop form also clears `dropTarget`.
bool SetPageFrame(EditContext& context, const QString& category, const QString& fileName);
bool DropPageFrame(EditContext& context, const QString& category, const QString& fileName,
                   TNewRotLayer*& dropTarget);
// Removes the page frame, with its step; nothing without one.
void DeletePageFrame(EditContext& context);

// --- a captured webcam picture ---------------------------------------------------

// A new photo layer of the picture at the page's top-left corner, kept below the
// page frame; it has no file.
TNewRotLayer* AddCapturedPhoto(EditContext& context, const Bitmap32& picture);
// Into the photo or placeholder layer under `viewPoint` (a locked one says
// so), or else a new photo layer centred on that point and kept on the page.
TNewRotLayer* PutCapturedPhoto(EditContext& context, const Bitmap32& picture, QPointF viewPoint);

}  // namespace fotelle

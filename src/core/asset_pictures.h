#pragma once

#include "imaging/bitmap32.h"
#include "imaging/prompter.h"

#include <QString>

namespace fotelle {

class Document;
class TNewRotLayer;

// Stored names use backslashes ("Hearts\\heart1.msk"); this turns one into a
// path relative to its folder.
QString storedToNative(const QString& stored);

// The file a stored name refers to inside `folder`, or empty when the name is
// absolute, has a drive letter or a ".." part, or resolves outside the folder
// (also through links). A name of a missing file gives its path: the caller
// finds out that it is missing. With `within` (a project's folder, of which
// `folder` is a part), the name must resolve inside `within` where it lies:
// a linked project folder, a linked UserImage or a linked picture that leads
// out of the project is refused.
QString confinedPath(const QString& folder, const QString& storedName, const QString& within = {});

// The colour mask that may sit beside a frame picture: the same name with the
// extension ".msk".
QString companionMaskPath(const QString& path);

// Reading the library's pictures named by their stored names ("Category\\file").
// Each returns false when the name is refused or the file is missing, and
// throws PictureError when the file cannot be decoded; the targets change only
// on success.
//
// A mask: Masks/<name>, a JPEG whatever its extension.
bool LoadMaskAsset(const QString& programDir, const QString& name, Bitmap32& mask);
// A sub-frame: Frames/<name> as a PNG with alpha, blended, and its companion
// colour mask (a GIF) when there is one (`mask` is emptied otherwise).
bool LoadSubFrameAsset(const QString& programDir, const QString& name, Bitmap32& picture,
                       Bitmap32& mask);

// Sets the page frame from Frames/<reference>: the picture is tinted by its
// companion mask with the page's background colour and covers the whole page.
// Creates the frame layer when there is none (on top of the stack), replaces
// its picture otherwise. A missing file is reported through the prompter
// (the picture loader's message); then nothing changes and the result is null.
// Throws PictureError for a file that cannot be decoded (nothing changed).
TNewRotLayer* LoadPageFrame(Document& document, const QString& programDir, const QString& reference,
                            Prompter& prompter);

}  // namespace fotelle

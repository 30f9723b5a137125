#pragma once

#include "imaging/bitmap32.h"
#include "imaging/prompter.h"

#include <QString>

namespace fotelle {

// The texts the template browser shows for its thumbnails.
inline constexpr const char* kThumbMissingText = "Picture does not exists!";
inline constexpr const char* kThumbFormatText =
    "Picture format must be bmp, jpeg, jpg, gif or png!";

// Reads a template or folder thumbnail (.bmp, .jpg, .jpeg, .gif or .png, the
// extension compared without case). A missing file, another extension or a
// file its decoder cannot read is reported through the prompter with the path
// as detail; the result is then false and `bitmap` keeps what it held.
bool LoadThumbPicture(const QString& path, Bitmap32& bitmap, Prompter& prompter);

// The caption of a category, folder or template: the first character in upper
// case and every other one in lower case. Only ASCII letters change; other
// characters (digits, blanks, accented letters) stay as they are.
QString Capitalize(const QString& text);

}  // namespace fotelle

#pragma once

#include "persistence/project_io.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace fotelle {

// Finding the missing pictures of an opened project again in a folder the user
// picks (its sub-folders included).
//
// A picture is matched by its file name first (letter case ignored); among
// several files of that name the one whose size is the one the layer's crop
// implies wins. With no file of that name, a picture file of exactly that size
// is taken when it is the only one. A file whose picture does not contain the
// layer's crop is never taken: it cannot be the picture the layer showed.
// Found files are copied to where the project keeps its pictures, as a save
// copies them; pictures of the asset library are not the project's and are
// left alone.

// The texts of the relink box, the CLI's report and the folder dialog.
inline constexpr const char* kMissingPicturesText = "These pictures of the project were not found:";
inline constexpr const char* kLookForMissingText = "Do you want to look for them in a folder?";
inline constexpr const char* kChooseSearchFolderText = "Look for the missing pictures in";
inline constexpr const char* kRelinkedText =
    "%1 of %2 pictures were found and copied into the project.";

// The file in `folder` that stands for `missing`; empty when none does.
QString FindMissingPicture(const MissingPicture& missing, const QString& folder);

// Copies the found pictures into the project. Returns the names of the
// pictures that were found and copied.
QStringList RelinkMissingPictures(const std::vector<MissingPicture>& missing,
                                  const QString& folder);

// The names of the missing pictures, one per picture, for a message.
QStringList MissingPictureNames(const std::vector<MissingPicture>& missing);

}  // namespace fotelle

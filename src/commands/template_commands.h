#pragma once

#include "persistence/project_io.h"

#include <QSize>
#include <QString>

namespace fotelle {

// The box a template's thumbnail is shrunk into.
inline constexpr int kTemplateThumbWidth = 135;
inline constexpr int kTemplateThumbHeight = 92;

// The path of the thumbnail that belongs to a template file: the same name
// with the extension ".jpg".
QString TemplateThumbPath(const QString& templateFile);

// The thumbnail size of a page: the page fitted into 135 x 92 without
// enlarging.
QSize TemplateThumbSize(QSize page);

// Save as Template: writes the document as a template at `file` (photos become
// placeholders) and beside it the flattened page, shrunk into 135 x 92, as a
// JPEG with the same base name. The open project keeps its path, title and
// saved state. False when the template could not be written (declined or
// failed); the thumbnail is then not written either, so no thumbnail ever
// stands for a template that is not there.
bool SaveAsTemplate(ProjectContext& context, const QString& file);

}  // namespace fotelle

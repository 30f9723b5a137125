#pragma once

#include <QString>
#include <QStringList>

namespace fotelle {

// Template packs as users download them: a .zip, .tar.gz, .tar.xz or
// .tar.bz2 of templates (each a .fcg with its project folder and its .jpg
// thumbnail, at any depth), or one template's .fcg file picked beside its
// folder. Installing one puts its templates into the user's own template
// folder, where New Project shows them.

// What installing a pack can say (English texts, translated where shown).
inline constexpr const char* kPackUnreadableText = "The template pack cannot be read.";
inline constexpr const char* kPackOutsideText =
    "The template pack holds a file that would be written outside its folder.";
inline constexpr const char* kPackSpecialFileText =
    "The template pack holds a link or a special file, which templates never have.";
inline constexpr const char* kPackTooLargeText = "The template pack is too large to unpack.";
inline constexpr const char* kPackTooManyFilesText = "The template pack holds too many files.";
inline constexpr const char* kPackNoTemplatesText = "The template pack holds no templates.";
inline constexpr const char* kPackNotWrittenText =
    "The templates could not be written into your template folder.";

// The most a pack may unpack to: a broken or hostile archive (a "zip bomb")
// never fills the disk or the folder.
struct TemplatePackLimits {
  qint64 maxBytes = qint64(1) << 30;
  int maxFiles = 20000;
};

struct TemplatePackResult {
  // The templates now in the folder, by name (the .fcg's base name), sorted.
  QStringList added;
  // Left as they were: the folder holds a template (or a file) of that name.
  QStringList alreadyThere;
  // The pack's .fcg files that are no complete template (their project
  // folder is missing or unreadable, or they have neither a thumbnail nor a
  // preview to make one from), by name.
  QStringList leftOut;
  // Why nothing was added, one of the texts above; empty when the pack was
  // read (added may still be empty when all its templates are there).
  QString error;
  // What the error is about: the entry's name, the reader's reason.
  QString detail;

  bool failed() const { return !error.isEmpty(); }
};

// Installs the templates of `pack` into `templateFolder` (made when missing).
// The pack is unpacked into a temporary folder beside `templateFolder` and its
// templates are moved into place only when the whole pack was read: an entry
// with an absolute path, a ".." part, a link, a device, more than the limits,
// or a damaged archive fail it, and the folder then stays as it was. A
// template missing its thumbnail gets one from the preview its file keeps.
TemplatePackResult InstallTemplatePack(const QString& pack, const QString& templateFolder,
                                       const TemplatePackLimits& limits = {});

// The file name patterns a pack may have, for a file dialog's filter.
QString templatePackPatterns();

}  // namespace fotelle

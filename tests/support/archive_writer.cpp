#include "support/archive_writer.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace fotelle::test {

bool writeArchive(const QString& path, ArchiveFormat format,
                  const std::vector<ArchiveEntry>& entries) {
  const std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(),
                                                                  archive_write_free);
  if (format == ArchiveFormat::Zip) {
    archive_write_set_format_zip(a.get());
  } else {
    archive_write_set_format_pax_restricted(a.get());
    if (format == ArchiveFormat::TarGz) {
      archive_write_add_filter_gzip(a.get());
    } else {
      archive_write_add_filter_xz(a.get());
    }
  }
  if (archive_write_open_filename(a.get(), QFile::encodeName(path).constData()) != ARCHIVE_OK)
    return false;
  for (const ArchiveEntry& e : entries) {
    const std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                              archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), e.name.toUtf8().constData());
    archive_entry_set_perm(entry.get(), 0644);
    switch (e.kind) {
      case ArchiveEntry::File:
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_size(entry.get(), e.content.size());
        break;
      case ArchiveEntry::Folder:
        archive_entry_set_filetype(entry.get(), AE_IFDIR);
        archive_entry_set_perm(entry.get(), 0755);
        break;
      case ArchiveEntry::SymLink:
        archive_entry_set_filetype(entry.get(), AE_IFLNK);
        archive_entry_set_symlink_utf8(entry.get(), e.target.toUtf8().constData());
        break;
      case ArchiveEntry::HardLink:
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_hardlink_utf8(entry.get(), e.target.toUtf8().constData());
        break;
      case ArchiveEntry::Fifo:
        archive_entry_set_filetype(entry.get(), AE_IFIFO);
        break;
    }
    if (archive_write_header(a.get(), entry.get()) < ARCHIVE_WARN) return false;
    if (e.kind == ArchiveEntry::File && !e.content.isEmpty() &&
        archive_write_data(a.get(), e.content.constData(), size_t(e.content.size())) !=
            e.content.size())
      return false;
  }
  return archive_write_close(a.get()) == ARCHIVE_OK;
}

}  // namespace fotelle::test

#pragma once

#include "framing/subjects.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <mutex>
#include <optional>

struct sqlite3;

namespace fotelle::framing {

// A picture file as the thumbnail cache tells files apart: its full path,
// size and modification time. A file changed in any of them is another
// picture.
struct FileIdentity {
  QString path;  // absolute and clean
  int64_t size = 0;
  int64_t modified = 0;  // milliseconds since the epoch
  // Nothing for a path that is no readable file.
  static std::optional<FileIdentity> of(const QString& path);
};

// The analyses of picture files, so a photo is analysed once: one SQLite
// file holding the table "Framing", a record per file. A record answers only
// for the same identity, the same decoded size and the same kVersion of the
// analysis. A file that is not such a database is made anew when it is
// opened; one that another process keeps locked is left alone (the cache then
// stays closed and every look-up is a miss). A write never waits for another
// process writing the file: it is skipped. Values are always bound; safe to
// use from several threads (one lock around the connection).
class FramingCache {
 public:
  // Raised whenever what the analysis finds changes (detector settings,
  // cascades), so older records read as misses.
  static constexpr int kVersion = 1;
  // The oldest records go beyond this many (a record is a few dozen bytes).
  static constexpr int64_t kMaxRecords = 100000;

  explicit FramingCache(const QString& filePath);
  ~FramingCache();
  FramingCache(const FramingCache&) = delete;
  FramingCache& operator=(const FramingCache&) = delete;

  bool isOpen() const { return db_ != nullptr; }
  QString filePath() const { return filePath_; }

  std::optional<Subjects> find(const FileIdentity& file, QSize picture);
  bool store(const FileIdentity& file, QSize picture, const Subjects& subjects);
  int64_t recordCount();

 private:
  bool openFile();
  void closeFile();
  bool exec(const char* sql);
  // Usable, or the reason it is not: another connection's lock, or damage.
  enum class Health { Usable, Busy, Unusable };
  Health check();
  Health lastHealth() const;
  void trim();

  QString filePath_;
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace fotelle::framing

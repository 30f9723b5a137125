#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace fotelle {

struct TThumbEx;

// One record of the cache table as it is read back. Fields stored as NULL are
// "missing" (std::nullopt).
struct ThumbRecord {
  int thumbSize = 0;
  std::optional<int> pictureWidth;
  std::optional<int> pictureHeight;
  std::optional<double> exifFileDate;
  int pictureRes = 0;
  QString exifTitle;
  QString exifAuthor;
  QString exifComment;
  QByteArray thumb;  // JPEG stream; empty when none is stored
};

// The thumbnail cache of one browser: one SQLite file "<table>.sqlite" in the
// browser's database folder holding the table "<table>". A file that is not
// such a database (missing, damaged, foreign, empty, another version) is
// recreated when it is opened; a file another process keeps locked longer
// than the busy timeout is left alone (the cache then stays closed). Every statement binds its
// values; the table name, which cannot be bound, is quoted as an identifier. Safe to use from
// several threads (one lock around the connection).
class ThumbsCache {
 public:
  static constexpr const char* kDBKind = "TThumbBrowser DB";
  static constexpr double kDBVersion = 2;
  // Identity strings this long or longer are never looked up or stored.
  static constexpr int kMaxIdLength = 255;

  // Opens (or recreates) the cache; the folder is created when missing. When
  // even a fresh database cannot be made, the cache stays closed and every
  // operation is a miss.
  ThumbsCache(const QString& folder, const QString& tableName);
  ~ThumbsCache();
  ThumbsCache(const ThumbsCache&) = delete;
  ThumbsCache& operator=(const ThumbsCache&) = delete;

  bool isOpen() const { return db_ != nullptr; }
  QString filePath() const { return filePath_; }
  // True when opening found no usable table and made a new one.
  bool wasRecreated() const { return recreated_; }

  static bool storable(const QString& idString);

  // The record whose identity string equals `idString`, ignoring letter case.
  std::optional<ThumbRecord> find(const QString& idString);
  // Inserts a record for the item, or rewrites the one with its identity
  // string; `jpeg` null keeps the stored thumbnail. All or nothing: false, and
  // the table unchanged, when the write fails. A write never waits for
  // another process that is writing the file: it gives up at once, and the
  // writes of the next kBusyBackoffMs are skipped without asking (the photos
  // show from memory all the same; a later visit stores them).
  bool write(const TThumbEx& item, int thumbSize, const QByteArray* jpeg);
  // Writes skipped while another process held the file (for tests).
  int skippedWrites() const { return skippedWrites_; }
  // Deletes the records of an identity string.
  bool remove(const QString& idString);
  int64_t recordCount();

  // Deletes the records of files in `folder` (the stored "Path") that `keep`
  // refuses, given each record's identity string and full file name. Returns
  // how many went.
  int64_t pruneFolder(const QString& folder,
                      const std::function<bool(const QString& id, const QString& file)>& keep);
  // Deletes the oldest records (lowest "Rec") until the stored thumbnails take
  // at most `maxBytes`. Returns how many went.
  int64_t trimTo(int64_t maxBytes);
  // The bytes the stored thumbnails take.
  int64_t thumbBytes();

 private:
  // How long a statement waits for another connection's lock.
  static constexpr int kBusyTimeoutMs = 2000;
  static constexpr int kBusyBackoffMs = 2000;
  enum class Health { Usable, Busy, Unusable };
  bool openFile();
  Health tableHealth(bool& versionDiffers);
  // Busy when the connection's last failure was another connection's lock.
  Health lastHealth() const;
  bool createTable();
  void closeFile();
  bool exec(const char* sql);
  bool execText(const QString& sql);
  sqlite3_stmt* prepare(const QString& sql);
  int64_t thumbBytesLocked();
  // Gives the pages of deleted records back to the file system.
  void shrinkFile();

  QString folder_;
  QString table_;  // quoted identifier
  QString filePath_;
  sqlite3* db_ = nullptr;
  bool recreated_ = false;
  std::chrono::steady_clock::time_point busyUntil_;  // writes skipped until then
  std::atomic<int> skippedWrites_{0};
  std::mutex mutex_;
};

}  // namespace fotelle

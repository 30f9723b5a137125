/*
 * Keeps thumbnails and picture facts in one SQLite table, looked up by an identity string.
 * Construction opens the file, judges its table and, unless another process holds it, replaces an
 * unusable file with a fresh one; a null db_ afterwards means closed. The public operations that
 * touch the database take mutex_, test db_, then prepare a statement on the shared connection. The
 * private helpers take no lock, so they may run only under mutex_ or during construction and
 * destruction.
 */
#include "browse/thumbs_cache.h"

#include "browse/thumb_item.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace fotelle {

namespace {

// Finalises a statement however the function leaves.
struct Statement {
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
  explicit operator bool() const { return s != nullptr; }
};

void bindText(sqlite3_stmt* s, int index, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 dies when this
  // function returns.
  sqlite3_bind_text(s, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString columnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? QString::fromUtf8(text, sqlite3_column_bytes(s, column)) : QString();
}

}  // namespace

ThumbsCache::ThumbsCache(const QString& folder, const QString& tableName) : folder_(folder) {
  QString quoted = tableName;
  // The name a"b becomes "a""b", so a quote inside it cannot end the identifier early.
  quoted.replace('"', "\"\"");
  table_ = '"' + quoted + '"';
  QDir().mkpath(folder);
  filePath_ = QDir(folder).filePath(tableName + ".sqlite");
  bool versionDiffers = false;
  // A missing file is created empty by openFile(), fails the table check and so takes the rebuild
  // path below like a damaged one.
  const Health health = openFile() ? tableHealth(versionDiffers) : lastHealth();
  if (health == Health::Usable) return;
  closeFile();
  // Another process holding the file past the busy timeout is no damage: this
  // browser works without its cache rather than unlink a file in use.
  if (health == Health::Busy) return;
  // Anything else is rebuilt from nothing: the cache only saves decoding time,
  // so a file we cannot trust is not worth repairing.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(filePath_ + suffix);
  recreated_ = true;
  if (!openFile() || !createTable()) closeFile();
}

ThumbsCache::~ThumbsCache() {
  closeFile();
}

// On failure db_ may still hold a handle carrying the error code, so the caller must read
// lastHealth() first and then call closeFile().
bool ThumbsCache::openFile() {
  if (sqlite3_open_v2(filePath_.toUtf8().constData(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    return false;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // A lost cache costs only decoding, so commits need not wait for the disk;
  // the write-ahead log still keeps the file consistent after a crash.
  return exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=NORMAL");
}

ThumbsCache::Health ThumbsCache::lastHealth() const {
  if (db_ == nullptr) return Health::Unusable;
  // The low byte is the primary result code: the extended code 517 (SQLITE_BUSY_SNAPSHOT) masks to
  // 5, SQLITE_BUSY.
  const int code = sqlite3_errcode(db_) & 0xFF;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED ? Health::Busy : Health::Unusable;
}

void ThumbsCache::closeFile() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool ThumbsCache::exec(const char* sql) {
  Statement st;
  if (sqlite3_prepare_v2(db_, sql, -1, &st.s, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE;
}

bool ThumbsCache::execText(const QString& sql) {
  return exec(sql.toUtf8().constData());
}

sqlite3_stmt* ThumbsCache::prepare(const QString& sql) {
  sqlite3_stmt* s = nullptr;
  const QByteArray utf8 = sql.toUtf8();
  if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return nullptr;
  }
  return s;
}

// Three checks in turn: SQLite's own quick check, the column list, and the kind and version in the
// record with the lowest Rec. Later records are not looked at for kind or version.
ThumbsCache::Health ThumbsCache::tableHealth(bool& versionDiffers) {
  {
    // Only an answer of the check itself says the file is damaged; a check
    // that could not run (busy, locked) says nothing.
    Statement check;
    check.s = prepare("PRAGMA quick_check");
    if (!check || sqlite3_step(check.s) != SQLITE_ROW) return lastHealth();
    if (columnText(check.s, 0) != "ok") return Health::Unusable;
  }
  // Every field is named, so a table of the same name but another layout fails here.
  Statement first;
  first.s = prepare(
      "SELECT DBKind, DBVersion, Rec, IDString, Path, FileName_Full, FileDate, "
      "ExifFileDate, ExifXPTitle, ExifXPAuthor, ExifXPComments, FileSize, "
      "Picture_Res, Picture_Width, Picture_Height, ThumbSize, Thumb FROM " +
      table_ + " ORDER BY Rec LIMIT 1");
  if (!first) return lastHealth();
  const int rc = sqlite3_step(first.s);
  // SQLITE_DONE means the table has no record to prove its kind, so a cache closed before its
  // first write is rebuilt at the next opening.
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? Health::Unusable : lastHealth();
  if (columnText(first.s, 0) != kDBKind) return Health::Unusable;
  versionDiffers = std::fabs(sqlite3_column_double(first.s, 1) - kDBVersion) > 1e-6;
  return versionDiffers ? Health::Unusable : Health::Usable;
}

bool ThumbsCache::createTable() {
  // Set before the table exists, so pruning can give the file's pages back.
  exec("PRAGMA auto_vacuum=INCREMENTAL");
  // AUTOINCREMENT never reuses a Rec, so Rec order is insertion order, which trimTo() relies on.
  // NOCASE on IDString makes the lookups in find(), write() and remove() ignore the case of ASCII
  // letters, and the index takes over that collation.
  return execText("CREATE TABLE " + table_ +
                  " (Rec INTEGER PRIMARY KEY AUTOINCREMENT, DBKind VARCHAR(50), DBVersion REAL, "
                  "IDString VARCHAR(800) COLLATE NOCASE, Path TEXT, FileName_Full TEXT, "
                  "FileDate REAL, ExifFileDate REAL, ExifXPTitle VARCHAR(80), "
                  "ExifXPAuthor VARCHAR(50), ExifXPComments VARCHAR(100), FileSize INTEGER, "
                  "Picture_Res INTEGER, Picture_Width INTEGER, Picture_Height INTEGER, "
                  "ThumbSize INTEGER, Thumb BLOB)") &&
         execText("CREATE INDEX IF NOT EXISTS IX_IDString ON " + table_ + " (IDString)");
}

bool ThumbsCache::storable(const QString& idString) {
  return !idString.isEmpty() && idString.size() < kMaxIdLength;
}

std::optional<ThumbRecord> ThumbsCache::find(const QString& idString) {
  if (!storable(idString)) return std::nullopt;
  std::lock_guard lock(mutex_);
  if (!db_) return std::nullopt;
  // Declared after the lock, so the statement is finalised before another thread can use the
  // connection.
  Statement st;
  st.s = prepare(
      "SELECT ThumbSize, Picture_Width, Picture_Height, ExifFileDate, Picture_Res, "
      "ExifXPTitle, ExifXPAuthor, ExifXPComments, Thumb FROM " +
      table_ + " WHERE IDString = ?1 ORDER BY Rec LIMIT 1");
  if (!st) return std::nullopt;
  bindText(st.s, 1, idString);
  if (sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
  // sqlite3_column_int gives 0 for NULL, so the type is asked first to keep a missing size apart
  // from a real 0.
  auto optInt = [&](int c) -> std::optional<int> {
    if (sqlite3_column_type(st.s, c) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int(st.s, c);
  };
  ThumbRecord r;
  r.thumbSize = sqlite3_column_int(st.s, 0);
  r.pictureWidth = optInt(1);
  r.pictureHeight = optInt(2);
  if (sqlite3_column_type(st.s, 3) != SQLITE_NULL) r.exifFileDate = sqlite3_column_double(st.s, 3);
  r.pictureRes = sqlite3_column_int(st.s, 4);
  r.exifTitle = columnText(st.s, 5);
  r.exifAuthor = columnText(st.s, 6);
  r.exifComment = columnText(st.s, 7);
  // A NULL or zero-length blob gives a null pointer and leaves thumb empty. The bytes are copied
  // because SQLite's buffer goes with the statement.
  if (const void* blob = sqlite3_column_blob(st.s, 8)) {
    r.thumb = QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(st.s, 8));
  }
  return r;
}

bool ThumbsCache::write(const TThumbEx& item, int thumbSize, const QByteArray* jpeg) {
  if (!storable(item.idString)) return false;
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  const auto now = std::chrono::steady_clock::now();
  if (now < busyUntil_) {
    ++skippedWrites_;
    return false;
  }
  // Taking the write lock never waits: another process writing the file
  // would hold up every new photo for the whole busy timeout.
  sqlite3_busy_timeout(db_, 0);
  // IMMEDIATE takes the write lock before the SELECT, so no other process can add or delete the
  // record between looking for it and writing it.
  const bool begun = exec("BEGIN IMMEDIATE");
  // Restored before the result is tested, so that every way out leaves the normal timeout in
  // place.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (!begun) {
    if (lastHealth() == Health::Busy) busyUntil_ = now + std::chrono::milliseconds(kBusyBackoffMs);
    return false;
  }
  bool ok = false;
  {
    Statement existing;
    existing.s = prepare("SELECT Rec FROM " + table_ + " WHERE IDString = ?1 ORDER BY Rec LIMIT 1");
    if (existing) {
      bindText(existing.s, 1, item.idString);
      const int rc = sqlite3_step(existing.s);
      const bool found = rc == SQLITE_ROW;
      const int64_t rec = found ? sqlite3_column_int64(existing.s, 0) : 0;
      // Only these two codes tell whether the record exists; after any other the transaction is
      // rolled back.
      if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        const QString fields =
            "DBKind = ?1, DBVersion = ?2, IDString = ?3, Path = ?4, FileName_Full = ?5, "
            "FileDate = ?6, ExifFileDate = ?7, ExifXPTitle = ?8, ExifXPAuthor = ?9, "
            "ExifXPComments = ?10, FileSize = ?11, Picture_Res = ?12, Picture_Width = ?13, "
            "Picture_Height = ?14, ThumbSize = ?15";
        QString sql;
        if (!found) {
          sql = "INSERT INTO " + table_ +
                " (DBKind, DBVersion, IDString, Path, FileName_Full, FileDate, ExifFileDate, "
                "ExifXPTitle, ExifXPAuthor, ExifXPComments, FileSize, Picture_Res, "
                "Picture_Width, Picture_Height, ThumbSize, Thumb) VALUES (?1, ?2, ?3, ?4, ?5, "
                "?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)";
        } else {
          // Without a jpeg ?16 is left out and the old Thumb stays; ?17 keeps its number all the
          // same. The INSERT form always names ?16, and leaving it unbound stores NULL.
          sql = "UPDATE " + table_ + " SET " + fields + (jpeg ? ", Thumb = ?16" : "") +
                " WHERE Rec = ?17";
        }
        Statement st;
        st.s = prepare(sql);
        if (st) {
          bindText(st.s, 1, kDBKind);
          sqlite3_bind_double(st.s, 2, kDBVersion);
          bindText(st.s, 3, item.idString);
          bindText(st.s, 4, item.path);
          bindText(st.s, 5, item.fileName);
          sqlite3_bind_double(st.s, 6, item.fileDate);
          // A negative date is stored as 0, not NULL, so find() returns 0 for it and not a missing
          // value.
          sqlite3_bind_double(st.s, 7, item.exifDate < 0 ? 0 : item.exifDate);
          // SQLite does not enforce VARCHAR lengths, so the limits of the table are applied here.
          bindText(st.s, 8, item.exifTitle.left(80));
          bindText(st.s, 9, item.exifAuthor.left(50));
          bindText(st.s, 10, item.exifComment.left(100));
          sqlite3_bind_int64(st.s, 11, item.fileSize);
          sqlite3_bind_int(st.s, 12, item.pictureRes);
          sqlite3_bind_int(st.s, 13, item.pictureWidth);
          sqlite3_bind_int(st.s, 14, item.pictureHeight);
          sqlite3_bind_int(st.s, 15, thumbSize);
          if (jpeg) {
            sqlite3_bind_blob(st.s, 16, jpeg->constData(), int(jpeg->size()), SQLITE_TRANSIENT);
          }
          if (found) sqlite3_bind_int64(st.s, 17, rec);
          ok = sqlite3_step(st.s) == SQLITE_DONE;
        }
      }
    }
  }
  if (ok && exec("COMMIT")) return true;
  // Needed after a failed COMMIT as well: a transaction left open would make the next BEGIN fail.
  exec("ROLLBACK");
  return false;
}

// Unlike write(), this waits up to the busy timeout for a lock. It returns true even when no
// record matched, as the DELETE still completes.
bool ThumbsCache::remove(const QString& idString) {
  if (!storable(idString)) return false;
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  Statement st;
  st.s = prepare("DELETE FROM " + table_ + " WHERE IDString = ?1");
  if (!st) return false;
  bindText(st.s, 1, idString);
  return sqlite3_step(st.s) == SQLITE_DONE;
}

int64_t ThumbsCache::recordCount() {
  std::lock_guard lock(mutex_);
  if (!db_) return 0;
  Statement st;
  st.s = prepare("SELECT COUNT(*) FROM " + table_);
  return st && sqlite3_step(st.s) == SQLITE_ROW ? sqlite3_column_int64(st.s, 0) : 0;
}

// Collects the refused records first and deletes them in one transaction. Path is compared
// exactly, so the folder must be spelled as stored, closing slash included. keep runs while mutex_
// is held and must not call back into this cache, or it would deadlock.
int64_t ThumbsCache::pruneFolder(const QString& folder,
                                 const std::function<bool(const QString&, const QString&)>& keep) {
  std::lock_guard lock(mutex_);
  if (!db_) return 0;
  std::vector<int64_t> gone;
  {
    Statement st;
    st.s = prepare("SELECT Rec, IDString, FileName_Full FROM " + table_ + " WHERE Path = ?1");
    if (!st) return 0;
    bindText(st.s, 1, folder);
    while (sqlite3_step(st.s) == SQLITE_ROW) {
      if (!keep(columnText(st.s, 1), columnText(st.s, 2))) {
        gone.push_back(sqlite3_column_int64(st.s, 0));
      }
    }
  }
  if (gone.empty() || !exec("BEGIN IMMEDIATE")) return 0;
  Statement del;
  del.s = prepare("DELETE FROM " + table_ + " WHERE Rec = ?1");
  bool ok = bool(del);
  for (size_t i = 0; ok && i < gone.size(); ++i) {
    sqlite3_reset(del.s);
    sqlite3_bind_int64(del.s, 1, gone[i]);
    ok = sqlite3_step(del.s) == SQLITE_DONE;
  }
  if (!ok || !exec("COMMIT")) {
    exec("ROLLBACK");
    return 0;
  }
  shrinkFile();
  return int64_t(gone.size());
}

int64_t ThumbsCache::trimTo(int64_t maxBytes) {
  std::lock_guard lock(mutex_);
  if (!db_) return 0;
  int64_t excess = thumbBytesLocked() - std::max<int64_t>(maxBytes, 0);
  if (excess <= 0) return 0;
  // The oldest records whose thumbnails together cover the excess.
  std::vector<int64_t> gone;
  {
    Statement st;
    st.s = prepare("SELECT Rec, length(Thumb) FROM " + table_ + " ORDER BY Rec");
    if (!st) return 0;
    // With thumbnails of 30, 40 and 50 bytes and a limit of 60, the excess is 60: it falls to 30,
    // then to -10, so two records go and 50 bytes stay. A record without a thumbnail met on the
    // way is taken too but lowers nothing.
    while (excess > 0 && sqlite3_step(st.s) == SQLITE_ROW) {
      gone.push_back(sqlite3_column_int64(st.s, 0));
      excess -= sqlite3_column_int64(st.s, 1);
    }
  }
  if (gone.empty() || !exec("BEGIN IMMEDIATE")) return 0;
  Statement del;
  // The list was read in Rec order, so its last entry bounds them all. write() keeps the Rec of a
  // record it updates, so oldest means first inserted.
  del.s = prepare("DELETE FROM " + table_ + " WHERE Rec <= ?1");
  const bool ok = del && sqlite3_bind_int64(del.s, 1, gone.back()) == SQLITE_OK &&
                  sqlite3_step(del.s) == SQLITE_DONE;
  if (!ok || !exec("COMMIT")) {
    exec("ROLLBACK");
    return 0;
  }
  shrinkFile();
  return int64_t(gone.size());
}

int64_t ThumbsCache::thumbBytes() {
  std::lock_guard lock(mutex_);
  return db_ ? thumbBytesLocked() : 0;
}

// The caller holds mutex_, which is not recursive, so trimTo() could not call thumbBytes()
// instead.
int64_t ThumbsCache::thumbBytesLocked() {
  Statement st;
  st.s = prepare("SELECT COALESCE(SUM(length(Thumb)), 0) FROM " + table_);
  return st && sqlite3_step(st.s) == SQLITE_ROW ? sqlite3_column_int64(st.s, 0) : 0;
}

void ThumbsCache::shrinkFile() {
  // Only files made with incremental auto-vacuum can give pages back; on
  // others this does nothing and the free pages are reused by later writes.
  exec("PRAGMA incremental_vacuum");
}

}  // namespace fotelle

#include "framing/framing_cache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <cmath>

namespace fotelle::framing {

namespace {

// How long a read waits for another connection's lock; a write never waits.
constexpr int kBusyTimeoutMs = 250;

struct Statement {
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
  explicit operator bool() const { return s != nullptr; }
};

bool prepare(sqlite3* db, const char* sql, Statement& st) {
  return sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr) == SQLITE_OK;
}

void bindText(sqlite3_stmt* s, int index, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  sqlite3_bind_text(s, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString columnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? QString::fromUtf8(text, sqlite3_column_bytes(s, column)) : QString();
}

// Boxes as text: "left top width height", boxes separated by ';', each
// number with the digits that give it back exactly.
QString encodeBox(const Box& b) {
  return QStringLiteral("%1 %2 %3 %4")
      .arg(b.left, 0, 'g', 17)
      .arg(b.top, 0, 'g', 17)
      .arg(b.width, 0, 'g', 17)
      .arg(b.height, 0, 'g', 17);
}

std::optional<Box> decodeBox(const QString& text) {
  const QStringList parts = text.split(' ', Qt::SkipEmptyParts);
  if (parts.size() != 4) return std::nullopt;
  double v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = parts[i].toDouble(&ok);
    // A record that holds anything but boxes inside the picture is no record
    // of ours: it reads as a miss.
    if (!ok || !std::isfinite(v[i]) || v[i] < -1e-6 || v[i] > 1 + 1e-6) return std::nullopt;
  }
  return Box{v[0], v[1], v[2], v[3]};
}

}  // namespace

std::optional<FileIdentity> FileIdentity::of(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  const QFileInfo info(path);
  if (!info.isFile()) return std::nullopt;
  return FileIdentity{QDir::cleanPath(info.absoluteFilePath()), info.size(),
                      info.lastModified().toMSecsSinceEpoch()};
}

FramingCache::FramingCache(const QString& filePath) : filePath_(filePath) {
  if (filePath.isEmpty()) return;
  QDir().mkpath(QFileInfo(filePath).absolutePath());
  const Health health = openFile() ? check() : lastHealth();
  if (health == Health::Usable) {
    trim();
    return;
  }
  closeFile();
  // A file another process holds is no damage: work without the cache.
  if (health == Health::Busy) return;
  // Anything else is rebuilt from nothing: the cache only saves analysing
  // again, so a file we cannot trust is not worth repairing.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(filePath_ + suffix);
  if (!openFile() || check() != Health::Usable) closeFile();
}

FramingCache::~FramingCache() {
  closeFile();
}

bool FramingCache::openFile() {
  if (sqlite3_open_v2(QFile::encodeName(filePath_).constData(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    return false;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // A lost record costs one analysis, so commits need not wait for the disk;
  // the write-ahead log keeps the file consistent after a crash.
  return exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=NORMAL");
}

void FramingCache::closeFile() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool FramingCache::exec(const char* sql) {
  Statement st;
  if (!prepare(db_, sql, st)) return false;
  int rc;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE;
}

FramingCache::Health FramingCache::lastHealth() const {
  if (db_ == nullptr) return Health::Unusable;
  const int code = sqlite3_errcode(db_) & 0xFF;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED ? Health::Busy : Health::Unusable;
}

FramingCache::Health FramingCache::check() {
  {
    Statement quick;
    if (!prepare(db_, "PRAGMA quick_check", quick) || sqlite3_step(quick.s) != SQLITE_ROW) {
      return lastHealth();
    }
    if (columnText(quick.s, 0) != "ok") return Health::Unusable;
  }
  bool exists = false;
  {
    Statement table;
    if (!prepare(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'Framing'",
                 table)) {
      return lastHealth();
    }
    const int rc = sqlite3_step(table.s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return lastHealth();
    exists = rc == SQLITE_ROW;
  }
  if (!exists) {
    // A new file, or one the table went missing from.
    return exec(
               "CREATE TABLE IF NOT EXISTS Framing (Rec INTEGER PRIMARY KEY AUTOINCREMENT, "
               "Path TEXT NOT NULL UNIQUE, FileSize INTEGER, FileTime INTEGER, "
               "Version INTEGER, Width INTEGER, Height INTEGER, Faces TEXT, Salient TEXT)")
               ? Health::Usable
               : lastHealth();
  }
  // Every field named, so a table of that name but another layout fails here.
  Statement fields;
  if (!prepare(db_,
               "SELECT Rec, Path, FileSize, FileTime, Version, Width, Height, Faces, Salient "
               "FROM Framing LIMIT 1",
               fields)) {
    return lastHealth() == Health::Busy ? Health::Busy : Health::Unusable;
  }
  return Health::Usable;
}

void FramingCache::trim() {
  Statement st;
  if (!prepare(db_, "DELETE FROM Framing WHERE Rec <= (SELECT MAX(Rec) FROM Framing) - ?1", st)) {
    return;
  }
  sqlite3_bind_int64(st.s, 1, kMaxRecords);
  sqlite3_step(st.s);
}

std::optional<Subjects> FramingCache::find(const FileIdentity& file, QSize picture) {
  std::lock_guard lock(mutex_);
  if (!db_) return std::nullopt;
  Statement st;
  if (!prepare(db_,
               "SELECT FileSize, FileTime, Version, Width, Height, Faces, Salient FROM Framing "
               "WHERE Path = ?1",
               st)) {
    return std::nullopt;
  }
  bindText(st.s, 1, file.path);
  if (sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
  if (sqlite3_column_int64(st.s, 0) != file.size ||
      sqlite3_column_int64(st.s, 1) != file.modified || sqlite3_column_int(st.s, 2) != kVersion ||
      sqlite3_column_int(st.s, 3) != picture.width() ||
      sqlite3_column_int(st.s, 4) != picture.height()) {
    return std::nullopt;
  }
  Subjects subjects;
  const QString faces = columnText(st.s, 5);
  for (const QString& text : faces.split(';', Qt::SkipEmptyParts)) {
    const std::optional<Box> box = decodeBox(text);
    if (!box) return std::nullopt;
    subjects.faces.push_back(*box);
  }
  if (sqlite3_column_type(st.s, 6) != SQLITE_NULL) {
    subjects.salient = decodeBox(columnText(st.s, 6));
    if (!subjects.salient) return std::nullopt;
  }
  return subjects;
}

bool FramingCache::store(const FileIdentity& file, QSize picture, const Subjects& subjects) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  QStringList faces;
  for (const Box& b : subjects.faces) faces << encodeBox(b);
  // Taking the write lock never waits: another process writing the file
  // would hold up the photo being placed.
  sqlite3_busy_timeout(db_, 0);
  Statement st;
  bool ok = prepare(db_,
                    "INSERT OR REPLACE INTO Framing (Path, FileSize, FileTime, Version, Width, "
                    "Height, Faces, Salient) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                    st);
  if (ok) {
    bindText(st.s, 1, file.path);
    sqlite3_bind_int64(st.s, 2, file.size);
    sqlite3_bind_int64(st.s, 3, file.modified);
    sqlite3_bind_int(st.s, 4, kVersion);
    sqlite3_bind_int(st.s, 5, picture.width());
    sqlite3_bind_int(st.s, 6, picture.height());
    bindText(st.s, 7, faces.join(';'));
    if (subjects.salient) {
      bindText(st.s, 8, encodeBox(*subjects.salient));
    } else {
      sqlite3_bind_null(st.s, 8);
    }
    ok = sqlite3_step(st.s) == SQLITE_DONE;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  return ok;
}

int64_t FramingCache::recordCount() {
  std::lock_guard lock(mutex_);
  if (!db_) return 0;
  Statement st;
  return prepare(db_, "SELECT COUNT(*) FROM Framing", st) && sqlite3_step(st.s) == SQLITE_ROW
             ? sqlite3_column_int64(st.s, 0)
             : 0;
}

}  // namespace fotelle::framing

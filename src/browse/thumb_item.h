#pragma once

#include "imaging/bitmap32.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace fotelle {

// Caption lines a browser can show under each picture.
enum TThumbCaption : uint32_t {
  cap_ShowFileName = 1u << 0,
  cap_ShowFileExt = 1u << 1,
  cap_ShowDateTime = 1u << 2,
  cap_ShowFileSize = 1u << 3,
  cap_ShowDimensions = 1u << 4,
  cap_ShowEXIFDateTime = 1u << 5,
  cap_ShowEXIF_XPAuthor = 1u << 6,
  cap_ShowEXIF_XPTitle = 1u << 7,
  cap_ShowEXIF_XPComment = 1u << 8,
};
using TThumbCaptionSet = uint32_t;

enum class TSortType {
  stNameA,
  stNameD,
  stDateA,
  stDateD,
  stEXIFDateA,
  stEXIFDateD,
  stSizeA,
  stSizeD,
  stFolderA,
  stFolderD,
  stFileTypeA,
  stFileTypeD,
  stNameNaturalA,
  stNameNaturalD,
  stFolderNaturalA,
  stFolderNaturalD
};

// Which kind of asset a browser holds; masks and frames decode only their own files.
enum class TThumbKind { ShowPhoto, ShowMask, ShowFrame };

// The browser's settings, with the component's defaults.
struct TThumbsSettings {
  int ThumbSize = 100;
  int Buffer_ThumbSize = 100;
  int ThumbsFrameSize = 10;
  int ThumbsSpacing = 6;
  bool ShowCaptions = false;
  TThumbCaptionSet ThumbCaption_Settings = cap_ShowFileName;
  int CaptionFontPoints = 8;  // the browser font's size, which sets the caption height
  QString Filter = "*.*";
  TSortType SortType = TSortType::stNameA;
  TThumbKind Kind = TThumbKind::ShowPhoto;
  QString DBLocation;
  QString DBTableName = "TBthumbs";
  bool DBActive = false;
  // The most the cache's stored thumbnails may take; the oldest records go
  // first. About 8,000 photos at the program's 500-pixel decode size.
  int64_t DBMaxBytes = int64_t(256) << 20;
  // Decoding threads of the loader; visible items are still taken first.
  int LoaderThreads = 2;
};

// Dates are kept as the files' day counts: days since 1899-12-30 local time,
// the fraction being the time of day; 0 means unknown.
double toDays(const QDateTime& time);
QDateTime fromDays(double days);

// One thumbnail of a browser and what is known of its file.
struct TThumbEx {
  QString fileName;  // full name
  QString path;      // folder, with a trailing '/'
  QString name;      // without folder, with extension
  QString ext;       // with its dot, as the file has it
  double fileDate = 0;
  int64_t fileSize = 0;
  QString idString;

  int pictureWidth = 0;
  int pictureHeight = 0;
  int pictureRes = 0;  // dots per inch, 0 when the file does not say
  double exifDate = 0;
  QString exifTitle;
  QString exifAuthor;
  QString exifComment;

  Bitmap32 thumb;  // at most Buffer_ThumbSize on its longer side, opaque
  int displayWidth = 0;
  int displayHeight = 0;
  int boxWidth = 0;
  int boxHeight = 0;
  QStringList captions;

  bool loaded = false;
  bool selected = false;
  bool visible = true;
  bool fromCache = false;  // the thumbnail came from the cache, nothing was decoded
  bool failed = false;     // the file could not be read: the thumbnail is a placeholder
};

}  // namespace fotelle

// The editor's bundled command icons: one SVG per freedesktop icon name (and
// a few "fotelle-" names for the collage's own commands), used wherever the
// desktop's icon theme has no icon of that name. SVG keeps them sharp at every
// screen scale. All share one 24-unit grid, one line weight and one palette,
// so a mix of them and a theme's icons still reads as one set.

#include "generators.h"

#include <QDir>
#include <QFile>

#include <stdexcept>
#include <utility>

namespace assetgen {

namespace {

// The palette (an ink for lines, a paper fill, accents).
#define INK "#34404c"
#define PAPER "#ffffff"
#define BLUE "#2b7bd0"
#define GREEN "#2f9e44"
#define RED "#d6403a"
#define GOLD "#c99227"

// Shapes shared by several icons.
#define DOC "<path d='M6 3h8l4 4v14H6z' fill='" PAPER "'/><path d='M14 3v4h4'/>"
#define FOLDER "<path d='M3 6h6l2 2h10v11H3z' fill='#f3c969'/>"
#define FLOPPY                               \
  "<path d='M4 4h13l3 3v13H4z' fill='" PAPER \
  "'/><path d='M8 4v5h8V4'/>"                \
  "<path d='M7 20v-6h10v6' fill='#dbe8f6'/>"
#define PICTURE                                                                                   \
  "<rect x='3' y='5' width='18' height='14' fill='" PAPER                                         \
  "'/>"                                                                                           \
  "<path d='M3 17l5-5 4 4 3-3 6 6' stroke='" BLUE "'/><circle cx='16' cy='9' r='1.6' fill='" GOLD \
  "' stroke='none'/>"
#define PRINTER                                                            \
  "<path d='M7 9V3h10v6'/><path d='M4 9h16v8h-3M7 17H4z' fill='#dfe3e8'/>" \
  "<path d='M7 14h10v7H7z' fill='" PAPER "'/>"
#define LENS                                   \
  "<circle cx='10' cy='10' r='6' fill='" PAPER \
  "'/><path d='M14.5 14.5L21 21' "             \
  "stroke-width='2.6'/>"
#define MASK                                                                                  \
  "<rect x='3' y='4' width='18' height='16' fill='#6b7785'/><ellipse cx='12' cy='12' rx='5' " \
  "ry='6' fill='" PAPER "'/>"
#define FRAME                                            \
  "<rect x='3' y='3' width='18' height='18' fill='" GOLD \
  "' stroke='#8a6418'/>"                                 \
  "<rect x='7' y='7' width='10' height='10' fill='#cfe3f7' stroke='#8a6418'/>"
#define SUBFRAME                                          \
  "<rect x='3' y='3' width='18' height='18' fill='" PAPER \
  "'/>"                                                   \
  "<rect x='6.5' y='6.5' width='11' height='11' fill='#9cc6ef' stroke='" BLUE "'/>"
#define SHADOW                                                                           \
  "<rect x='8' y='8' width='13' height='13' fill='#8d949c' stroke='none' opacity='.7'/>" \
  "<rect x='3' y='3' width='13' height='13' fill='" PAPER "'/>"
// A small red cross in the lower right corner: the "delete" variants.
#define REMOVED                                                 \
  "<circle cx='18' cy='18' r='5' fill='" RED "' stroke='" PAPER \
  "' stroke-width='1'/>"                                        \
  "<path d='M16 16l4 4M20 16l-4 4' stroke='" PAPER "' stroke-width='1.6'/>"
// A small green plus in the lower right corner: the "add" variants.
#define ADDED                                                     \
  "<circle cx='18' cy='18' r='5' fill='" GREEN "' stroke='" PAPER \
  "' stroke-width='1'/>"                                          \
  "<path d='M18 15v6M15 18h6' stroke='" PAPER "' stroke-width='1.6'/>"
// The body alone, with its top edge at y 11. The two padlock icons add their own shackle: the
// closed one brings both legs down to y 11, the open one stops its right leg at y 7, 4 units above
// the body.
#define PADLOCK_BODY "<rect x='5' y='11' width='14' height='10' rx='1.5' fill='" GOLD "'/>"
// The head's strokes meet at (12, 6), where the shaft ends. That leaves room for the bar that
// "go-top" adds at y 3.
#define ARROW_UP "<path d='M12 20V6M6 12l6-6 6 6' stroke='" BLUE "' stroke-width='2.2'/>"
// ARROW_UP turned over: shaft and head meet at (12, 18), 3 units above the bar that "go-bottom"
// adds at y 21.
#define ARROW_DOWN "<path d='M12 4v14M6 12l6 6 6-6' stroke='" BLUE "' stroke-width='2.2'/>"

const std::pair<const char*, const char*> kIcons[] = {
    {"document-new", DOC ADDED},
    {"document-open", FOLDER "<path d='M3 19l3-8h17l-3 8z' fill='#f7dc94'/>"},
    {"document-save", FLOPPY},
    {"document-save-as", FLOPPY "<path d='M13 21l1-3 6-6 2 2-6 6z' fill='" GOLD "'/>"},
    {"fotelle-save-template",
     FLOPPY "<rect x='13' y='13' width='9' height='9' fill='#cfe3f7' stroke='" BLUE
            "' stroke-dasharray='2 1.2'/>"},
    {"image-x-generic", PICTURE},
    {"application-pdf",
     DOC "<rect x='6' y='13' width='12' height='5' fill='" RED "' stroke='none'/>"
         "<path d='M8 15.5h8' stroke='" PAPER "' stroke-width='1.2'/>"},
    {"preferences-desktop-wallpaper",
     "<rect x='3' y='4' width='18' height='12' fill='" PAPER "'/><path d='M9 20h6M12 16v4'/>"
     "<path d='M4 15l5-5 3 3 3-3 5 5' stroke='" BLUE "'/>"},
    {"document-page-setup",
     DOC "<rect x='8.5' y='9' width='7' height='9' stroke='" BLUE "' stroke-dasharray='1.6 1.2'/>"},
    {"document-print", PRINTER},
    {"document-print-preview",
     PRINTER "<circle cx='17' cy='16' r='3.5' fill='" PAPER "' stroke='" BLUE
             "'/><path d='M19.5 18.5L22 21' stroke='" BLUE "' stroke-width='2'/>"},
    {"application-exit",
     "<path d='M11 4H5v16h6' fill='#dfe3e8'/><path d='M14 8l4 4-4 4M18 12H9' stroke='" RED
     "' stroke-width='2.2'/>"},
    {"edit-undo",
     "<path d='M5 10h10a5 5 0 0 1 0 10h-4' stroke-width='2.2'/><path d='M9 5l-5 5 5 5' "
     "stroke='" BLUE "' stroke-width='2.2'/>"},
    {"edit-redo",
     "<path d='M19 10H9a5 5 0 0 0 0 10h4' stroke-width='2.2'/><path d='M15 5l5 5-5 5' "
     "stroke='" BLUE "' stroke-width='2.2'/>"},
    {"edit-cut",
     "<circle cx='7' cy='18' r='3' fill='" PAPER "' stroke='" RED "'/><circle cx='17' cy='18' "
     "r='3' fill='" PAPER "' stroke='" RED "'/><path d='M9 16L18 3M15 16L6 3' stroke-width='2'/>"},
    {"edit-copy",
     "<path d='M4 16V3h12v13z' fill='#dfe3e8'/><path d='M8 8h12v13H8z' fill='" PAPER "'/>"},
    {"edit-paste", "<path d='M6 5h12v16H6z' fill='#f3c969'/><path d='M9 3h6v4H9z' fill='" PAPER
                   "'/><path d='M11 11h9v10h-9z' fill='" PAPER "'/>"},
    {"edit-delete",
     "<path d='M7 7l1 14h8l1-14z' fill='#dfe3e8'/><path d='M4 7h16M10 7V4h4v3' "
     "stroke-width='2'/><path d='M10.5 10.5v7M13.5 10.5v7' stroke='" RED "'/>"},
    {"edit-select-all",
     "<rect x='3' y='3' width='18' height='18' stroke='" BLUE "' stroke-dasharray='3 2'/>"
     "<rect x='7' y='7' width='10' height='10' fill='#9cc6ef'/>"},
    {"object-flip-horizontal",
     "<path d='M12 2v20' stroke-dasharray='2 2'/><path d='M10 5L3 19h7z' fill='" BLUE
     "'/><path d='M14 5l7 14h-7z' fill='" PAPER "'/>"},
    {"object-flip-vertical",
     "<path d='M2 12h20' stroke-dasharray='2 2'/><path d='M5 10L19 3v7z' fill='" BLUE
     "'/><path d='M5 14l14 7v-7z' fill='" PAPER "'/>"},
    {"object-rotate-right",
     "<path d='M19 12a7 7 0 1 1-3-5.7' stroke-width='2.2'/><path d='M19 3v5h-5' stroke='" BLUE
     "' stroke-width='2.2'/>"},
    {"document-properties", DOC "<path d='M9 11h6M9 14h6M9 17h4' stroke='" BLUE "'/>"},
    {"insert-image", PICTURE ADDED},
    {"camera-web",
     "<circle cx='12' cy='10' r='7' fill='#dfe3e8'/><circle cx='12' cy='10' r='3' fill='" BLUE
     "'/><path d='M7 21h10M12 17v4' stroke-width='2'/>"},
    {"fotelle-clipart",
     "<path d='M12 2.5l2.8 6 6.5.7-4.9 4.4 1.4 6.4L12 16.8 6.2 20l1.4-6.4-4.9-4.4 6.5-.7z' "
     "fill='#f5c542' stroke='#a87912'/>"},
    {"insert-text",
     "<path d='M5 5h14M12 5v15M9 20h6' stroke-width='2.6'/><path d='M5 5v3M19 5v3'/>"},
    // Make Collage: photos of three shapes filling a page.
    {"fotelle-collage",
     "<rect x='3' y='3' width='18' height='18' fill='" PAPER "'/><rect x='5' y='5' width='8' "
     "height='6' fill='#9cc6ef' stroke='" BLUE "'/><rect x='15' y='5' width='4' height='14' "
     "fill='#f3c969' stroke='" GOLD "'/><rect x='5' y='13' width='8' height='6' fill='#a6d8a8' "
     "stroke='" GREEN "'/>"},
    {"fotelle-mask", MASK},
    {"fotelle-mask-delete", MASK REMOVED},
    {"fotelle-frame", FRAME},
    {"fotelle-frame-delete", FRAME REMOVED},
    {"fotelle-subframe", SUBFRAME},
    {"fotelle-subframe-delete", SUBFRAME REMOVED},
    {"fotelle-shadow", SHADOW},
    {"fotelle-shadow-delete", SHADOW REMOVED},
    {"fotelle-transparency",
     "<path d='M3 3h9v9H3zM12 12h9v9h-9z' fill='#b9c0c8' stroke='none'/><rect x='3' y='3' "
     "width='18' height='18'/><rect x='7' y='7' width='10' height='10' fill='" BLUE
     "' opacity='.55' stroke='" BLUE "'/>"},
    {"transform-crop", "<path d='M6 2v16h16' stroke-width='2.2'/><path d='M2 6h16v16' stroke='" BLUE
                       "' stroke-width='2.2'/>"},
    {"zoom-in", LENS "<path d='M7 10h6M10 7v6' stroke='" BLUE "' stroke-width='2'/>"},
    {"zoom-out", LENS "<path d='M7 10h6' stroke='" BLUE "' stroke-width='2'/>"},
    {"view-preview", "<path d='M2 12s4-7 10-7 10 7 10 7-4 7-10 7S2 12 2 12z' fill='" PAPER
                     "'/><circle cx='12' cy='12' r='3.2' fill='" BLUE "'/>"},
    {"go-up", ARROW_UP},
    {"go-down", ARROW_DOWN},
    {"go-top", ARROW_UP "<path d='M5 3h14' stroke-width='2.4'/>"},
    {"go-bottom", ARROW_DOWN "<path d='M5 21h14' stroke-width='2.4'/>"},
    {"changes-prevent", PADLOCK_BODY "<path d='M8 11V8a4 4 0 0 1 8 0v3' stroke-width='2'/>"},
    {"changes-allow", PADLOCK_BODY "<path d='M8 11V7a4 4 0 0 1 8 0' stroke-width='2'/>"},
    {"fotelle-filter",
     "<circle cx='9' cy='9' r='6' fill='#e5484d' opacity='.75' stroke='none'/><circle cx='15' "
     "cy='9' r='6' fill='#30a46c' opacity='.75' stroke='none'/><circle cx='12' cy='15' r='6' "
     "fill='#3e63dd' opacity='.75' stroke='none'/>"},
    {"help-contents",
     "<circle cx='12' cy='12' r='9.5' fill='" BLUE "' stroke='none'/><path d='M9.5 9.5a2.5 2.5 "
     "0 1 1 3.6 2.2c-.8.4-1.1 1-1.1 1.8v.8' stroke='" PAPER "' stroke-width='2.2'/><circle "
     "cx='12' cy='17.5' r='1.3' fill='" PAPER "' stroke='none'/>"},
    {"help-about",
     "<circle cx='12' cy='12' r='9.5' fill='" BLUE "' stroke='none'/><path d='M12 11v6.5' "
     "stroke='" PAPER "' stroke-width='2.4'/><circle cx='12' cy='7.5' r='1.4' fill='" PAPER
     "' stroke='none'/>"},
    {"folder-download",
     FOLDER "<path d='M12 10v7M9 14l3 3 3-3' stroke='" BLUE "' stroke-width='2'/>"},
    {"system-software-update",
     "<path d='M20 12a8 8 0 0 1-14 5.3M4 12a8 8 0 0 1 14-5.3' stroke='" GREEN
     "' stroke-width='2.2'/><path d='M18 3v4h-4M6 21v-4h4' stroke='" GREEN
     "' stroke-width='2.2'/>"},
    {"preferences-desktop-locale",
     "<circle cx='12' cy='12' r='9' fill='#cfe3f7'/><ellipse cx='12' cy='12' rx='4' ry='9'/>"
     "<path d='M3 12h18M5 7h14M5 17h14'/>"},
    {"view-more",
     "<circle cx='5' cy='12' r='2' fill='" INK "'/><circle cx='12' cy='12' r='2' fill='" INK
     "'/><circle cx='19' cy='12' r='2' fill='" INK "'/>"},
    {"fotelle-layers",
     "<path d='M3 15l9 5 9-5' stroke='" BLUE "'/><path d='M12 4l9 5-9 5-9-5z' fill='#cfe3f7'/>"},
};

QString svgOf(const char* body) {
  return QString(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" "
             "viewBox=\"0 0 24 24\"><g fill=\"none\" stroke=\"%1\" stroke-width=\"1.6\" "
             "stroke-linecap=\"round\" stroke-linejoin=\"round\">%2</g></svg>\n")
      .arg(QStringLiteral(INK), QString::fromLatin1(body).replace('\'', '"'));
}

}  // namespace

// Writes one file per table entry, for example "edit-undo" to icons/actions/edit-undo.svg under
// `dir`. Existing files of the same name are replaced, but files whose entry has left the table
// are not removed.
void makeActionIcons(const QString& dir) {
  const QString folder = dir + "/icons/actions";
  // QFile does not create missing folders, so this has to come before the loop. A folder that
  // cannot be made shows up as the first failed open, which throws.
  QDir().mkpath(folder);
  for (const auto& [name, body] : kIcons) {
    QFile file(QString("%1/%2.svg").arg(folder, name));
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write an action icon");
    file.write(svgOf(body).toUtf8());
  }
}

}  // namespace assetgen

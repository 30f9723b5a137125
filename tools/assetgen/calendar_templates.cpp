// The calendar: a portrait page per month with room for photos, the month's
// name and a grid of its days. Every text is written in every language from
// the locale's own names of months and weekdays, and the grid starts the week
// on the day each language's calendars start it (Sunday in American English
// and Brazilian Portuguese, Monday elsewhere), so a page opened in another
// language is that language's calendar, not a translated caption.

#include "template_design.h"
#include "translations.h"

#include <QDate>
#include <QLocale>

namespace assetgen {

namespace {

constexpr int kWidth = 2400, kHeight = 3000;  // a portrait page
constexpr int kRows = 6;                      // weeks a month can touch

// The locales a calendar text is written in: English, then the languages.
QStringList calendarLocales() {
  QStringList locales{"en"};
  for (const Language& language : languages()) locales << QString::fromUtf8(language.locale);
  return locales;
}

QLocale localeOf(const QString& name) {
  return name == "en" ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(name);
}

QString capitalized(QString text) {
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

// A weekday's short name as calendars head their columns: "Mon", "Mo",
// "Lun", without the abbreviation's full stop.
QString weekdayName(const QLocale& locale, int weekday) {
  QString name = locale.standaloneDayName(weekday, QLocale::ShortFormat);
  name.remove('.');
  return capitalized(name);
}

// Column `column` of the month's grid as the locale starts its week: the
// weekday it heads and its day numbers, one line per week, blank where the
// week lies in the month before or after. Always kRows lines, so the columns
// of every language have the same height.
struct Column {
  int weekday;
  QString days;
};
Column gridColumn(const QLocale& locale, int year, int month, int column) {
  const int first = int(locale.firstDayOfWeek());  // 1 Monday .. 7 Sunday
  const QDate start(year, month, 1);
  const int weekday = (first - 1 + column) % 7 + 1;
  // How many cells of the first row lie before the 1st.
  const int lead = (start.dayOfWeek() - first + 7) % 7;
  QStringList lines;
  for (int row = 0; row < kRows; ++row) {
    const int day = row * 7 + column - lead + 1;
    lines << (day >= 1 && day <= start.daysInMonth() ? QString::number(day) : QString());
  }
  return {weekday, lines.join("\r\n")};
}

// A title with the given text in each language.
Title localized(const QMap<QString, QString>& texts, int size, int32_t colour, QPointF centre,
                const QString& family, uint8_t style = 0) {
  Title t = title(texts.value("en"), size, colour, 0, 0, family, false, 0, style);
  t.texts = texts;
  t.centre = centre;
  t.hAlign = t.vAlign = 3;  // placed by hand, kept where it is in every language
  t.shadow = false;
  return t;
}

struct MonthLook {
  QString background;  // file in background/, empty for the colour
  int32_t colour;      // page colour, 0x00BBGGRR
  int32_t ink;         // the title's colour
  QString clip;        // clip art on the photo's corner
};

}  // namespace

QString monthCaption(int month, const QString& locale) {
  return QStringLiteral("%1 %2")
      .arg(month, 2, 10, QLatin1Char('0'))
      .arg(capitalized(localeOf(locale).standaloneMonthName(month)));
}

void addCalendarDesigns(std::vector<Design>& designs, int year) {
  const QString folder = "Calendar/" + QString::number(year);
  const MonthLook looks[12] = {
      {"", 0x00F8F0E8, 0x00804020, "Holidays\\snowflake.png"},
      {"5.jpg", 0, 0x00603090, "Love\\red heart.png"},
      {"", 0x00E8F4EC, 0x00407030, "Nature\\tulip.png"},
      {"6.jpg", 0, 0x00705020, "Nature\\butterfly.png"},
      {"", 0x00EEF6FB, 0x004060A0, "Nature\\daisy.png"},
      {"1.jpg", 0, 0x00805010, "Nature\\sun.png"},
      {"12.jpg", 0, 0x00406020, "Nature\\rainbow.png"},
      {"", 0x00DDF2FF, 0x002060B0, "Nature\\sun.png"},
      {"3.jpg", 0, 0x00204080, "School\\apple.png"},
      {"8.jpg", 0, 0x00103060, "Holidays\\pumpkin.png"},
      {"4.jpg", 0, 0x00204060, "Nature\\autumn leaf.png"},
      {"", 0x00403018, 0x0060D0F0, "Holidays\\christmas tree.png"},
  };
  const QStringList locales = calendarLocales();
  for (int month = 1; month <= 12; ++month) {
    const MonthLook& look = looks[month - 1];
    Design d =
        design(folder, monthCaption(month, "en").toLower(), true, look.background, look.colour);
    // Three arrangements in turn: one photo, two side by side, one large
    // and two small.
    switch (month % 3) {
      case 1:
        d.places = {place(box(120, 120, 2160, 1440), 0, QString(), QString(), true)};
        break;
      case 2:
        d.places = {place(box(120, 120, 1050, 1440), 0, QString(), QString(), true),
                    place(box(1230, 120, 1050, 1440), 0, QString(), QString(), true)};
        break;
      default:
        d.places = {place(box(120, 120, 1420, 1440), 0, QString(), QString(), true),
                    place(box(1600, 120, 680, 690), 0, QString(), QString(), true),
                    place(box(1600, 870, 680, 690), 0, QString(), QString(), true)};
        break;
    }
    d.clips = {{look.clip, box(2010, 30, 360, 360), 12}};
    const bool dark = look.colour == 0x00403018;
    const int32_t grey = dark ? 0x00E0E0E0 : 0x00505050;
    QMap<QString, QString> name;
    for (const QString& locale : locales)
      name.insert(locale, capitalized(localeOf(locale).standaloneMonthName(month)) + " " +
                              QString::number(year));
    d.titles.push_back(localized(name, 170, look.ink, {kWidth / 2.0, 1720}, "DejaVu Serif"));
    // The grid: seven columns across the page less its margins.
    const double left = 150, step = (kWidth - 2 * left) / 7;
    for (int column = 0; column < 7; ++column) {
      QMap<QString, QString> head, days;
      for (const QString& locale : locales) {
        const QLocale l = localeOf(locale);
        const Column c = gridColumn(l, year, month, column);
        head.insert(locale, weekdayName(l, c.weekday));
        days.insert(locale, c.days);
      }
      const double x = left + step * (column + 0.5);
      d.titles.push_back(localized(head, 72, grey, {x, 1915}, "DejaVu Sans", 1));
      d.titles.push_back(
          localized(days, 100, dark ? 0x00FFFFFF : 0x00303030, {x, 2355}, "DejaVu Sans"));
    }
    designs.push_back(d);
  }
}

}  // namespace assetgen

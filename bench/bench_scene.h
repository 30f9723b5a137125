#pragma once

// What the benchmarks of the reference scene share: its rows from scene.tsv,
// timing and peak memory.

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The middle of the timings (the upper one of an even count).
inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

inline long peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

// One photo of the scene: its file, centre, angle, opacity and whether it is
// masked.
struct SceneRow {
  QString photo;
  float cx, cy, angle, opacity;
  bool masked;
};

inline std::vector<SceneRow> readScene(const QString& path) {
  std::vector<SceneRow> rows;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return rows;
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QStringList c = line.split(' ', Qt::SkipEmptyParts);
    if (c.size() < 6) continue;
    rows.push_back(
        {c[0], c[1].toFloat(), c[2].toFloat(), c[3].toFloat(), c[4].toFloat(), c[5] == "1"});
  }
  return rows;
}

}  // namespace bench

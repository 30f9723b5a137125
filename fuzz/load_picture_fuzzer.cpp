// Feeds arbitrary bytes to the picture loader as a file of one format. Built
// twice: with libFuzzer (FOTELLE_FUZZ) to search for crashes, and as a plain
// program that replays the seed corpus in every normal test run.

#include "fuzz_target.h"

#include "imaging/bitmap32.h"
#include "imaging/parallel.h"
#include "imaging/picture_error.h"
#include "imaging/picture_file.h"
#include "imaging/prompter.h"
#include "imaging/stderr_prompter.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <unistd.h>

#include <cstddef>
#include <cstdint>

#ifndef FUZZ_EXTENSION
#error "FUZZ_EXTENSION names the file extension under test"
#endif

namespace {

QString scratchPath() {
  // Memory-backed when /dev/shm exists: the loader reads a real file each time.
  const QString dir = QFile::exists("/dev/shm") ? QString("/dev/shm") : QString("/tmp");
  return QString("%1/fotelle-fuzz-%2%3").arg(dir).arg(getpid()).arg(FUZZ_EXTENSION);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Big enough for every real seed, small enough that a hostile header cannot
  // make one run take gigabytes.
  // One thread: the coverage counters that every instrumented thread writes
  // would make the colour conversion's worker bands many times slower than one
  // thread alone, and runs stay reproducible.
  static const bool limited =
      (fotelle::setPicturePixelBudget(16 << 20), fotelle::SetWorkerCount(1), true);
  (void)limited;
  static const QString path = scratchPath();
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  fotelle::SilentPrompter prompter;
  fotelle::Bitmap32 target(3, 2, 0);
  try {
    if (fotelle::LoadPictureFile(path, target, prompter)) {
      // Touch every pixel so a short buffer shows up under the sanitizers.
      uint32_t sum = 0;
      const uint32_t* p = target.constBits();
      for (int64_t i = 0; i < target.pixelCount(); ++i) sum += p[i];
      volatile uint32_t sink = sum;
      (void)sink;
    }
  } catch (const fotelle::PictureError&) {
    // A clear refusal is a correct outcome.
  }
  return 0;
}

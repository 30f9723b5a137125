// Feeds arbitrary bytes to the information-file reader: it must either read a
// stream or refuse it with ProjectFileError, never crash or over-read. A
// stream it reads must write back to the same bytes.

#include "fuzz_target.h"

#include "persistence/info_file.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  try {
    const fotelle::InfoFile info = fotelle::readInfoFile(bytes);
    // Widened bytes and the placeholder's name are normalised on reading, so
    // compare a second round instead of the input.
    const QByteArray once = fotelle::writeInfoFile(info);
    if (fotelle::writeInfoFile(fotelle::readInfoFile(once)) != once) std::abort();
  } catch (const fotelle::ProjectFileError&) {
  }
  return 0;
}

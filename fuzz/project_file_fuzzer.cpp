// Feeds arbitrary bytes to the project-file (XML) reader: it must name a folder
// beside the file or refuse the file with ProjectFileError, never crash, hang
// or expand entities.

#include "fuzz_target.h"

#include "persistence/info_file.h"
#include "persistence/project_xml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QString path = QString("%1/fotelle-fuzz-%2.fcg")
                                  .arg(QFile::exists("/dev/shm") ? "/dev/shm" : "/tmp")
                                  .arg(getpid());
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  try {
    const QString folder = fotelle::ReadProjectFolder(path);
    // Whatever it names stays beside the project file.
    if (QFileInfo(folder).dir().absolutePath() != QFileInfo(path).dir().absolutePath()) {
      std::abort();
    }
  } catch (const fotelle::ProjectFileError&) {
  }
  return 0;
}

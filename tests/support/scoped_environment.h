#pragma once

// An environment variable set for one test and put back when it ends, also
// when a failed assertion ends it early (so later tests of the program see
// the value they started with).

#include <QByteArray>
#include <QtGlobal>

namespace fotelle::test {

class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {
    qputenv(name, value);
  }
  ~ScopedEnvironment() {
    if (had_) {
      qputenv(name_, previous_);
    } else {
      qunsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  bool had_;
  QByteArray previous_;
};

}  // namespace fotelle::test

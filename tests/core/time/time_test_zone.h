// Sets TZ for one test and puts the old value back after it.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/time/time_zone.h"

namespace curvella::test {

class TZoneScope {
public:
  explicit TZoneScope(const char* zone, bool utc = false) {
    if (const char* old = std::getenv("TZ")) m_old = old;
    setenv("TZ", zone, 1);
    tzset();
    m_utc = TimeInUtc();
    SetTimeInUtc(utc);
    TimeZoneChanged();
  }
  ~TZoneScope() {
    if (m_old) setenv("TZ", m_old->c_str(), 1);
    else unsetenv("TZ");
    tzset();
    SetTimeInUtc(m_utc);
    TimeZoneChanged();
  }
  TZoneScope(const TZoneScope&) = delete;
  TZoneScope& operator=(const TZoneScope&) = delete;

private:
  std::optional<std::string> m_old;
  bool m_utc = false;
};

}  // namespace curvella::test

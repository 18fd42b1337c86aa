// Time values as text, in the shown zone (time_zone.h).
#pragma once

#include <string>
#include <string_view>

namespace curvella {

// A pattern of yyyy, yy, MMMM, MMM, MM, M, dd, d, ddd (weekday), HH, H, hh, h
// (12-hour), mm, ss, zzz (milliseconds), AP/ap, and 'quoted' text; other
// characters stand for themselves.
std::string FormatTime(double seconds, std::string_view pattern);
// ISO 8601 with the zone's offset ("2024-03-01T12:00:00.125+01:00", "Z" in
// UTC); the fraction only where there is one, in groups of three digits.
std::string IsoTime(double seconds);
// For tables: "2024-03-01 12:00:00.125", the fraction as in IsoTime.
std::string TableTime(double seconds);

}  // namespace curvella

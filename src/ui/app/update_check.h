// "Check for Updates": one HTTPS request for the published version text, made
// while the caller waits (a local event loop, 10 s at most, nothing cached),
// and its verdict against the running program's numbers.
#pragma once

#include <QUrl>

#include <optional>
#include <string>

#include "core/settings/version_info.h"

namespace curvella::ui {

struct TUpdateCheckOptions {
  int TimeoutMs = 10000;
  // Plain HTTP to 127.0.0.1 / ::1 / localhost; only tests switch it on.
  bool AllowLoopbackHttp = false;
};

struct TUpdateCheckResult {
  TUpdateOutcome Outcome = TUpdateOutcome::NoInfo;
  std::optional<TVersionNumbers> Published;
};

// The body of a 200 answer of at most 1 KiB; nullopt for anything else
// (an address that is not HTTPS, a network error, a timeout, a redirect to
// plain HTTP, another status, a longer body).
std::optional<std::string> FetchPublishedText(const QUrl& url, const TUpdateCheckOptions& options = {});

TUpdateCheckResult CheckForUpdates(const QUrl& url, const std::optional<TVersionNumbers>& own,
                                   const TUpdateCheckOptions& options = {});

}  // namespace curvella::ui

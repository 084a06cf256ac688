#pragma once
#include <QtGlobal>

// Every web request is bounded in time and size, so that a stalled or hostile server can
// neither freeze the window nor fill the memory or the disk.
namespace WebLimits {
// No bytes at all for this long (connecting included) ends the request.
inline constexpr int IdleTimeoutMs = 10000;
// The whole request, redirects and body included, ends after this long.
inline constexpr int TotalTimeoutMs = 20000;
// Pictures and other files.
inline constexpr qint64 FileBodyBytes = 64ll * 1024 * 1024;
// Service answers, version files and feeds (a full content list fits well within this).
inline constexpr qint64 TextBodyBytes = 8ll * 1024 * 1024;
inline constexpr int MaxRedirects = 5;
// Environment variable that shortens both time-outs, for tests: milliseconds.
inline constexpr char TimeoutEnv[] = "KORVA_WEB_TIMEOUT_MS";
} // namespace WebLimits

// The bounds one request runs under.
struct WebOptions {
    int idleTimeoutMs = WebLimits::IdleTimeoutMs;
    int totalTimeoutMs = WebLimits::TotalTimeoutMs;
    qint64 maxBytes = WebLimits::FileBodyBytes;

    // The defaults, with both time-outs capped by KORVA_WEB_TIMEOUT_MS when it is set.
    static WebOptions forFiles();
    static WebOptions forTexts();
    WebOptions withTimeouts(int idleMs, int totalMs) const;
};

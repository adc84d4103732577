#pragma once
// Links the game hands to the desktop (the promo page's entries, the main
// menu's web page). A link comes from data files anyone can edit, so it is
// checked before anything starts: only web and mail links of plain
// printable ASCII, no longer than kMaxLinkLength, a web link with a host.
// The desktop's opener is started with the link as its one argument, never
// through a shell.
#include <cstddef>
#include <string>

namespace platform {

inline constexpr size_t kMaxLinkLength = 2048;

// Whether OpenUrl takes the link: "http://" or "https://" with a host, or
// "mailto:" with an address; no control characters, blanks, quotes,
// backslashes or bytes beyond ASCII; at most kMaxLinkLength bytes.
bool IsOpenableUrl(const std::string& url);
// Opens a link with the desktop's opener; false for a link IsOpenableUrl
// refuses (the opener is not called) and when the opener fails.
bool OpenUrl(const std::string& url);
// What OpenUrl hands an accepted link to (tests put their own in, so that no
// browser starts). Null restores the desktop's opener; the old one is
// returned.
using UrlOpener = bool (*)(const std::string& url);
UrlOpener SetUrlOpener(UrlOpener opener);

// Starts `program` (looked up on PATH) with `argument` as its one argument,
// without a shell, and does not wait for it; the child is reaped when it
// ends. False when it could not be started.
bool StartProgramWithArgument(const char* program, const std::string& argument);

}  // namespace platform

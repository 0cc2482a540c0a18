#pragma once
// Opening a link outside the game (the store page). The platform decides how; on
// a desktop the system's opener gets the URL as its one argument, never through
// a shell. Tests and other platforms install their own opener.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

using LinkOpener = std::function<bool(const std::string& url)>;

// Replaces the opener (null: back to the desktop one); returns the previous one.
LinkOpener setLinkOpener(LinkOpener opener);

// False (and logged) for a URL that is not a plain scheme:rest of printable ASCII
// without spaces, or when the opener fails.
bool openExternalLink(std::string_view url);

// The desktop opener: runs "xdg-open URL" detached, without a shell.
bool openWithSystemOpener(const std::string& url);

}  // namespace eng

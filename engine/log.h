#pragma once
// The engine log. Lines are for developers (the game's own Korean lines go
// here too); nothing logged is ever shown to the player.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

void log(LogLevel level, std::string_view message);
inline void logDebug(std::string_view m) { log(LogLevel::Debug, m); }
inline void logInfo(std::string_view m) { log(LogLevel::Info, m); }
inline void logWarning(std::string_view m) { log(LogLevel::Warning, m); }
inline void logError(std::string_view m) { log(LogLevel::Error, m); }

// Lines below this level are dropped (default Info).
void setLogLevel(LogLevel minimum);

// Replaces where lines go (default: stderr); returns the previous sink.
using LogSink = std::function<void(LogLevel, std::string_view)>;
LogSink setLogSink(LogSink sink);

// Collects lines for a test while it lives, then restores the previous sink.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::string& text() const { return text_; }
    bool contains(std::string_view s) const { return text_.find(s) != std::string::npos; }

private:
    std::string text_;
    LogSink previous_;
};

}  // namespace eng

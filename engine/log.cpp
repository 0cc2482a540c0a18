/*
 * Filters lines by level and passes the rest to one replaceable function, at first toStderr. The
 * level and the function are plain globals without a lock.
 */
#include "engine/log.h"

#include <cstdio>

namespace eng {
namespace {
LogLevel gMinimum = LogLevel::Info;
const char* label(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
void toStderr(LogLevel level, std::string_view m) {
    // The precision bounds the read, because a string_view need not end in a null.
    std::fprintf(stderr, "[%s] %.*s\n", label(level), static_cast<int>(m.size()), m.data());
}
LogSink& sink() {
    static LogSink s = toStderr;
    return s;
}
}  // namespace

void log(LogLevel level, std::string_view message) {
    if (level < gMinimum) return;
    // An empty sink drops the line.
    if (auto& s = sink()) s(level, message);
}

void setLogLevel(LogLevel minimum) { gMinimum = minimum; }

LogSink setLogSink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so nested captures must end in reverse order.
    previous_ = setLogSink([this](LogLevel l, std::string_view m) {
        text_ += label(l);
        text_ += ": ";
        text_.append(m);
        text_ += '\n';
    });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

}  // namespace eng

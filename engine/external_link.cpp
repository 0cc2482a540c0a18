/*
 * Text passes a gate and then a replaceable opener: openExternalLink refuses what plainUrl
 * rejects, hands the rest to the function held by opener(), and logs either failure. The holder
 * starts with openWithSystemOpener, and setLinkOpener swaps it without locking.
 */
#include "engine/external_link.h"

#include <cctype>
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/log.h"

namespace eng {

namespace {
LinkOpener& opener() {
    static LinkOpener current = openWithSystemOpener;
    return current;
}

bool plainUrl(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == 0 || colon == std::string_view::npos || url.size() > 2048) return false;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (char ch : url) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    return true;
}
}  // namespace

LinkOpener setLinkOpener(LinkOpener next) {
    LinkOpener previous = std::move(opener());
    opener() = next ? std::move(next) : LinkOpener(openWithSystemOpener);
    return previous;
}

bool openExternalLink(std::string_view url) {
    if (!plainUrl(url)) {
        logWarning("external link refused: not a plain URL");
        return false;
    }
    if (!opener()(std::string(url))) {
        logWarning("external link could not be opened: " + std::string(url));
        return false;
    }
    return true;
}

bool openWithSystemOpener(const std::string& url) {
    // Everything the child needs is built before the fork: after it only exec and _exit run.
    std::string program = "xdg-open", argument = url;
    char* const argv[] = {program.data(), argument.data(), nullptr};
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // The grandchild runs the opener; the child exits at once so nobody waits on the opener.
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], argv);
            // Reached only when execvp fails; _exit skips the exit handlers and stdio buffers
            // inherited from the parent.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    // Success means the grandchild was forked. Its own exit code, 127 included, is not seen here.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace eng

/*
 * Loads and saves the key map as JSON text in the preferences. Reading takes two passes: the
 * actions the text names claim their keys first, then the others fill up from the defaults with
 * what is still free. Bad entries are logged and skipped one by one, while text that is not an
 * object yields the defaults.
 */
#include "engine/controls.h"

#include "engine/json_io.h"
#include "engine/log.h"

namespace eng {

namespace {
void said(const std::string& what) {
    std::string line = "preferences: \"";
    line += kControlsKey;
    line += "\": ";
    line += what;
    logError(line);
}
}  // namespace

Controls readControls(const Preferences& prefs) {
    Controls c = Controls::defaults();
    const std::optional<std::string> text = prefs.jsonValue(kControlsKey);
    if (!text) return c;
    auto j = parseJsonBounded(*text, nullptr);
    if (!j || !j->is_object()) {
        said("not an object; the default keys stand");
        return c;
    }
    // Actions the file names are read first, with empty slots, so a key it moved is not kept twice.
    Controls read;
    std::array<bool, kActionCount> given{};
    for (auto& [name, list] : j->items()) {
        int a = 0;
        while (a < kActionCount && name != actionName(static_cast<Action>(a))) ++a;
        if (a == kActionCount) {
            said("no action '" + name + "'; dropped");
            continue;
        }
        if (!list.is_array()) {
            said("'" + name + "' is not a list of keys; its default keys stand");
            continue;
        }
        // Set before the keys are read, so an empty list, or one whose keys are all dropped,
        // leaves the action without keys instead of restoring its defaults.
        given[static_cast<size_t>(a)] = true;
        int slot = 0;
        for (const Json& k : list) {
            const std::optional<Key> key = k.is_string() ? keyFromName(k.get<std::string>()) : std::nullopt;
            if (!key || isPadKey(*key)) {
                said("'" + name + "': " + k.dump() + " is not a key; dropped");
                continue;
            }
            // slot moves only when a key is accepted, so dropped names use up no room, and this
            // test keeps the write below inside the array.
            if (slot == Controls::kSlots) {
                said("'" + name + "' lists more than " + std::to_string(Controls::kSlots) + " keys; the rest dropped");
                break;
            }
            // The search includes the action being read, so a key repeated within one list is
            // dropped too.
            bool taken = false;
            for (int b = 0; b < kActionCount; ++b) taken = taken || read.bound(static_cast<Action>(b), *key);
            if (taken) {
                said("'" + name + "': " + keyName(*key) + " already serves another action; dropped");
                continue;
            }
            read.keys[static_cast<size_t>(a)][static_cast<size_t>(slot++)] = *key;
        }
    }
    // An action the file leaves out keeps the default keys no named action took.
    for (int a = 0; a < kActionCount; ++a) {
        if (given[static_cast<size_t>(a)]) continue;
        int slot = 0;
        for (const std::optional<Key>& k : c.keys[static_cast<size_t>(a)]) {
            bool taken = false;
            for (int b = 0; b < kActionCount; ++b) taken = taken || (k && read.bound(static_cast<Action>(b), *k));
            // Kept defaults close up: if the first was claimed elsewhere, the second moves into
            // slot 0.
            if (k && !taken) read.keys[static_cast<size_t>(a)][static_cast<size_t>(slot++)] = k;
        }
    }
    return read;
}

// An action with no keys is written as an empty list, which readControls keeps as unbound; leaving
// it out would bring its defaults back.
std::string controlsJson(const Controls& controls) {
    Json j = Json::object();
    for (int a = 0; a < kActionCount; ++a) {
        Json list = Json::array();
        for (const std::optional<Key>& k : controls.keys[static_cast<size_t>(a)])
            if (k) list.push_back(keyName(*k));
        j[actionName(static_cast<Action>(a))] = std::move(list);
    }
    return j.dump();
}

void writeControls(Preferences& prefs, const Controls& controls) { prefs.setJsonValue(kControlsKey, controlsJson(controls)); }

}  // namespace eng

/*
 * Turns pointer, key and gamepad events into the state that components query during a frame, and
 * holds the key names and the player's key map. A script enters through fromJson, which refuses
 * the whole text at the first bad event and otherwise builds a timeline; poll then hands out what
 * is due by a given frame. beginFrame folds a list of events into pressed, released and held
 * state. It resets the one-frame flags and lets held state carry over, so it has to run once per
 * frame, before the queries.
 */
#include "engine/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/json_io.h"

namespace eng {

namespace {
constexpr double kMaxPixel = 1e6;  // far off any screen, still an ordinary float

// Indexed by the value of Key, so the order must follow the enum exactly. A swapped pair still
// compiles and would misname both keys in scripts.
constexpr std::array<const char*, kKeyCount> kKeyNames = {
    "Space", "Escape", "F3",
    "Left", "Right", "Up", "Down", "Enter", "Tab", "Backspace", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl",
    "LeftAlt", "RightAlt",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadEnter",
    "PadA", "PadB", "PadX", "PadY", "PadBack", "PadStart", "PadLeftShoulder", "PadRightShoulder", "PadLeftStick",
    "PadRightStick", "PadUp", "PadDown", "PadLeft", "PadRight",
};
// Entries left out of the initializer are null, so a key added to the enum without a name here
// leaves the last element null and stops the build.
static_assert(kKeyNames.back() != nullptr, "a name for every key");

// Indexed by the value of Action, in the enum's order.
constexpr std::array<const char*, kActionCount> kActionNames = {"left", "right", "up", "down", "confirm"};
}  // namespace

// A value outside the enum gives "?", which keyFromName does not accept as a key.
const char* keyName(Key k) {
    const int i = static_cast<int>(k);
    return i >= 0 && i < kKeyCount ? kKeyNames[static_cast<size_t>(i)] : "?";
}

// The match is exact, case included: "left" finds nothing, "Left" finds Key::Left.
std::optional<Key> keyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i)
        if (name == kKeyNames[static_cast<size_t>(i)]) return static_cast<Key>(i);
    return std::nullopt;
}

// Unlike keyName there is no range check: the caller must pass one of the enum's actions.
const char* actionName(Action a) { return kActionNames[static_cast<size_t>(a)]; }

// Writes the slots directly instead of through assign, so the table itself must not name a key
// twice.
Controls Controls::defaults() {
    Controls c;
    c.keys[static_cast<int>(Action::Left)] = {Key::Left, Key::A};
    c.keys[static_cast<int>(Action::Right)] = {Key::Right, Key::D};
    c.keys[static_cast<int>(Action::Up)] = {Key::Up, Key::W};
    c.keys[static_cast<int>(Action::Down)] = {Key::Down, Key::S};
    // Not Space: in a stage it is the spawner's diagnostic nine-times speed.
    c.keys[static_cast<int>(Action::Confirm)] = {Key::Enter, Key::KeypadEnter};
    return c;
}

// An empty slot compares unequal to every key, so it needs no test of its own.
bool Controls::bound(Action a, Key k) const {
    for (const std::optional<Key>& slot : keys[static_cast<int>(a)])
        if (slot == k) return true;
    return false;
}

void Controls::assign(Action a, int slot, Key k) {
    // Checked before anything is cleared, so a bad slot number leaves the map as it was.
    if (slot < 0 || slot >= kSlots) return;
    // The key leaves its old slot first, which keeps it in one slot at most. With the defaults,
    // assigning A to slot 0 of Right empties slot 1 of Left and replaces the right arrow; D stays
    // in slot 1.
    for (auto& action : keys)
        for (std::optional<Key>& s : action)
            if (s == k) s.reset();
    keys[static_cast<int>(a)][static_cast<size_t>(slot)] = k;
}

ScriptedInput::ScriptedInput(std::vector<Entry> entries) : entries_(std::move(entries)) {
    // Stable, because events of one frame must keep their given order: a down and an up in the
    // same frame would mean something else reversed.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
}

void ScriptedInput::add(std::uint64_t frame, InputEvent e) {
    // Searches only the entries not yet handed out, and lands after those of the same frame. An
    // event for a frame already played goes in at next_, so the next poll delivers it instead of
    // it being lost behind the cursor.
    auto at = std::upper_bound(entries_.begin() + static_cast<long>(next_), entries_.end(), frame,
                               [](std::uint64_t f, const Entry& x) { return f < x.frame; });
    entries_.insert(at, Entry{frame, e});
}

// Takes everything due up to this frame, so events of skipped frames arrive late rather than
// never. next_ only moves forward, so each entry is delivered once.
void ScriptedInput::poll(std::uint64_t frame, std::vector<InputEvent>& out) {
    while (next_ < entries_.size() && entries_[next_].frame <= frame) out.push_back(entries_[next_++].event);
}

std::unique_ptr<ScriptedInput> ScriptedInput::fromJson(std::string_view text, std::string* error) {
    // Stores the reason if the caller wants one and yields the null result, so callers never get a
    // partial timeline.
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    std::string err;
    auto j = parseJsonBounded(text, &err);
    if (!j) return fail(err);
    if (!j->is_array()) return fail("the input file must hold a JSON array of events");
    std::vector<Entry> entries;
    for (size_t i = 0; i < j->size(); ++i) {
        const Json& e = (*j)[i];
        const std::string at = "event " + std::to_string(i) + ": ";
        // The parser marks an integer as unsigned only when it has no minus sign or fraction, so
        // -1 and 2.0 are both refused.
        if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_unsigned())
            return fail(at + "needs a non-negative integer \"frame\"");
        Entry entry{e["frame"].get<std::uint64_t>(), {}};
        if (e.contains("pointer")) {
            const Json& p = e["pointer"];
            // A value that is not a string ends in the same error as an unknown word, since
            // get<std::string> would throw on it.
            std::string kind = p.is_string() ? p.get<std::string>() : "";
            if (kind == "down") entry.event.kind = InputEvent::Kind::PointerDown;
            else if (kind == "move") entry.event.kind = InputEvent::Kind::PointerMove;
            else if (kind == "up") entry.event.kind = InputEvent::Kind::PointerUp;
            else return fail(at + "\"pointer\" must be \"down\", \"move\" or \"up\"");
            if (!e.contains("x") || !e.contains("y") || !e["x"].is_number() || !e["y"].is_number())
                return fail(at + "pointer events need numeric \"x\" and \"y\"");
            // A pixel beyond any float would reach the steering as infinity.
            const double x = e["x"].get<double>(), y = e["y"].get<double>();
            // Written as a negated <= so that a NaN, which fails every comparison, is refused too.
            if (!(std::abs(x) <= kMaxPixel && std::abs(y) <= kMaxPixel))
                return fail(at + "\"x\" and \"y\" must be pixels within +-" + std::to_string(static_cast<int>(kMaxPixel)));
            entry.event.position = {static_cast<float>(x), static_cast<float>(y)};
        } else if (e.contains("key")) {
            std::string k = e["key"].is_string() ? e["key"].get<std::string>() : "";
            const std::optional<Key> key = keyFromName(k);
            if (!key) return fail(at + "unknown key '" + k + "'");
            entry.event.key = *key;
            // A missing state means a tap, while one that is present but not a string becomes "?"
            // and is refused below.
            const std::string state = e.contains("state") && e["state"].is_string() ? e["state"].get<std::string>()
                                      : e.contains("state")                         ? "?"
                                                                                    : "tap";
            if (state == "down" || state == "up") {
                entry.event.kind = state == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            } else if (state == "tap") {
                entry.event.kind = InputEvent::Kind::KeyDown;
                // The down half is stored here and the up half by the shared push at the end of
                // the loop. A tap at frame 10 becomes KeyDown at 10 and KeyUp at 11.
                entries.push_back(entry);
                entry.frame += 1;  // a tap: down this frame, up the next
                entry.event.kind = InputEvent::Kind::KeyUp;
            } else {
                return fail(at + "\"state\" must be \"down\", \"up\" or \"tap\"");
            }
        } else if (e.contains("stick")) {
            const Json& v = e["stick"];
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                return fail(at + "\"stick\" must be [x, y]");
            const double x = v[0].get<double>(), y = v[1].get<double>();
            // Checked as doubles before narrowing, which keeps the [-1, 1] range that InputEvent
            // promises for a stick.
            if (!(std::abs(x) <= 1 && std::abs(y) <= 1)) return fail(at + "\"stick\" axes must be within -1 .. 1");
            entry.event.kind = InputEvent::Kind::StickMove;
            entry.event.position = {static_cast<float>(x), static_cast<float>(y)};
        } else if (e.contains("pad")) {
            std::string what = e["pad"].is_string() ? e["pad"].get<std::string>() : "";
            if (what == "connect") entry.event.kind = InputEvent::Kind::PadConnected;
            else if (what == "disconnect") entry.event.kind = InputEvent::Kind::PadDisconnected;
            else return fail(at + "\"pad\" must be \"connect\" or \"disconnect\"");
        } else {
            return fail(at + "needs \"pointer\", \"key\", \"stick\" or \"pad\"");
        }
        entries.push_back(entry);
    }
    // The constructor sorts, so events may stand in any order in the file, and the up half of a
    // tap may precede later events of its first frame.
    return std::make_unique<ScriptedInput>(std::move(entries));
}

bool Input::keyPressed(Key k) const { return std::find(keysPressed_.begin(), keysPressed_.end(), k) != keysPressed_.end(); }
bool Input::keyHeld(Key k) const { return std::find(keysDown_.begin(), keysDown_.end(), k) != keysDown_.end(); }

bool Input::button(std::string_view name) const {
    if (name == "Fire1") return pointerHeld() || keyHeld(Key::Space);
    return false;
}

bool Input::buttonPressed(std::string_view name) const {
    if (name == "Fire1") return pressed_ || keyPressed(Key::Space);
    return false;
}

bool Input::claimBack() {
    // A call in a frame without a back press claims nothing, so it cannot use up a later press.
    // beginFrame clears the claim.
    if (!backPressed() || backClaimed_) return false;
    backClaimed_ = true;
    return true;
}

void Input::beginFrame(const std::vector<InputEvent>& events) {
    // A press and a release within one frame still count as a press, one held
    // frame and a release, so quick taps are never lost.
    pressed_ = released_ = false;
    // Only the presses are cleared; keysDown_ stays, as a held key sends no further event until it
    // goes up.
    keysPressed_.clear();
    backClaimed_ = false;
    for (const InputEvent& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                position_ = e.position;
                // A second down while the pointer is already down moves the position but is no new
                // press. Down, up, down within one frame leaves pressed, released and held all
                // true.
                if (!down_) pressed_ = true;
                down_ = true;
                break;
            case InputEvent::Kind::PointerMove: position_ = e.position; break;
            case InputEvent::Kind::PointerUp:
                position_ = e.position;
                if (down_) released_ = true;
                down_ = false;
                break;
            case InputEvent::Kind::KeyDown:
                // Repeated KeyDown events for a held key are ignored, so it is not pressed anew
                // and stands in keysDown_ only once.
                if (!keyHeld(e.key)) {
                    keysDown_.push_back(e.key);
                    keysPressed_.push_back(e.key);
                }
                break;
            case InputEvent::Kind::KeyUp: std::erase(keysDown_, e.key); break;
            case InputEvent::Kind::StickMove: stick_ = e.position; break;
            case InputEvent::Kind::PadConnected: break;
            case InputEvent::Kind::PadDisconnected:
                // A pad that is gone sends no KeyUp, so its buttons would stay held. isPadKey
                // relies on the pad keys being last in the enum. Presses already noted this frame
                // remain in keysPressed_.
                std::erase_if(keysDown_, isPadKey);
                stick_ = {0, 0};
                break;
        }
    }
}

}  // namespace eng

/*
 * Keeps the rig under "PLAYER_PLANE" supplied with a main and a wing plane copy. The stage start,
 * the two raised flags and button taps all end the same way: a sequence is started by a name built
 * from a prefix and a plane number, and it runs swapMain or swapWing. Both stop rival swaps, and
 * for an ordinary plane they record the choice, take out the old copies, wait and spawn the new
 * one. Copies are recognised only by object name, so the names in hangar:: and those of the
 * scene's templates have to agree.
 */
#include "hangar/pp_select_mg.h"

#include "data/data_manager.h"
#include "hangar/tap_ray.h"

namespace hangar {

// Cuts the prefix off and demands exactly two digits after it, then writes the number back without
// its leading zero: "MINI_BUTTEON04" gives 4 and so "MINI_PP_CHANGE_4". "BUTTEON7" and "BUTTEON12"
// both give an empty string.
std::string swapForButton(std::string_view objectName) {
    // Anything but two decimal digits yields -1, which lies outside the ranges accepted below, so
    // a malformed name needs no separate check. "07" is 0 * 10 + 7 = 7.
    auto number = [](std::string_view digits) {
        return digits.size() == 2 && digits[0] >= '0' && digits[0] <= '9' && digits[1] >= '0' && digits[1] <= '9'
                   ? (digits[0] - '0') * 10 + (digits[1] - '0')
                   : -1;
    };
    constexpr std::string_view kMini = "MINI_BUTTEON", kMain = "BUTTEON";
    if (objectName.starts_with(kMini)) {
        const int n = number(objectName.substr(kMini.size()));
        if (n >= 1 && n <= 11) return std::string(kWingSwap) + std::to_string(n);
    } else if (objectName.starts_with(kMain)) {
        const int n = number(objectName.substr(kMain.size()));
        // Plane 99 can be picked by a main button but not by a wing button. Two digits cannot
        // spell 999, so no button leads to that plane.
        if ((n >= 1 && n <= 11) || n == 99) return std::string(kMainSwap) + std::to_string(n);
    }
    return {};
}

}  // namespace hangar

namespace {
// This pause is also the time in which a newer request can still stop the swap before it spawns
// anything.
constexpr float kSwapDelay = 0.1f;           // the old copy is gone for this long before the new one appears
constexpr float kSpecialWingDelay = 1.0f;    // special planes fly without a wing plane
// The numbers stopOtherSwaps goes through. A plane number added to the change sequences must be
// added here too, or its pending swap would survive a later request and put a second copy on the
// rig.
constexpr int kSwapNumbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 99, 999};
}  // namespace

void PP_SELECT_MG::describe(eng::TypeBuilder<PP_SELECT_MG>& t) {
    t.field("PPN", &PP_SELECT_MG::PPN);
    t.field("MINI_PPN", &PP_SELECT_MG::MINI_PPN);
    t.field("PC", &PP_SELECT_MG::PC);
    t.field("KING_PLAY", &PP_SELECT_MG::KING_PLAY);
    t.field("KING_PLAY_ENDING", &PP_SELECT_MG::KING_PLAY_ENDING);
    t.field("PP", &PP_SELECT_MG::PP);
    t.field("PP01", &PP_SELECT_MG::PP01);
    t.field("PP02", &PP_SELECT_MG::PP02);
    t.field("PP03", &PP_SELECT_MG::PP03);
    t.field("PP04", &PP_SELECT_MG::PP04);
    t.field("PP05", &PP_SELECT_MG::PP05);
    t.field("PP06", &PP_SELECT_MG::PP06);
    t.field("PP07", &PP_SELECT_MG::PP07);
    t.field("PP08", &PP_SELECT_MG::PP08);
    t.field("PP09", &PP_SELECT_MG::PP09);
    t.field("PP10", &PP_SELECT_MG::PP10);
    t.field("PP11", &PP_SELECT_MG::PP11);
    t.field("PP99", &PP_SELECT_MG::PP99);
    t.field("PP999", &PP_SELECT_MG::PP999);
    t.field("MINI_PP", &PP_SELECT_MG::MINI_PP);
    t.field("MINI_PP01", &PP_SELECT_MG::MINI_PP01);
    t.field("MINI_PP02", &PP_SELECT_MG::MINI_PP02);
    t.field("MINI_PP03", &PP_SELECT_MG::MINI_PP03);
    t.field("MINI_PP04", &PP_SELECT_MG::MINI_PP04);
    t.field("MINI_PP05", &PP_SELECT_MG::MINI_PP05);
    t.field("MINI_PP06", &PP_SELECT_MG::MINI_PP06);
    t.field("MINI_PP07", &PP_SELECT_MG::MINI_PP07);
    t.field("MINI_PP08", &PP_SELECT_MG::MINI_PP08);
    t.field("MINI_PP09", &PP_SELECT_MG::MINI_PP09);
    t.field("MINI_PP10", &PP_SELECT_MG::MINI_PP10);
    t.field("MINI_PP11", &PP_SELECT_MG::MINI_PP11);
    t.field("PP07_ON", &PP_SELECT_MG::PP07_ON);
    t.field("PP11_ON", &PP_SELECT_MG::PP11_ON);
    t.field("PN", &PP_SELECT_MG::PN);
    t.field("BUTTEON01", &PP_SELECT_MG::BUTTEON01);
    t.field("BUTTEON02", &PP_SELECT_MG::BUTTEON02);
    t.field("BUTTEON03", &PP_SELECT_MG::BUTTEON03);
    t.field("BUTTEON04", &PP_SELECT_MG::BUTTEON04);
    t.field("BUTTEON05", &PP_SELECT_MG::BUTTEON05);
    t.field("BUTTEON06", &PP_SELECT_MG::BUTTEON06);
    t.field("BUTTEON07", &PP_SELECT_MG::BUTTEON07);
    t.field("BUTTEON08", &PP_SELECT_MG::BUTTEON08);
    t.field("BUTTEON09", &PP_SELECT_MG::BUTTEON09);
    t.field("BUTTEON10", &PP_SELECT_MG::BUTTEON10);
    t.field("BUTTEON11", &PP_SELECT_MG::BUTTEON11);
    t.field("BUTTEON99", &PP_SELECT_MG::BUTTEON99);
    t.field("MINI_BUTTEON01", &PP_SELECT_MG::MINI_BUTTEON01);
    t.field("MINI_BUTTEON02", &PP_SELECT_MG::MINI_BUTTEON02);
    t.field("MINI_BUTTEON03", &PP_SELECT_MG::MINI_BUTTEON03);
    t.field("MINI_BUTTEON04", &PP_SELECT_MG::MINI_BUTTEON04);
    t.field("MINI_BUTTEON05", &PP_SELECT_MG::MINI_BUTTEON05);
    t.field("MINI_BUTTEON06", &PP_SELECT_MG::MINI_BUTTEON06);
    t.field("MINI_BUTTEON07", &PP_SELECT_MG::MINI_BUTTEON07);
    t.field("MINI_BUTTEON08", &PP_SELECT_MG::MINI_BUTTEON08);
    t.field("MINI_BUTTEON09", &PP_SELECT_MG::MINI_BUTTEON09);
    t.field("MINI_BUTTEON010", &PP_SELECT_MG::MINI_BUTTEON010);
    t.field("MINI_BUTTEON011", &PP_SELECT_MG::MINI_BUTTEON011);
    t.field("PP01_ON", &PP_SELECT_MG::PP01_ON);
    t.field("PP02_ON", &PP_SELECT_MG::PP02_ON);
    t.field("PP03_ON", &PP_SELECT_MG::PP03_ON);
    t.field("SELECT_CHECK", &PP_SELECT_MG::SELECT_CHECK);
    // These names are also assembled at run time from kMainSwap or kWingSwap and a number, so each
    // must stay exactly the prefix plus the undecorated number: "PP_CHANGE_7", not "PP_CHANGE_07".
    t.sequence("PP_CHANGE_1", &PP_SELECT_MG::PP_CHANGE_1);
    t.sequence("PP_CHANGE_2", &PP_SELECT_MG::PP_CHANGE_2);
    t.sequence("PP_CHANGE_3", &PP_SELECT_MG::PP_CHANGE_3);
    t.sequence("PP_CHANGE_4", &PP_SELECT_MG::PP_CHANGE_4);
    t.sequence("PP_CHANGE_5", &PP_SELECT_MG::PP_CHANGE_5);
    t.sequence("PP_CHANGE_6", &PP_SELECT_MG::PP_CHANGE_6);
    t.sequence("PP_CHANGE_7", &PP_SELECT_MG::PP_CHANGE_7);
    t.sequence("PP_CHANGE_8", &PP_SELECT_MG::PP_CHANGE_8);
    t.sequence("PP_CHANGE_9", &PP_SELECT_MG::PP_CHANGE_9);
    t.sequence("PP_CHANGE_10", &PP_SELECT_MG::PP_CHANGE_10);
    t.sequence("PP_CHANGE_11", &PP_SELECT_MG::PP_CHANGE_11);
    t.sequence("PP_CHANGE_99", &PP_SELECT_MG::PP_CHANGE_99);
    t.sequence("PP_CHANGE_999", &PP_SELECT_MG::PP_CHANGE_999);
    t.sequence("MINI_PP_CHANGE_1", &PP_SELECT_MG::MINI_PP_CHANGE_1);
    t.sequence("MINI_PP_CHANGE_2", &PP_SELECT_MG::MINI_PP_CHANGE_2);
    t.sequence("MINI_PP_CHANGE_3", &PP_SELECT_MG::MINI_PP_CHANGE_3);
    t.sequence("MINI_PP_CHANGE_4", &PP_SELECT_MG::MINI_PP_CHANGE_4);
    t.sequence("MINI_PP_CHANGE_5", &PP_SELECT_MG::MINI_PP_CHANGE_5);
    t.sequence("MINI_PP_CHANGE_6", &PP_SELECT_MG::MINI_PP_CHANGE_6);
    t.sequence("MINI_PP_CHANGE_7", &PP_SELECT_MG::MINI_PP_CHANGE_7);
    t.sequence("MINI_PP_CHANGE_8", &PP_SELECT_MG::MINI_PP_CHANGE_8);
    t.sequence("MINI_PP_CHANGE_9", &PP_SELECT_MG::MINI_PP_CHANGE_9);
    t.sequence("MINI_PP_CHANGE_10", &PP_SELECT_MG::MINI_PP_CHANGE_10);
    t.sequence("MINI_PP_CHANGE_11", &PP_SELECT_MG::MINI_PP_CHANGE_11);
    t.sequence("MINI_PP_CHANGE_99", &PP_SELECT_MG::MINI_PP_CHANGE_99);
    t.sequence("MINI_PP_CHANGE_999", &PP_SELECT_MG::MINI_PP_CHANGE_999);
}

// The order settles which number wins: the record first, then KING_PLAY, then KING_PLAY_ENDING, so
// with both flags set the planes are 999. Without a record the numbers already held by the fields
// are used. PC is looked up before a swap starts because spawnPlane gives up without it.
void PP_SELECT_MG::onStart() {
    if (const data::PlayerData* record = data::record()) {
        PPN = data::planeToFly(record->PP_NUMBER);
        MINI_PPN = data::planeToFly(record->MINI_PP_NUMBER);
    }
    if (eng::SceneObject* rig = world().find("PLAYER_PLANE")) PC = rig->transform();
    if (eng::SceneObject* own = world().find("PLAYER_PLANE_0")) PP = own;
    if (KING_PLAY) PPN = MINI_PPN = 99;
    if (KING_PLAY_ENDING) {
        PPN = MINI_PPN = 999;
        startSequence("PP_CHANGE_999");
    } else {
        startSwap(hangar::kMainSwap, PPN);
    }
    startSwap(hangar::kWingSwap, MINI_PPN);
}

void PP_SELECT_MG::onFrame() {
    eng::World& w = world();
    if (w.input().keyPressed(eng::Key::Space)) w.time().timeScale = 9;
    // Each flag is lowered as soon as its swap is started, so raising it once asks for one swap
    // and not for a new one in every frame.
    if (PP07_ON) {
        startSequence("PP_CHANGE_7");
        PP07_ON = false;
    }
    // Checked after PP07_ON, so if both flags are up in one frame, plane 11 is the later request.
    if (PP11_ON) {
        startSequence("PP_CHANGE_11");
        PP11_ON = false;
    }
    if (eng::SceneObject* tapped = hangar::tappedObject(w)) {
        const std::string swap = hangar::swapForButton(tapped->name());
        if (!swap.empty()) startSequence(swap);
    }
}

// Rivals are stopped before the old copies go; otherwise one still waiting could spawn its plane
// next to the new one. Planes 99 and 999 are flown without being written to PN, so a special stage
// leaves the player's own choice there untouched.
eng::Sequence PP_SELECT_MG::swapMain(int n) {
    stopOtherSwaps(hangar::kMainSwap, n);
    if (n >= 1 && n <= 11 && PN) PN->PP_NUMBER = n;
    data::saveRecord();
    // PP now refers to the copy being removed, or to nothing if there was none; the plane spawned
    // below is not stored in it.
    PP = takeOutCopies(hangar::kMainCopy);
    co_await eng::wait(kSwapDelay);
    spawnPlane(n, hangar::kMainCopy);
}

// For 99 and 999 this ends without recording, removing or spawning anything. Since rivals are
// stopped first, an ordinary wing plane still waiting to appear is called off as well.
eng::Sequence PP_SELECT_MG::swapWing(int n) {
    stopOtherSwaps(hangar::kWingSwap, n);
    if (n == 99 || n == 999) {
        co_await eng::wait(kSpecialWingDelay);
        co_return;
    }
    if (PN) PN->MINI_PP_NUMBER = n;
    data::saveRecord();
    MINI_PP = takeOutCopies(hangar::kWingCopy);
    co_await eng::wait(kSwapDelay);
    spawnPlane(n, hangar::kWingCopy);
}

// A number that is not a plane's is logged before it is overwritten, so the message shows the bad
// value. The swap then really runs as plane 1, which means PN records 1 too, unlike the fallback
// in spawnPlane, which leaves the recorded number as it was.
void PP_SELECT_MG::startSwap(std::string_view prefix, int n) {
    if (!data::isPlaneNumber(n)) {
        flyingPlaneOne(prefix == hangar::kMainSwap ? hangar::kMainCopy : hangar::kWingCopy, n);
        n = 1;
    }
    startSequence(std::string(prefix) + std::to_string(n));
}

// A stage must always get a plane to fly, or it could neither be cleared nor lost.
void PP_SELECT_MG::flyingPlaneOne(std::string_view copyName, int n) const {
    eng::logError("no " + std::string(copyName == hangar::kMainCopy ? "main" : "wing") + " plane " + std::to_string(n) +
                  " in this scene; flying plane 1");
}

// Number n is spared because the caller is that very sequence and would stop itself. For main
// plane 7 this stops "PP_CHANGE_1" to "PP_CHANGE_6", "PP_CHANGE_8" to "PP_CHANGE_11",
// "PP_CHANGE_99" and "PP_CHANGE_999".
void PP_SELECT_MG::stopOtherSwaps(std::string_view prefix, int n) {
    for (int other : kSwapNumbers)
        if (other != n) stopSequence(std::string(prefix) + std::to_string(other));
}

// Every copy of the kind goes, so a stray one can never make the rig carry two.
PP_SELECT_MG::Plane PP_SELECT_MG::takeOutCopies(std::string_view copyName) {
    // Templates are skipped even if they bear the copy's name, since later spawns need them. The
    // first match is returned although it has just been destroyed, and the result is empty when
    // nothing matched.
    Plane first;
    world().forEachObject([&](eng::SceneObject& o) {
        if (o.isTemplate() || o.destroyed() || o.name() != copyName) return;
        if (!first) first = o;
        world().destroy(o);
    });
    return first;
}

// Falls back in two steps: plane n's template, then plane 1's with an error logged, and if that is
// unset or the rig is unknown, no plane at all. The copy takes its position from the rig but its
// rotation from this component's own object.
void PP_SELECT_MG::spawnPlane(int n, std::string_view copyName) {
    const bool main = copyName == hangar::kMainCopy;
    const Plane& chosen = main ? mainTemplate(n) : wingTemplate(n);
    if (!chosen) flyingPlaneOne(copyName, n);
    const Plane& source = chosen ? chosen : main ? PP01 : MINI_PP01;
    if (!source || !PC) return;
    eng::SceneObject& copy = world().spawn(*source, PC->position(), transform().rotation(), &PC->object());
    // takeOutCopies relies on the name as well: a copy called something else would be missed at
    // the next swap and stay on the rig beside its successor.
    if (copy.name() != copyName)  // other components find the plane by this name
        eng::logWarning("plane template '" + source->name() + "' should be named after its copy '" + std::string(copyName) + "'");
}

const PP_SELECT_MG::Plane& PP_SELECT_MG::mainTemplate(int n) const {
    // Static because the function returns a reference, which must outlive the call even for a
    // number without a template.
    static const Plane none;
    switch (n) {
        case 1: return PP01;
        case 2: return PP02;
        case 3: return PP03;
        case 4: return PP04;
        case 5: return PP05;
        case 6: return PP06;
        case 7: return PP07;
        case 8: return PP08;
        case 9: return PP09;
        case 10: return PP10;
        case 11: return PP11;
        case 99: return PP99;
        case 999: return PP999;
        default: return none;
    }
}

// There are no cases for 99 and 999, as swapWing returns before spawning for those two.
const PP_SELECT_MG::Plane& PP_SELECT_MG::wingTemplate(int n) const {
    static const Plane none;
    switch (n) {
        case 1: return MINI_PP01;
        case 2: return MINI_PP02;
        case 3: return MINI_PP03;
        case 4: return MINI_PP04;
        case 5: return MINI_PP05;
        case 6: return MINI_PP06;
        case 7: return MINI_PP07;
        case 8: return MINI_PP08;
        case 9: return MINI_PP09;
        case 10: return MINI_PP10;
        case 11: return MINI_PP11;
        default: return none;
    }
}

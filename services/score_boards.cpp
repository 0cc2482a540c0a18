/*
 * Sends a finished stage's coin score to the board of that stage and difficulty, and fills two
 * screens from what the platform answers: the ranked best scores and the achievements. Requests go
 * through the GameManager's client and are skipped when it is missing, signed out or without
 * network. Answers arrive in callbacks that may come after the component is gone or activated
 * again, so they test a reference first, and the screens also compare a request number.
 */
#include "services/score_boards.h"

#include <algorithm>
#include <cmath>

#include "data/data_manager.h"
#include "data/ep_lv_manager.h"
#include "data/stage_number.h"
#include "services/game_manager.h"

namespace services {

// Prefix "s", stage 12 and hard give "s12_hard"; without hard, "s12". An empty prefix gives an
// empty id, which the callers take to mean that there is no board to ask.
std::string stageBoard(const std::string& prefix, int stage, bool hard) {
    if (prefix.empty()) return {};
    std::string id = prefix;
    id += std::to_string(stage);
    if (hard) id += "_hard";
    return id;
}

}  // namespace services

namespace {

GameManager* boardsManager() { return GameManager::instance.get(); }

// Signed in and online: what the local platform needs to keep or give scores.
bool boardsReachable(GameManager* m) { return m && m->client().signedIn() && m->client().networkReachable(); }

void showOnBoard(const eng::Ref<eng::SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

void writeOnBoard(const eng::Ref<eng::TextLabel>& label, std::string text) {
    if (label) label->text = std::move(text);
}

// Null past the end lets label lists of unequal length be walked with one index.
template <class T>
const T* rowOf(const std::vector<T>& list, std::size_t i) {
    return i < list.size() ? &list[i] : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- STAGE_BOARD

void STAGE_BOARD::describe(eng::TypeBuilder<STAGE_BOARD>& t) { t.field("log", &STAGE_BOARD::log); }

// The flag is set before the checks, so a component makes one attempt in its life: an activation
// while signed out uses it up too.
void STAGE_BOARD::onActivate() {
    if (reported_) return;
    reported_ = true;
    GameManager* m = boardsManager();
    const EP_LV_MANAGER* levels = EP_LV_MANAGER::instance.get();
    const std::optional<int> n = data::parseStageNumber(data::stageSceneSuffix(world().activeSceneName()));
    if (!boardsReachable(m) || !levels || !n) return;
    const data::PlayerData* record = data::record();
    const std::string board = services::stageBoard(m->ids().leaderboard_stage, *n, record && record->Stage_difficulty == 1);
    if (board.empty()) return;
    // The raw score, as the record's total counts it: truncated toward zero.
    const float score = levels->COIN_SCORE;
    // NaN would pass through clamp, and casting a float outside the integer's range is undefined,
    // so both are dealt with before the cast. 1234.9 is sent as 1234, while -3.5 and infinity
    // become 0.
    const std::int64_t value = std::isfinite(score) ? static_cast<std::int64_t>(std::clamp(score, 0.0f, 1e15f)) : 0;
    eng::Ref<STAGE_BOARD> self(this);
    m->client().reportScore(board, value, [self](bool ok) {
        if (self) self->log = services::boolText(ok);
    });
}

// ---------------------------------------------------------------- BOARD_SCREEN

void BOARD_SCREEN::describe(eng::TypeBuilder<BOARD_SCREEN>& t) {
    t.field("RANK_TXT", &BOARD_SCREEN::RANK_TXT)
        .field("STAGE_TXT", &BOARD_SCREEN::STAGE_TXT)
        .field("SCORE_TXT", &BOARD_SCREEN::SCORE_TXT)
        .field("TOTAL_TXT", &BOARD_SCREEN::TOTAL_TXT)
        .field("PLAYER_TXT", &BOARD_SCREEN::PLAYER_TXT)
        .field("EMPTY_NOTE", &BOARD_SCREEN::EMPTY_NOTE)
        .field("SIGN_IN_NOTE", &BOARD_SCREEN::SIGN_IN_NOTE);
}

// Highest score first; ties go to the lower stage, then to normal before hard. With 500 on stage 3
// in both modes and 900 on stage 7, the order is 7, 3, 3 hard.
void BOARD_SCREEN::rank(std::vector<Entry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.best != b.best) return a.best > b.best;
        if (a.stage != b.stage) return a.stage < b.stage;
        return !a.hard && b.hard;
    });
}

void BOARD_SCREEN::onActivate() {
    entries_.clear();
    total_ = 0;
    pending_ = 0;
    // A new number makes answers to an earlier activation stale. Without it they would add
    // duplicate rows and count down the new pending_.
    const std::uint64_t asking = ++asking_;
    show();  // empty rows until the answers come
    GameManager* m = boardsManager();
    showOnBoard(SIGN_IN_NOTE, !boardsReachable(m));
    // show() has just run with nothing pending and no entries, which turns this note on for a
    // signed-in player. It is hidden again until the answers are in.
    showOnBoard(EMPTY_NOTE, false);
    if (!boardsReachable(m)) {
        writeOnBoard(PLAYER_TXT, "");
        return;
    }
    writeOnBoard(PLAYER_TXT, m->client().localUser().name);
    const services::PlatformIds& ids = m->ids();
    eng::Ref<BOARD_SCREEN> self(this);
    auto best = [](const std::vector<services::Score>& scores) {
        // Starting below zero keeps an empty board, which gets no row, apart from a best score of
        // 0, which does.
        std::int64_t b = -1;  // -1: nothing on the board
        for (const services::Score& s : scores) b = std::max(b, s.value);
        return b;
    };
    // Stage 0 marks the total-score board, whose best goes to total_ and not into the list. The
    // count rises before the request, so an answer always finds itself counted.
    auto ask = [&](const std::string& board, int stage, bool hard) {
        if (board.empty()) return;
        ++pending_;
        m->client().loadScores(board, [self, asking, stage, hard, best](std::vector<services::Score> scores) {
            if (!self || self->asking_ != asking) return;
            const std::int64_t b = best(scores);
            if (b >= 0) {
                if (stage == 0) self->total_ = b;
                else self->entries_.push_back({stage, hard, b});
            }
            // An empty answer counts down as well; the rows are redrawn once the last one is in.
            if (--self->pending_ == 0) self->show();
        });
    };
    ask(ids.leaderboard_num, 0, false);
    for (int n = 1; n <= services::kBoardStages; ++n)
        for (const bool hard : {false, true}) ask(services::stageBoard(ids.leaderboard_stage, n, hard), n, hard);
}

// RANK_TXT sets the number of rows: entries beyond it are not shown, and rows without an entry are
// blanked. Equal scores still get successive ranks.
void BOARD_SCREEN::show() {
    rank(entries_);
    const bool answered = pending_ == 0;
    for (std::size_t i = 0; i < RANK_TXT.size(); ++i) {
        const Entry* e = rowOf(entries_, i);
        writeOnBoard(RANK_TXT[i], e ? std::to_string(i + 1) : "");
        // Stage 12 reads "12", or "H12" when hard.
        if (const auto* label = rowOf(STAGE_TXT, i)) writeOnBoard(*label, e ? (e->hard ? "H" : "") + std::to_string(e->stage) : "");
        if (const auto* label = rowOf(SCORE_TXT, i)) writeOnBoard(*label, e ? eng::formatN0(static_cast<double>(e->best)) : "");
    }
    writeOnBoard(TOTAL_TXT, eng::formatN0(static_cast<double>(total_)));
    GameManager* m = boardsManager();
    showOnBoard(EMPTY_NOTE, answered && entries_.empty() && boardsReachable(m));
}

// ---------------------------------------------------------------- ACHIEVEMENT_SCREEN

void ACHIEVEMENT_SCREEN::describe(eng::TypeBuilder<ACHIEVEMENT_SCREEN>& t) {
    t.field("UNLOCKED", &ACHIEVEMENT_SCREEN::UNLOCKED)
        .field("LOCKED", &ACHIEVEMENT_SCREEN::LOCKED)
        .field("STEPS_TXT", &ACHIEVEMENT_SCREEN::STEPS_TXT)
        .field("SIGN_IN_NOTE", &ACHIEVEMENT_SCREEN::SIGN_IN_NOTE);
}

// Zero steps shows the locked object, 1 the unlocked one without a count, and 5 the unlocked one
// with "x5".
void ACHIEVEMENT_SCREEN::showRow(std::size_t row, std::int64_t steps) {
    if (const auto* o = rowOf(UNLOCKED, row)) showOnBoard(*o, steps > 0);
    if (const auto* o = rowOf(LOCKED, row)) showOnBoard(*o, steps <= 0);
    if (const auto* label = rowOf(STEPS_TXT, row)) writeOnBoard(*label, steps > 1 ? "x" + eng::formatN0(static_cast<double>(steps)) : "");
}

void ACHIEVEMENT_SCREEN::onActivate() {
    const std::uint64_t asking = ++asking_;
    // Every row starts locked, so a failed answer, or one that lacks an achievement, leaves it
    // that way.
    for (std::size_t row = 0; row < std::max(UNLOCKED.size(), LOCKED.size()); ++row) showRow(row, 0);
    GameManager* m = boardsManager();
    showOnBoard(SIGN_IN_NOTE, !boardsReachable(m));
    if (!boardsReachable(m)) return;
    const services::PlatformIds& ids = m->ids();
    // The position here picks the scene row, so this order must match that of the UNLOCKED, LOCKED
    // and STEPS_TXT lists.
    const std::vector<std::string> rows = {ids.achievement_one, ids.achievement_two, ids.achievement_three};
    eng::Ref<ACHIEVEMENT_SCREEN> self(this);
    m->client().loadAchievements([self, asking, rows](bool ok, std::vector<services::Achievement> all) {
        if (!self || self->asking_ != asking || !ok) return;
        // An identifier left empty by the settings matches nothing, and its row stays locked.
        for (std::size_t row = 0; row < rows.size(); ++row)
            for (const services::Achievement& a : all)
                if (!rows[row].empty() && a.id == rows[row]) self->showRow(row, a.steps);
    });
}

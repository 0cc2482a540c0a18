#pragma once
// The player's boards on the games platform, as the lobby shows them: each stage
// keeps its best coin score on a board of its own (reported by the end panels),
// the total-score board keeps the best total; the leaderboard screen ranks the
// stages by those bests under the total, the achievements screen lists the
// game's achievements, unlocked or not.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace services {
inline constexpr int kBoardStages = 42;  // the campaign's stages, each on both difficulties
// The board of stage n ("stage_7", "stage_41_hard" with the default prefix); empty without a prefix.
std::string stageBoard(const std::string& prefix, int stage, bool hard);
}  // namespace services

// On an end panel, before the panel's own component: reports the stage's coin score, as
// it stands when the panel opens (before the payout replaces it), to the stage's board.
class STAGE_BOARD : public eng::Component {
public:
    std::string log;  // the last report's result

    static void describe(eng::TypeBuilder<STAGE_BOARD>& t);
    void onActivate() override;

private:
    bool reported_ = false;  // a panel opens once; a reopening does not report again
};

// The leaderboard screen: the best total and the stages ranked by their best scores.
class BOARD_SCREEN : public eng::Component {
public:
    std::vector<eng::Ref<eng::TextLabel>> RANK_TXT, STAGE_TXT, SCORE_TXT;  // one of each per row, top row first
    eng::Ref<eng::TextLabel> TOTAL_TXT;
    eng::Ref<eng::TextLabel> PLAYER_TXT;
    eng::Ref<eng::SceneObject> EMPTY_NOTE;    // no score yet
    eng::Ref<eng::SceneObject> SIGN_IN_NOTE;  // signed out or offline: the platform keeps nothing

    static void describe(eng::TypeBuilder<BOARD_SCREEN>& t);
    void onActivate() override;  // asks the platform afresh each time the screen opens

    struct Entry {
        int stage = 0;
        bool hard = false;
        std::int64_t best = 0;
    };
    // Best first; a tie goes to the lower stage, normal before hard.
    static void rank(std::vector<Entry>& entries);

private:
    void show();
    std::vector<Entry> entries_;
    std::int64_t total_ = 0;
    int pending_ = 0;
    std::uint64_t asking_ = 0;  // the opening the answers belong to; an earlier opening's are dropped
};

// The achievements screen: one row per achievement of the game (first, second, third), each
// showing its unlocked or locked mark and, past one step, its count.
class ACHIEVEMENT_SCREEN : public eng::Component {
public:
    std::vector<eng::Ref<eng::SceneObject>> UNLOCKED, LOCKED;  // per row
    std::vector<eng::Ref<eng::TextLabel>> STEPS_TXT;           // per row
    eng::Ref<eng::SceneObject> SIGN_IN_NOTE;

    static void describe(eng::TypeBuilder<ACHIEVEMENT_SCREEN>& t);
    void onActivate() override;

private:
    void showRow(std::size_t row, std::int64_t steps);
    std::uint64_t asking_ = 0;
};

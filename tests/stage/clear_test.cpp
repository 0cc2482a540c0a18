/*
 * Opens the end-of-stage panels in a headless stage scene and checks what they pay, rate, save and
 * show. A test builds a Stage, sets the inputs (score, plane energy, missed-enemy counters,
 * selected plane, record) and then activates a panel. Activation itself does the paying and
 * rating, so inputs must be in place before it, and most checks follow without running a frame.
 * Results land in the shared record and stage manager, reached through Stage, and saved() reads
 * the file back to prove they were written. A second Stage with the same name and keepData
 * continues from the first one's save.
 */
#include <gtest/gtest.h>

#include "stage/dead_pannel.h"
#include "stage/ep_end.h"
#include "stage/payout.h"
#include "tests/stage/clear_stage.h"

using cleartest::Stage;
using cleartest::objectNamed;

TEST(StageEndPayout, BothPanelsPayTheWorkedExamplesAndSaveAtOnce) {
    struct Case {
        const char* what;
        bool hard;
        float score;
        bool coinEdit;
        float editNumber;
        float paid;
        const char* text;
    };
    // Worked figures for stage 10: a score of 1000 pays 1458 on normal and 3132 on hard, and the
    // extra factor makes it 1458 * 1.5 = 2187. With coinEdit off the edit number 0 is ignored, or
    // these cases would pay nothing. 10.9 pays 15.892201: the label rounds it to "16" while the
    // purse gets the fraction.
    const Case cases[] = {
        {"normal stage 10", false, 1000, false, 0, 1458, "1,458"},
        {"hard stage 10", true, 1000, false, 0, 3132, "3,132"},
        {"extra factor", false, 1000, true, 1.5f, 2187, "2,187"},
        {"nothing collected", false, 0, false, 0, 0, "0"},
        {"fractional score", false, 10.9f, false, 0, 15.892201f, "16"},
    };
    for (const Case& c : cases)
        for (bool failure : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (failure ? " (failure panel)" : " (clear panel)"));
            // A new Stage per panel and case starts again from a purse of 400, so no payout
            // carries over into the next one.
            Stage s("clear_payout", "A_STAGE_10", c.hard);
            s.levels().COIN_SCORE = c.score;
            if (failure) {
                auto& panel = *objectNamed(*s.w, "DEAD_PANNEL")->getComponent<DEAD_PANNEL>();
                panel.Coin_EDIT = c.coinEdit;
                panel.COIN_EDIT_NUMBER = c.editNumber;
                s.activateFailure();
                EXPECT_NEAR(panel.COIN_TOTAL, 400 + c.paid, 1e-3f);
                EXPECT_EQ(objectNamed(*s.w, "DEAD_PANNEL")->findChild("COIN_PLUS_TXT")->getComponent<eng::TextLabel>()->text,
                          c.text);
            } else {
                s.clear().Coin_EDIT = c.coinEdit;
                s.clear().COIN_EDIT_NUMBER = c.editNumber;
                s.activateClear();
                EXPECT_NEAR(s.clear().COIN_TOTAL, 400 + c.paid, 1e-3f);
                EXPECT_EQ(s.clear().COIN_PLUS_TXT->text, c.text);
            }
            // COIN_SCORE now holds the paid amount, yet TOTAL_SCORE below must come from the raw
            // score: 1000 and not 1458, and 10 for 10.9.
            EXPECT_NEAR(s.levels().COIN_SCORE, c.paid, 1e-3f);
            // In the file before any wait has passed: a process end now loses nothing.
            const data::PlayerData saved = s.saved();
            EXPECT_NEAR(saved.coin, 400 + c.paid, 1e-3f);
            EXPECT_EQ(saved.TOTAL_SCORE, static_cast<int>(c.score));
        }
}

TEST(StageClear, AFirstPerfectClearEarnsAllFourStarsAndADamagedSecondClearKeepsThemWithoutCountingAgain) {
    {
        // The inner scope ends this Stage before the next one opens under the same name and reads
        // its save.
        Stage s("clear_stars");
        s.selection().PP_NUMBER = 3;  // the plane stage 10 designates
        s.activateClear();
        const data::PlayerData& r = s.record();
        EXPECT_EQ(r.ST_CLEAR_1_NUMBER[10] + r.ST_CLEAR_2_NUMBER[10] + r.ST_CLEAR_3_NUMBER[10] + r.ST_CLEAR_4_NUMBER[10], 4);
        EXPECT_EQ(r.STAR_TOTAL, 4);
        EXPECT_EQ(r.FINAL_NUM, 10);
        for (const char* star : {"ST_CLEAR_2", "ST_CLEAR_3", "ST_CLEAR_4", "MISSION_CLEAR_IMG"}) EXPECT_TRUE(s.shown(star)) << star;
        EXPECT_EQ(s.saved().STAR_TOTAL, 4);
        EXPECT_EQ(s.saved().ST_CLEAR_4_NUMBER[10], 1);
    }
    Stage s("clear_stars", "A_STAGE_10", false, /*keepData=*/true);
    gametest::frames(*s.w, 1);
    // One point below full energy already loses star 3, and the missed enemies below lose star 2.
    // Both are still shown afterwards, because the panel shows the stars the record holds and not
    // just this run's.
    s.plane().PP_ENEGY = s.plane().PP_FULL_ENEGY - 1;
    gametest::componentOn<EP_END>(*s.w, "EP_END")->MISS_EP_counter = 2;
    s.activateClear();
    EXPECT_EQ(s.record().STAR_TOTAL, 4);
    for (const char* star : {"ST_CLEAR_2", "ST_CLEAR_3", "ST_CLEAR_4"}) EXPECT_TRUE(s.shown(star)) << star;
    EXPECT_EQ(s.record().ST_CLEAR_3_NUMBER[10], 1);
}

TEST(StageClear, OnlyWhatThisRunEarnedIsAddedAndNothingTwiceWhenTheRatingRunsAgain) {
    Stage s("clear_rerun");
    s.plane().PP_ENEGY = 1;                                              // no star 3
    // The other tests use the counter on "EP_END"; a miss counted on "EP_END_1" costs the second
    // star just the same.
    gametest::componentOn<EP_END>(*s.w, "EP_END_1")->MISS_EP_counter = 1;  // no star 2
    s.activateClear();
    EXPECT_EQ(s.record().STAR_TOTAL, 1);
    EXPECT_FALSE(s.shown("ST_CLEAR_2"));
    EXPECT_FALSE(s.shown("ST_CLEAR_3"));
    EXPECT_FALSE(s.shown("ST_CLEAR_4"));

    // The panel's trigger meets a later "EP_START": the rating runs again, star 1 is not counted again,
    // and a star now earned is counted once.
    objectNamed(*s.w, "MISSION_CLEAR_IMG")->setActive(false);
    // Full energy makes star 3 available to the second rating, which should raise the total from 1
    // to 2.
    s.plane().PP_ENEGY = s.plane().PP_FULL_ENEGY;
    eng::SceneObject& start = *s.w->find("EP_START");
    // The point is given in the panel's own space, 40 units along its z, and turned into a world
    // position because the opened panel hangs under the camera.
    start.transform().setPosition(s.clear().transform().transformPoint({0, 0, 40}));
    gametest::frames(*s.w, 3);
    EXPECT_TRUE(s.shown("MISSION_CLEAR_IMG"));
    EXPECT_TRUE(s.shown("ST_CLEAR_3"));
    EXPECT_EQ(s.record().STAR_TOTAL, 2);
    // Moving "EP_START" far away ends the contact, so bringing it back is a new meeting and the
    // rating runs a third time. Nothing new is earned then, and the total stays at 2.
    start.transform().setPosition({0, 0, 500});
    gametest::frames(*s.w, 2);
    start.transform().setPosition(s.clear().transform().transformPoint({0, 0, 40}));
    gametest::frames(*s.w, 3);
    EXPECT_EQ(s.record().STAR_TOTAL, 2);
    EXPECT_EQ(s.saved().STAR_TOTAL, 2);
}

TEST(StageClear, NormalAndHardStarsAreKeptApart) {
    {
        Stage s("clear_hard");
        s.activateClear();
        EXPECT_EQ(s.record().STAR_TOTAL, 3);  // not the designated plane
        EXPECT_EQ(s.clear().M_CL_MENT->color, eng::Color(1, 1, 1, 1));
    }
    Stage s("clear_hard", "A_STAGE_10", /*hard=*/true, /*keepData=*/true);
    gametest::frames(*s.w, 1);
    s.activateClear();
    const data::PlayerData& r = s.record();
    // Three normal stars from the first run plus three hard ones. The hard run writes to the H_
    // tables and leaves the normal entries as they were.
    EXPECT_EQ(r.STAR_TOTAL, 6);
    EXPECT_EQ(r.H_ST_CLEAR_1_NUMBER[10], 1);
    EXPECT_EQ(r.H_ST_CLEAR_4_NUMBER[10], 0);
    EXPECT_EQ(r.ST_CLEAR_1_NUMBER[10], 1);
    EXPECT_EQ(s.clear().M_CL_MENT->color, stage::kHardTint);
}

TEST(StageClear, MissedEnemyCountersDecideTheSecondStar) {
    struct Case {
        const char* what;
        const char* tag;
        std::vector<const char*> components;
        int counter;
        bool star2;
    };
    const Case cases[] = {
        {"an enemy plane gets past", "ENEMY_PLANE", {}, 1, false},
        {"an enemy plane that carries EP_END_minus", "ENEMY_PLANE", {"EP_END_minus"}, 0, true},
        {"an object that carries EP_END_PLUS", "Untagged", {"EP_END_PLUS"}, 1, false},
        {"an enemy plane with EP_END_PLUS", "ENEMY_PLANE", {"EP_END_PLUS"}, 2, false},
        {"something else", "COIN", {}, 0, true},
    };
    // The tag ENEMY_PLANE counts 1, EP_END_minus takes 1 away and EP_END_PLUS adds 1 whatever the
    // tag. An enemy plane with EP_END_PLUS therefore gives 2, and one with EP_END_minus gives 0
    // and keeps the star.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s("clear_counters");
        eng::SceneObject& passer = s.w->createObject("PASSER");
        passer.setTag(c.tag);
        passer.addComponent<eng::Collider>();
        for (const char* type : c.components) passer.addComponent(*s.w->registry().find(type));
        // Tag, collider and components are attached first, so the passer is complete when it meets
        // "EP_END" in the frames that follow.
        passer.transform().setPosition(s.w->find("EP_END")->transform().position());
        gametest::frames(*s.w, 3);
        EXPECT_EQ(gametest::componentOn<EP_END>(*s.w, "EP_END")->MISS_EP_counter, c.counter);
        s.activateClear();
        EXPECT_EQ(s.shown("ST_CLEAR_2"), c.star2);
        EXPECT_EQ(s.clear().EE_COUNT, c.counter);
    }
}

TEST(StageClear, TheNextStageButtonNeedsTheStarsOfTheNextStage) {
    struct Case {
        bool hard;
        int normalNeeded, hardNeeded;
        bool shown;
    };
    // A first clear with the designated plane gives 4 stars.
    const Case cases[] = {
        {false, 4, 99, true}, {false, 5, 0, false}, {true, 4, 4, true}, {true, 0, 5, false}, {true, 5, 0, false},
    };
    // Four stars meet a need of 4 but not of 5. A normal run looks at the normal table alone: a
    // hard need of 99 does not hide the button. A hard run must meet both: needs of 5 normal and 0
    // hard keep it hidden, as do 0 and 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hard " << c.hard << " needs " << c.normalNeeded << "/" << c.hardNeeded);
        Stage s("clear_gate", "A_STAGE_10", c.hard);
        s.selection().PP_NUMBER = 3;
        // Index 11 is the stage after the one being cleared. The needs have to be set before the
        // panel opens and decides on the button.
        s.levels().THIS_TOTAL_STAR[11] = c.normalNeeded;
        s.levels().H_THIS_TOTAL_STAR[11] = c.hardNeeded;
        s.activateClear();
        EXPECT_EQ(s.shown("NEXT_BUTTON"), c.shown);
    }
}

TEST(StageClear, ThePanelTakesOverTheScreen) {
    Stage s("clear_panel");
    // Set before the panel opens, since the briefing is picked by language at that moment: 1 gives
    // the "E" text.
    s.record().LANGUAGE = 1;
    s.activateClear();
    MISSION_CLEAR& c = s.clear();
    EXPECT_EQ(s.steering().TIME_SPEED_STOP, 1);
    EXPECT_FALSE(s.shown("POUSE"));
    // The panel moves under the camera, so the local position checked next is its place in front
    // of the view.
    EXPECT_EQ(c.object().parent(), s.w->find("Main Camera"));
    EXPECT_EQ(c.transform().localPosition(), eng::Vec3(0, -0.44f, 9.7f));
    EXPECT_FALSE(s.w->mainCamera()->postProcessing);
    EXPECT_EQ(c.NOW_Stage_NUMBER_TXT->text, "10");
    EXPECT_EQ(c.PP_NUMBER_TXT->text, "M3");
    EXPECT_EQ(c.PP_NUMBER_DARK_TXT->text, "M3");
    EXPECT_EQ(c.K_TALK_TXT->text, "E11");  // the briefing of the next stage
    EXPECT_TRUE(s.shown("KING_FACE"));
    EXPECT_FALSE(s.shown("GIRL_FACE"));
    EXPECT_FALSE(s.shown("QUEEN_FACE"));
}

TEST(StageClear, ANewPlaneIsPresentedOnlyOnTheFirstClearOfItsStage) {
    struct Case {
        const char* stageName;
        int finalNumBefore;
        bool presented;
        int finalNumAfter;
    };
    const Case cases[] = {
        {"A_STAGE_6", 5, true, 10},
        {"A_STAGE_6", 12, false, 12},  // cleared before; progress stays where it was
        {"A_STAGE_38", 37, true, 37},
        {"A_STAGE_7", 0, false, 10},   // opens nothing
        {"A_STAGE_x", 0, false, 10},   // not a stage name: the rest of the clear still runs
    };
    // The scene is stage 10 throughout; only the name in the record changes, and the presentation
    // goes by that name. Stage 6 is new after 5 but not after 12, and stage 38 is new after 37.
    // Progress follows the scene and never drops: 5 becomes 10, while 12 and 37 stay.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stageName);
        Stage s("clear_unlock");
        s.record().ST_NUMBER_d = c.stageName;
        s.record().FINAL_NUM = c.finalNumBefore;
        s.levels().COIN_SCORE = 1000;
        s.activateClear();
        eng::SceneObject* copy = objectNamed(*s.w, "END_PP03(Clone)");
        EXPECT_EQ(copy != nullptr, c.presented);
        if (copy) {
            EXPECT_EQ(copy->parent(), s.w->find("GET_TR"));
        }
        // The progress from before the clear is kept apart, because the clear itself raises the
        // record. With 5 raised to 10, a comparison with the new value would take stage 6 for one
        // cleared earlier.
        EXPECT_EQ(s.clear().GET_TR->START_FINAL_NUM, c.finalNumBefore);
        EXPECT_EQ(s.record().FINAL_NUM, c.finalNumAfter);
        EXPECT_NEAR(s.record().coin, 400 + 1458, 1e-3f);
    }
}

TEST(StageClear, AStageNumberOutsideTheTablesPaysOutButRatesNothing) {
    // Created before the Stage, so that messages logged from loading onwards are captured.
    eng::LogCapture log;
    Stage s("clear_out_of_tables", "A_STAGE_51");
    s.levels().COIN_SCORE = 100;
    s.activateClear();
    EXPECT_TRUE(log.contains("outside the stage tables"));
    // Payment does not depend on the stage tables: payoutFor still gives an amount for stage 51,
    // while stars and progress stay at 0.
    EXPECT_NEAR(s.record().coin, 400 + stage::payoutFor(100, 51, false, 0), 1e-3f);
    EXPECT_EQ(s.record().STAR_TOTAL, 0);
    EXPECT_EQ(s.record().FINAL_NUM, 0);
    EXPECT_EQ(s.record().ST_CLEAR_1_NUMBER[51], 0);
    EXPECT_TRUE(s.shown("MISSION_CLEAR_IMG"));
    EXPECT_FALSE(s.shown("NEXT_BUTTON"));
}

// The plane lost during the boss's finale, or a loss after the clear: the first panel to open is
// the stage's end, the other stays shut and the purse is paid once.
TEST(StageEnd, TheFirstEndPanelToOpenWinsAndPaysAlone) {
    struct Case {
        const char* what;
        bool lossFirst;
    };
    for (const Case c : {Case{"loss, then the boss's finale", true}, Case{"clear, then the loss", false}}) {
        SCOPED_TRACE(c.what);
        Stage s("end_first_wins", "A_STAGE_25", true);
        s.runFor(0.2f);  // the planes are spawned
        s.levels().COIN_SCORE = 1000;
        eng::SceneObject& clear = *objectNamed(*s.w, "MISSION_CLEAR");
        eng::SceneObject& failure = *objectNamed(*s.w, "DEAD_PANNEL");
        // Loses the plane the way the game does, through its own sequence, so the failure panel
        // opens by itself and not by a direct setActive.
        auto lose = [&] {
            s.plane().startSequence("PP_DEAD");
            s.runFor(0.6f);  // the loss opens the failure panel after 0.5 s
        };
        if (c.lossFirst) lose();
        else s.activateClear();
        eng::SceneObject& first = c.lossFirst ? failure : clear;
        eng::SceneObject& second = c.lossFirst ? clear : failure;
        ASSERT_TRUE(first.activeInHierarchy());
        // Taken after the first panel has paid. Later checks compare the purse with this figure,
        // so a second payout of any size would show.
        const float paid = s.record().coin;
        EXPECT_GT(paid, 400);

        if (c.lossFirst) s.activateClear();
        else lose();
        second.setActive(true);  // opened directly as well: still shut
        s.runFor(3.5f);  // past the rating's wait
        EXPECT_TRUE(first.activeInHierarchy());
        EXPECT_FALSE(second.activeInHierarchy());
        EXPECT_FALSE(s.shown("MISSION_CLEAR_IMG") && s.shown("DEAD_PANNEL"));
        EXPECT_FLOAT_EQ(s.record().coin, paid);
        const data::PlayerData saved = s.saved();
        EXPECT_FLOAT_EQ(saved.coin, paid);
        // The raw score is counted once as well; if both panels added it, the total would be 2000.
        EXPECT_EQ(saved.TOTAL_SCORE, 1000);
        EXPECT_EQ(saved.FINAL_NUM, c.lossFirst ? 0 : 25) << "progress only from the clear";
        // The run is hard, so the clear marks the H_ table; after a loss the late clear must leave
        // it at 0.
        EXPECT_EQ(saved.H_ST_CLEAR_1_NUMBER[25], c.lossFirst ? 0 : 1);
    }
}

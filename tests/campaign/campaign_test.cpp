// The whole campaign through the executable from a fresh data directory (see
// campaign.h), then the careless pilot on the last stages with the save the
// campaign left there.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/headless.h"
#include "tests/campaign/campaign.h"
#include "tests/e2e/stage_run.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

TEST(Campaign, TheAutopilotClearsEveryStageThroughTheLobbyAndTheSaveAddsUp) {
    campaign::Settings s;
    s.game = SKY_APP;
    s.out = testdirs::fresh("campaign");
#ifdef SKY_CAMPAIGN_LAST_STAGE
    s.lastStage = SKY_CAMPAIGN_LAST_STAGE;  // the sanitizer build flies the opening stages only: twenty times slower
#endif
    const campaign::Result r = campaign::run(s, stdout);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_FALSE(r.stages.empty());
    ASSERT_TRUE(r.record) << "the save at the end does not read back";
    const data::PlayerData& rec = *r.record;
    const int last = r.stages.back().stage;
    EXPECT_EQ(rec.FINAL_NUM, last);
    EXPECT_EQ(rec.STAR_TOTAL, campaign::starsStored(rec));
    for (const campaign::StageResult& st : r.stages) {
        EXPECT_TRUE(st.cleared) << "stage " << st.stage;
        EXPECT_GE(st.stars, 1) << "stage " << st.stage;
        EXPECT_GE(st.tries, 1) << "stage " << st.stage;
    }
    for (int n : campaign::mainPlanesOpen(rec.FINAL_NUM))
        EXPECT_TRUE(campaign::slotShown(r.lobby, true, n)) << "main plane " << n << " is open but not in the hangar";
    for (int n : campaign::wingPlanesOpen(rec.FINAL_NUM))
        EXPECT_TRUE(campaign::slotShown(r.lobby, false, n)) << "wing plane " << n << " is open but not in the hangar";

    // The careless pilot, with the planes and levels the campaign flew there, loses one of the last stages.
    app::AutopilotSettings careless;
    careless.dodge = false;
    int flown = 0, lost = 0;
    for (int k = campaign::kStages - 2; k <= campaign::kStages && k <= last; ++k) {
        app::Options o;
        o.dataDir = testdirs::fresh("careless_" + std::to_string(k)).string();
        fs::copy_file(s.out / "saves" / ("after_" + std::to_string(k)), fs::path(o.dataDir) / "save");
        auto w = app::makeWorld(o);
        w->setInputSource(std::make_shared<app::Autopilot>(*w, careless));
        ASSERT_TRUE(w->loadSceneNow("A_STAGE_" + std::to_string(k)));
        const e2e::StageRun run = e2e::flyLoaded(*w);
        ++flown;
        lost += run.outcome == e2e::Outcome::Lost;
        std::printf("careless pilot: A_STAGE_%d %s after %.1f s\n", k,
                    run.outcome == e2e::Outcome::Lost ? "lost" : run.outcome == e2e::Outcome::Cleared ? "cleared" : "still going",
                    run.endTime);
    }
    if (flown == 3) {
        EXPECT_GE(lost, 1) << "the careless pilot cleared every one of the last stages";
    }

    EXPECT_EQ(r.firstMissing, 0) << "A_STAGE_" << r.firstMissing << " has no scene";
    EXPECT_EQ(rec.FINAL_NUM, s.lastStage);
}

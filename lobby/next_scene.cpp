/*
 * Runs the lobby's stage launch and the change between its two screens. NEXT_SCENE turns taps into
 * actions by object name; a launch checks the stage, saves the record and starts Paten1, which
 * raises flags that onFrame turns into movement. MOVE_SLIDE measures a swipe with timed samples
 * and fires the same animator triggers as the "NEXT" and "BACK" buttons.
 */
#include "lobby/next_scene.h"

#include "data/data_manager.h"
#include "data/ep_lv_manager.h"
#include "hangar/tap_ray.h"
#include "lobby/scene_lookup.h"
#include "services/game_manager.h"

namespace lobby {
// For these two stages the model neither glides to its launch point in onFrame nor gets its fire
// in Paten1.
bool launchesWithoutFlame(std::string_view s) { return s == "A_STAGE_10" || s == "A_STAGE_18"; }
}  // namespace lobby

void NEXT_SCENE::describe(eng::TypeBuilder<NEXT_SCENE>& t) {
    t.field("Stage_Scene", &NEXT_SCENE::Stage_Scene)
        .field("FINAL_ST_NUM", &NEXT_SCENE::FINAL_ST_NUM)
        .field("PN", &NEXT_SCENE::PN)
        .field("BLACK_SCREEN", &NEXT_SCENE::BLACK_SCREEN)
        .field("PP_OBJ", &NEXT_SCENE::PP_OBJ)
        .field("PP_OBJ_TR", &NEXT_SCENE::PP_OBJ_TR)
        .field("PP_OBJ_FIRE", &NEXT_SCENE::PP_OBJ_FIRE)
        .field("PP_OBJ_TR_UP", &NEXT_SCENE::PP_OBJ_TR_UP)
        .field("PP_OBJ_TR_DOWN", &NEXT_SCENE::PP_OBJ_TR_DOWN)
        .field("MOVE_SLIDE_MG", &NEXT_SCENE::MOVE_SLIDE_MG)
        .field("LOBBY_animator", &NEXT_SCENE::LOBBY_animator)
        .field("COMING_SOON", &NEXT_SCENE::COMING_SOON);
    t.sequence("Paten1", &NEXT_SCENE::Paten1).sequence("COMING_SOON_C", &NEXT_SCENE::COMING_SOON_C);
}

// The stage's menus leave the game in slow motion; the lobby is never played that way.
void NEXT_SCENE::onCreate() { world().time().timeScale = 1; }

void NEXT_SCENE::onStart() {
    const EP_LV_MANAGER* stages = EP_LV_MANAGER::instance.get();
    // The slow 0.8 also applies when there is no stage manager to ask.
    const float speed = stages && !stages->FIRST_PLAY ? 2.0f : 0.8f;
    if (LOBBY_animator) {
        LOBBY_animator->setFloat("LOBBY_Speed", speed);
        LOBBY_animator->speed = speed;
    }
    if (eng::SceneObject* nomal = world().find("PP_NOMAL")) PN = nomal->getComponent<PP_NOMAR>();
    if (const data::PlayerData* record = data::record()) FINAL_ST_NUM = record->FINAL_ST_NUM;
}

void NEXT_SCENE::onFrame() {
    if (eng::SceneObject* tapped = hangar::tappedObject(world())) tap(tapped->name());

    const float dt = world().time().deltaTime;
    // Moves the model towards the launch point at constant speed. Within one step of it the model
    // is placed exactly there, which prevents overshooting and also keeps a gap of zero out of the
    // division. With a gap of 3 and a step of 1 it covers a third of the way.
    if (PP_OBJ && PP_OBJ_TR && !lobby::launchesWithoutFlame(Stage_Scene)) {
        eng::Transform& model = PP_OBJ->transform();
        const eng::Vec3 to = PP_OBJ_TR->position() - model.position();
        const float gap = glm::length(to), step = lobby::kGlideSpeed * dt;
        model.setPosition(gap <= step ? PP_OBJ_TR->position() : model.position() + to / gap * step);
    }
    // Paten1 leaves the sinking flag up when it raises this one, so the climb's net speed is
    // kClimbSpeed minus kSinkSpeed.
    if (PP_OBJ_TR && PP_OBJ_TR_UP) PP_OBJ_TR->translate({0, lobby::kClimbSpeed * dt, 0});
    if (PP_OBJ_TR && PP_OBJ_TR_DOWN) PP_OBJ_TR->translate({0, -lobby::kSinkSpeed * dt, 0});
}

void NEXT_SCENE::tap(std::string_view name) {
    if (name == "STAGE_START") {
        launch();
    } else if (name == "POUSE") {
        world().loadScene("LOBBY");
    } else if (name == "NEXT") {
        data::saveRecord();
        if (LOBBY_animator) LOBBY_animator->setTrigger("LOBBY_2");
    } else if (name == "BACK") {
        if (LOBBY_animator) LOBBY_animator->setTrigger("LOBBY_3");
    }
}

// The scene check comes before launching_ is set, so after the notice the player can still start
// another stage. Once it is set, further taps on "STAGE_START" do nothing.
void NEXT_SCENE::launch() {
    if (launching_) return;
    // A stage without a scene would leave the player on a black screen.
    if (!world().hasScene(Stage_Scene)) {
        eng::logWarning("stage '" + Stage_Scene + "' has no scene yet");
        startSequence("COMING_SOON_C");
        return;
    }
    launching_ = true;
    data::PlayerData* record = data::record();
    if (GameManager* manager = GameManager::instance.get(); manager && record) {
        // The answer may arrive after this component is gone, so the callback holds a reference it
        // can test instead of a bare this.
        eng::Ref<NEXT_SCENE> self(this);
        manager->ReportTotalScore(record->TOTAL_SCORE, [self](bool ok) {
            if (self) self->log_ = services::boolText(ok);
        });
    }
    // Swiping is switched off so that the screens cannot slide away during the launch.
    if (MOVE_SLIDE_MG) MOVE_SLIDE_MG->setActive(false);
    if (record) PP_OBJ = lobby::findAny(world(), "P_" + std::to_string(data::planeToFly(record->PP_NUMBER)));
    if (PP_OBJ && !PP_OBJ->activeInHierarchy()) PP_OBJ.reset();  // only the chosen, shown model flies
    if (record) record->ST_NUMBER_d = Stage_Scene;
    data::saveRecord();
    startSequence("Paten1");
}

// The launch point sinks first while the model glides after it; then the model becomes its child
// and is carried along by the climb.
eng::Sequence NEXT_SCENE::Paten1() {
    PP_OBJ_TR_DOWN = true;
    if (BLACK_SCREEN) BLACK_SCREEN->setActive(true);
    co_await eng::wait(lobby::kLaunchSink);
    if (PP_OBJ && PP_OBJ_TR) PP_OBJ->setParent(&PP_OBJ_TR->object(), true);
    if (!lobby::launchesWithoutFlame(Stage_Scene) && PP_OBJ_FIRE) PP_OBJ_FIRE->setActive(true);
    PP_OBJ_TR_UP = true;
    co_await eng::wait(lobby::kLaunchClimb);
    // Loading can still fail here. As launching_ is set by now, the notice then ends by reloading
    // the lobby.
    if (!world().loadScene(Stage_Scene)) startSequence("COMING_SOON_C");
}

eng::Sequence NEXT_SCENE::COMING_SOON_C() {
    if (COMING_SOON) COMING_SOON->setActive(true);
    co_await eng::wait(lobby::kComingSoonTime);
    if (COMING_SOON) COMING_SOON->setActive(false);
    if (launching_) world().loadScene("LOBBY");  // a launch under way cannot be undone in place
}

// ---- swipe between the two screens

void MOVE_SLIDE::describe(eng::TypeBuilder<MOVE_SLIDE>& t) {
    t.field("test", &MOVE_SLIDE::test)
        .field("ab", &MOVE_SLIDE::ab)
        .field("A", &MOVE_SLIDE::A)
        .field("B", &MOVE_SLIDE::B)
        .field("distance", &MOVE_SLIDE::distance)
        .field("WORLD_MAP_BACK", &MOVE_SLIDE::WORLD_MAP_BACK)
        .field("a88", &MOVE_SLIDE::a88)
        .field("height_ON", &MOVE_SLIDE::height_ON)
        .field("LAYERMASK", &MOVE_SLIDE::LAYERMASK)
        .field("LIEFT_ON", &MOVE_SLIDE::LIEFT_ON)
        .field("LOBBY_animator", &MOVE_SLIDE::LOBBY_animator);
    t.sequence("height", &MOVE_SLIDE::height);
}

void MOVE_SLIDE::onFrame() {
    // The swipe measured by the last samples applies before this frame's release can cancel it.
    if (LOBBY_animator) {
        const float rigHeight = LOBBY_animator->transform().localPosition().y;
        // The rig's height tells which screen is showing, so a swipe counts only in the direction
        // that leads to the other one. Resetting distance makes a swipe fire its trigger once, and
        // stopping the sampling keeps a pending sample from setting it again.
        if (distance >= lobby::kSwipe && rigHeight < lobby::kScreenHeight) {
            LOBBY_animator->setTrigger("LOBBY_2");
            distance = 0;
            stopSequence("height");
        } else if (distance <= -lobby::kSwipe && rigHeight > lobby::kScreenHeight) {
            LOBBY_animator->setTrigger("LOBBY_3");
            distance = 0;
            stopSequence("height");
        }
    }
    eng::Input& in = world().input();
    if (in.pointerHeld())
        if (eng::Camera* camera = world().mainCamera())
            transform().setPosition(camera->screenToWorldPoint(in.pointerPosition(), ab));
    if (in.pointerPressed()) startSequence("height");
    // A release before the second sample leaves distance at the 0 set by height, so a touch
    // shorter than twice test seconds is no swipe.
    if (in.pointerReleased()) {
        height_ON = false;
        stopSequence("height");
    }
}

// Samples this object's position, which onFrame keeps under the held pointer, after test and again
// after twice test seconds. The sign gives the direction: x going from 1.5 to 4 yields 2.5, the
// way back -2.5.
eng::Sequence MOVE_SLIDE::height() {
    distance = 0;
    height_ON = true;
    co_await eng::wait(test);
    sampleA_ = transform().position();
    if (A) A->setPosition(sampleA_);
    co_await eng::wait(test);
    sampleB_ = transform().position();
    if (B) B->setPosition(sampleB_);
    distance = sampleB_.x - sampleA_.x;
}

#include "services/game_manager.h"

#include <type_traits>

#include "data/data_manager.h"

namespace {
constexpr float kHideAfter = 2;

// A duplicated completion must not act twice.
template <class... A>
std::function<void(A...)> once(std::type_identity_t<std::function<void(A...)>> fn) {
    auto used = std::make_shared<bool>(false);
    return [fn = std::move(fn), used](A... a) {
        if (*used) return;
        *used = true;
        fn(std::move(a)...);
    };
}

// A local save that reads: without one, the record in memory was never loaded or saved
// (defaults, or whatever followed an unreadable file) and must not replace the cloud copy.
bool localSaveReads(DataManager& store) {
    const std::optional<std::string> text = store.world().storage().readText(store.filename);
    std::string error;
    if (text && data::recordFromJson(*text, &error)) return true;
    eng::logWarning("cloud upload refused: no local save '" + store.filename + "' that reads" +
                    (error.empty() ? "" : " (" + error + ")"));
    return false;
}
}  // namespace

namespace services {
// A downloaded record must say whose it is: a text without the marker ("{}") would
// otherwise read as a new record and replace the player's progress with defaults.
std::optional<data::PlayerData> cloudRecordFromBytes(std::string_view bytes, std::string* error) {
    std::optional<eng::Json> j = eng::parseJsonBounded(bytes, error, {kMaxCloudBytes, 64});
    if (!j) return std::nullopt;
    if (!j->is_object() || !j->contains("PHO")) {
        *error = "no record marker";
        return std::nullopt;
    }
    // Filled as a local value, so a text that fails the checks leaves the player's record
    // untouched. Only the presence of PHO has been tested by now; onSlotRead compares its value.
    data::PlayerData record;
    if (!data::applyRecordJson(*j, record, error)) return std::nullopt;
    return record;
}
}  // namespace services

void GameManager::describe(eng::TypeBuilder<GameManager>& t) {
    // These strings are the names the engine knows the members by. startSequence("Hide") depends
    // on the one registered here, so the two must change together.
    t.field("Status_Display", &GameManager::Status_Display)
        .field("SAVE_ON", &GameManager::SAVE_ON)
        .field("GP_Sign_ON", &GameManager::GP_Sign_ON)
        .field("myData_Binary", &GameManager::myData_Binary)
        .field("saveName", &GameManager::saveName)
        .sequence("Hide", &GameManager::Hide);
    t.call("GooglePlay_SignIn", &GameManager::GooglePlay_SignIn)
        .call("Save", &GameManager::Save)
        .call("Load", &GameManager::Load)
        .call("PlayLogout", &GameManager::PlayLogout);
}

void GameManager::onCreate() {
    // A second manager stops here without a client. The instance checks in onStart and onFrame
    // keep it from signing in or pumping later.
    if (!claimInstance(*this)) return;
    object().keepAcrossLoads();
    ids_ = services::readPlatformIds(world());
    // A client installed before creation is kept, and the default is made only when there is none.
    if (!client_) setClient(services::makeDefaultPlatform(world()));
}

void GameManager::setClient(std::shared_ptr<services::GamesPlatform> c) {
    client_ = std::move(c);
    eng::World* w = &world();
    // Without a clock the platform's now() is 0, and a completion stamped with frame 0 could fall
    // due in the very frame of its call. The lambda holds a plain World pointer, so the client
    // must not use the clock after the world is gone.
    client_->setClock([w] { return w->time().frame; });
    GP_Sign_ON = client_->signedIn();
}

void GameManager::onStart() {
    if (instance.get() == this) GooglePlay_SignIn();
}

void GameManager::onFrame() {
    if (instance.get() == this && client_) client_->pump(world().time().frame);
}

const std::string& GameManager::statusText() const {
    // A static empty string gives the returned reference something lasting to point at when there
    // is no label.
    static const std::string none;
    return Status_Display ? Status_Display->text : none;
}

void GameManager::status(const std::string& text) {
    eng::logInfo("cloud status: " + text);
    if (!Status_Display) return;
    // Hide switches the label's object off, so every new message has to switch it on again.
    Status_Display->object().setActive(true);
    Status_Display->text = text;
}

eng::Sequence GameManager::Hide() {
    co_await eng::wait(kHideAfter);
    // The label is tested after the wait, since it may have gone away in the meantime.
    if (Status_Display) Status_Display->object().setActive(false);
}

void GameManager::GooglePlay_SignIn() {
    if (!client_) return;
    status("Signing In...");
    client_->activate({.savedGames = true});
    // The completion runs in a later frame, when this manager may no longer exist. The Ref is
    // tested there instead of relying on a raw this.
    eng::Ref<GameManager> self(this);
    client_->authenticate(once<bool, std::string>([self](bool ok, std::string error) {
        if (!self) return;
        if (ok) {
            self->GP_Sign_ON = true;
            self->status("Sign In Successful. :)");
        } else {
            eng::logWarning("sign-in failed: " + error);
            self->status("Sign In Failed. :(");
            self->startSequence("Hide");
        }
    }));
}

void GameManager::PlayLogout() {
    if (client_) client_->signOut();
    GP_Sign_ON = false;
}

void GameManager::Save() {
    DataManager* store = DataManager::instance.get();
    // client_ is tested first because cloudReachable dereferences it. Being offline or signed out
    // ends the call without a status message.
    if (!client_ || !store || !cloudReachable()) return;
    status("Saving...");
    store->data = data::recordToJson(store->nowPlayer);
    myData_Binary = store->data;
    eng::Ref<GameManager> self(this);
    // Commits to the slot in myGame, which Load's open step fills in. The bytes are the record in
    // memory as serialised just above.
    client_->commitSavedGame(myGame, myData_Binary,
                             once<services::Status, services::SavedGame>([self](services::Status s, services::SavedGame) {
                                 if (!self) return;
                                 self->status(s == services::Status::Success ? "Save Successful." : "Save Failed.");
                                 self->startSequence("Hide");
                             }));
}

void GameManager::Load() {
    if (!client_ || !cloudReachable()) return;
    if (Status_Display) Status_Display->object().setActive(true);
    status("Loading...");
    eng::Ref<GameManager> self(this);
    client_->openSavedGame(
        saveName, once<services::Status, services::SavedGame>([self](services::Status s, services::SavedGame game) {
            if (!self || s != services::Status::Success) return;  // the line keeps "Loading..."
            self->myGame = game;
            self->client_->readSavedGame(game, once<services::Status, std::string>([self](services::Status rs,
                                                                                          std::string bytes) {
                                             if (self) self->onSlotRead(rs, bytes);
                                         }));
        }));
}

void GameManager::onSlotRead(services::Status s, const std::string& bytes) {
    DataManager* store = DataManager::instance.get();
    // A slot holding what no read can use fails a download, and an upload replaces it.
    const bool damaged = s == services::Status::Damaged;
    if ((s != services::Status::Success && !damaged) || !store) return;
    backup_ = store->nowPlayer;
    store->data_BACKUP = data::recordToJson(backup_);
    if (damaged && !SAVE_ON) {
        eng::logWarning("cloud record refused: the slot cannot be read");
        store->data.clear();
        return failurePath();
    }
    // The download is outside input: bounded before it is parsed, range-checked like the
    // local file, and never in the record in memory until it is known to be ours.
    std::optional<data::PlayerData> downloaded;
    if (SAVE_ON) {
        // An upload overwrites the slot whatever it holds, so a damaged slot can be mended.
        store->data = bytes.size() > services::kMaxCloudBytes ? std::string() : bytes;
    } else if (bytes.size() > services::kMaxCloudBytes) {
        eng::logWarning("cloud record refused: " + std::to_string(bytes.size()) + " bytes");
        store->data.clear();
        return failurePath();
    } else {
        store->data = bytes;
    }
    if (!SAVE_ON && !bytes.empty()) {
        std::string error;
        downloaded = services::cloudRecordFromBytes(bytes, &error);
        if (!downloaded) {
            eng::logWarning("cloud record refused: " + error);
            return failurePath();
        }
    }
    status("Loading Successful");
    startSequence("Hide");
    if (SAVE_ON) {
        // The record in memory goes up, never the file read back over it: the file is older
        // when its last write failed (a full disk), and rereading it would lose that progress.
        if (!localSaveReads(*store)) return failurePath();
        Save();
    } else if (!downloaded) {
        failurePath();  // an empty slot
    } else if (downloaded->PHO != data::kRecordMarker) {
        eng::logWarning("cloud record refused: it is not a record of this game");
        failurePath();
    } else {
        store->nowPlayer = std::move(*downloaded);
        store->SaveData();
        world().loadScene("LOBBY");
    }
}

// Puts back the record held before the download, not a fresh one. It relies on onSlotRead having
// filled backup_ first; called earlier, it would overwrite the progress with a stale or blank
// copy.
void GameManager::failurePath() {
    status("Failed To Load Data. Using Default");
    startSequence("Hide");
    if (DataManager* store = DataManager::instance.get()) store->nowPlayer = backup_;
}

// True means only that the score was handed to the platform, and the outcome comes later through
// done. When the result is false, done is not called.
bool GameManager::ReportTotalScore(std::int64_t score, std::function<void(bool)> done) {
    if (!client_ || !cloudReachable()) return false;
    client_->reportScore(ids_.leaderboard_num, score, std::move(done));
    return true;
}

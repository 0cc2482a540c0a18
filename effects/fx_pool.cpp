/*
 * Plays named effects from one shared set of particle emitters. On creation the pool turns its
 * recipe children into a list of layers, each an emitter with a count and scale; play then looks a
 * recipe up by name, emits its layers and adds the sound and shake. The live pool publishes itself
 * as the instance, through which the free function and the small trigger components reach it. With
 * no live pool, an effect request does nothing and returns false.
 */
#include "effects/fx_pool.h"

#include <algorithm>
#include <cmath>

#include "effects/sound_board.h"
#include "stage/main_ctrl.h"

// ---------------------------------------------------------------- FX_RECIPE

void FX_RECIPE::describe(eng::TypeBuilder<FX_RECIPE>& t) {
    t.field("emitters", &FX_RECIPE::emitters)
        .field("counts", &FX_RECIPE::counts)
        .field("scales", &FX_RECIPE::scales)
        .field("sound", &FX_RECIPE::sound)
        .field("shake", &FX_RECIPE::shake);
}

// ---------------------------------------------------------------- FX_POOL

void FX_POOL::onCreate() {
    // Starts from an empty list, so running creation again cannot double the recipes.
    recipes_.clear();
    for (const auto& child : object().children()) {
        const FX_RECIPE* r = child->getComponent<FX_RECIPE>();
        if (!r) continue;
        Recipe recipe{child->name(), {}, r->sound, r->shake};
        for (size_t i = 0; i < r->emitters.size(); ++i) {
            eng::ParticleSystem* e = emitter(r->emitters[i]);
            if (!e) {
                eng::logError("FX_POOL: recipe '" + child->name() + "' names no emitter '" + r->emitters[i] + "'");
                continue;
            }
            // The three lists run in parallel by index and may differ in length: a missing count
            // means 0 particles, a missing scale means 1. Counts are clamped to between 0 and the
            // emitter's capacity.
            const int count = i < r->counts.size() ? std::clamp(r->counts[i], 0, eng::ParticleSystem::kMaxCapacity) : 0;
            const float scale = i < r->scales.size() ? r->scales[i] : 1.0f;
            recipe.layers.push_back({eng::Ref<eng::ParticleSystem>(*e), count, scale});
        }
        // A recipe is kept even when none of its emitters were found, so its sound and shake still
        // work.
        recipes_.push_back(std::move(recipe));
    }
}

void FX_POOL::onActivate() {
    // The live pool serves: the one of a scene being left hands over to the next scene's.
    if (instance && instance.get() != this && instance->live())
        eng::logWarning("FX_POOL on '" + object().name() + "': another pool is live; this one takes over");
    instance.reset(this);
}

void FX_POOL::onDeactivate() {
    // Clears the reference only if it is still this pool's. When the next scene's pool has already
    // taken over, the old one leaving must not wipe it out.
    if (instance.get() == this) instance.reset();
}

// Searches direct children only. A child with the right name but no particle system is passed
// over, and the search goes on.
eng::ParticleSystem* FX_POOL::emitter(std::string_view name) const {
    for (const auto& child : object().children())
        if (child->name() == name)
            if (auto* ps = child->getComponent<eng::ParticleSystem>()) return ps;
    return nullptr;
}

bool FX_POOL::play(std::string_view effect, const eng::Vec3& position, float scale, const eng::Vec3& velocity) {
    const auto found = std::find_if(recipes_.begin(), recipes_.end(), [&](const Recipe& r) { return r.name == effect; });
    if (found == recipes_.end()) {
        // Remembers each unknown name, so an effect requested every frame logs its error once
        // instead of flooding the log.
        if (std::find(unknown_.begin(), unknown_.end(), effect) == unknown_.end()) {
            unknown_.emplace_back(effect);
            eng::logError("FX_POOL: no effect '" + std::string(effect) + "'");
        }
        return false;
    }
    // The caller's scale multiplies the layer's own: a layer of 0.5 played at 2 emits at 1. An
    // emitter freed since creation is skipped, and the other layers still play.
    for (const Layer& l : found->layers)
        if (eng::ParticleSystem* e = l.emitter.get()) e->emitAt(position, l.count, l.scale * scale, velocity);
    if (!found->sound.empty()) effects::playSound(found->sound);
    if (found->shake)
        if (eng::SceneObject* rig = world().find("MAIN_CTRL"))
            if (auto* mc = rig->getComponent<MAIN_CTRL>()) mc->startSequence("EP_DEAD_PATTEN");
    // True means the recipe was found, not that particles appeared.
    return true;
}

bool effects::playEffect(std::string_view effect, const eng::Vec3& position, float scale) {
    FX_POOL* pool = FX_POOL::instance.get();
    return pool && pool->play(effect, position, scale);
}

// ---------------------------------------------------------------- FX_PLAY

void FX_PLAY::describe(eng::TypeBuilder<FX_PLAY>& t) { t.field("effect", &FX_PLAY::effect).field("scale", &FX_PLAY::scale); }

// Plays at each activation, so an object that is switched off and on again repeats its effect.
void FX_PLAY::onActivate() { effects::playEffect(effect, transform().position(), scale); }

// ---------------------------------------------------------------- FX_TWINKLE

void FX_TWINKLE::describe(eng::TypeBuilder<FX_TWINKLE>& t) {
    t.field("effect", &FX_TWINKLE::effect).field("interval", &FX_TWINKLE::interval);
}

void FX_TWINKLE::onFrame() {
    wait_ -= world().time().deltaTime;
    if (wait_ > 0) return;
    // A zero or hostile interval plays once a frame at most, never in a loop.
    wait_ = std::isfinite(interval) && interval > 0 ? interval : 0;
    // The wait restarts from the full interval, and time overrun in this frame is dropped: at
    // interval 0.5, a wait that reached -0.02 goes back to 0.5, not 0.48.
    effects::playEffect(effect, transform().position());
}

// ---------------------------------------------------------------- MUZZLE_FX

void MUZZLE_FX::describe(eng::TypeBuilder<MUZZLE_FX>& t) {
    t.field("effect", &MUZZLE_FX::effect).field("sound", &MUZZLE_FX::sound);
}

void MUZZLE_FX::fired() {
    // An empty name means no effect or no sound, and skipping it here keeps the pool from logging
    // it as unknown.
    if (!effect.empty()) effects::playEffect(effect, transform().position());
    if (!sound.empty()) effects::playSound(sound);
}

void effects::shotFired(eng::SceneObject& launcher) {
    // A launcher without this component, or with it disabled, fires silently and without an
    // effect.
    if (MUZZLE_FX* m = launcher.getComponent<MUZZLE_FX>(); m && m->enabled()) m->fired();
}

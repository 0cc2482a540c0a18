/*
 * Turns the stored sound preferences into the world's audio state and starts audio sources.
 * Volumes go from the preferences through volume() and unit() into world.audio(), both together
 * when the hub is created or one at a time through a setter. Taps and the hub players reach the
 * three shared sources through AOUDIO_PUBLIC::instance and do nothing while there is no hub,
 * whereas AUDIO_PLAY_0 and SETACTIVE play a source on their own object. The off switch takes
 * effect through world.audio().paused, which AOUDIO_STOP sets on start and playTapSound checks.
 */
#include "effects/sound.h"

#include <algorithm>

namespace {
// An empty reference is skipped, so a hub slot left unset or an object without a source stays
// silent.
void play(const eng::Ref<eng::AudioSource>& source) {
    if (source) source->play();
}

// Takes the object's own source afresh, so a copy plays its own and not its original's.
void playOwn(eng::Component& self, eng::Ref<eng::AudioSource>& audioSource) {
    audioSource = self.object().getComponent<eng::AudioSource>();
    play(audioSource);
}
}  // namespace

std::string effects::soundSwitch(eng::World& world) { return world.preferences().getString(kSoundSwitchKey, "ON"); }

// The match is exact: "off" or any other text leaves the sound on.
bool effects::soundSwitchedOff(eng::World& world) { return soundSwitch(world) == "OFF"; }

namespace {
float unit(double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); }

float volume(eng::World& world, const char* key, const char* percentKey, int percentDefault) {
    const eng::Preferences& prefs = world.preferences();
    // The inner lookup supplies the default of the outer one. Dividing by 100.0 keeps the
    // fraction: with neither key stored, a default of 70 gives 0.7, and a stored percent of 150
    // gives 1.5, which unit() cuts to 1.
    return unit(prefs.getNumber(key, prefs.getInt(percentKey, percentDefault) / 100.0));
}
}  // namespace

float effects::musicVolume(eng::World& world, int percentDefault) {
    return volume(world, kMusicVolumeKey, kMusicPercentKey, percentDefault);
}

float effects::effectsVolume(eng::World& world, int percentDefault) {
    return volume(world, kEffectsVolumeKey, kEffectsPercentKey, percentDefault);
}

// Writes no preference, so a default used here is not stored as if the player had chosen it.
void effects::applySoundVolumes(eng::World& world, int musicDefault, int effectsDefault) {
    world.audio().musicVolume = musicVolume(world, musicDefault);
    world.audio().effectsVolume = effectsVolume(world, effectsDefault);
}

void effects::setMusicVolume(eng::World& world, float value) {
    // The percent key is left as it was; volume() looks at this key first, so the new value wins
    // from now on.
    world.preferences().setNumber(kMusicVolumeKey, unit(value));
    world.audio().musicVolume = unit(value);
}

void effects::setEffectsVolume(eng::World& world, float value) {
    world.preferences().setNumber(kEffectsVolumeKey, unit(value));
    world.audio().effectsVolume = unit(value);
}

void effects::playTapSound(eng::World& world) {
    if (world.audio().paused) return;
    if (AOUDIO_PUBLIC* hub = AOUDIO_PUBLIC::instance.get()) hub->AOUDIO_PLAY_TRACK_3();
}

// ---------------------------------------------------------------- AOUDIO_PUBLIC

void AOUDIO_PUBLIC::describe(eng::TypeBuilder<AOUDIO_PUBLIC>& t) {
    t.field("audioSource_1", &AOUDIO_PUBLIC::audioSource_1)
        .field("audioSource_2", &AOUDIO_PUBLIC::audioSource_2)
        .field("audioSource_3", &AOUDIO_PUBLIC::audioSource_3)
        .field("MusicVolume", &AOUDIO_PUBLIC::MusicVolume)
        .field("EffectsVolume", &AOUDIO_PUBLIC::EffectsVolume);
    t.call("AOUDIO_PLAY_TRACK_1", &AOUDIO_PUBLIC::AOUDIO_PLAY_TRACK_1)
        .call("AOUDIO_PLAY_TRACK_2", &AOUDIO_PUBLIC::AOUDIO_PLAY_TRACK_2)
        .call("AOUDIO_PLAY_TRACK_3", &AOUDIO_PUBLIC::AOUDIO_PLAY_TRACK_3);
}

void AOUDIO_PUBLIC::onCreate() {
    // A hub made by a later load of its scene stays inert and dies with that scene.
    if (!claimInstance(*this)) return;
    if (object().parent())
        eng::logWarning("AOUDIO_PUBLIC on '" + object().name() + "' is not a root; it will not survive a scene load");
    object().keepAcrossLoads();
    // Reached only by the hub that claimed the instance, so a duplicate's own defaults do not
    // replace the volumes in use.
    effects::applySoundVolumes(world(), MusicVolume, EffectsVolume);
}

void AOUDIO_PUBLIC::AOUDIO_PLAY_TRACK_1() { play(audioSource_1); }
void AOUDIO_PUBLIC::AOUDIO_PLAY_TRACK_2() { play(audioSource_2); }
void AOUDIO_PUBLIC::AOUDIO_PLAY_TRACK_3() { play(audioSource_3); }

// ---------------------------------------------------------------- hub players

void AOUDIO_PUBLIC_PLAY::onActivate() {
    if (AOUDIO_PUBLIC* hub = AOUDIO_PUBLIC::instance.get()) hub->AOUDIO_PLAY_TRACK_1();
}

void AOUDIO_PUBLIC_PLAY_2::onActivate() {
    if (AOUDIO_PUBLIC* hub = AOUDIO_PUBLIC::instance.get()) hub->AOUDIO_PLAY_TRACK_2();
}

// ---------------------------------------------------------------- own players

void AUDIO_PLAY_0::onActivate() { playOwn(*this, audioSource); }

void AOUDIO_STOP::onStart() {
    // Only when the player switched sound off: pausing unconditionally would
    // silence a player whose switch says "ON", with the menu showing sound on.
    if (effects::soundSwitchedOff(world())) world().audio().paused = true;
}

void SETACTIVE::describe(eng::TypeBuilder<SETACTIVE>& t) {
    // startSequence() asks for this sequence by the same string, so the two must change together.
    t.sequence("VIBRATION", &SETACTIVE::VIBRATION);
    t.call("Destroy1", &SETACTIVE::Destroy1);
}

// The countdown does not depend on the sound: without a source the object still switches itself
// off.
void SETACTIVE::onActivate() {
    startSequence("VIBRATION");
    playOwn(*this, audioSource);
}

void SETACTIVE::onStart() { startSequence("VIBRATION"); }

// Deactivates and does not destroy, so the object can be activated again for another round.
void SETACTIVE::Destroy1() { object().setActive(false); }

eng::Sequence SETACTIVE::VIBRATION() {
    co_await eng::wait(0.7f);
    object().setActive(false);
}

#pragma once
// Sound components: the process-wide sound hub and the small players that
// sound on activation, and the start-up application of the sound switch.
#include <string>

#include "data/singleton.h"
#include "engine/engine.h"

namespace effects {
// The player's sound switch, the preference "AOUDIO_STOP": "OFF" silences all
// sound; a missing key counts as "ON".
inline constexpr const char* kSoundSwitchKey = "AOUDIO_STOP";
std::string soundSwitch(eng::World& world);  // "ON" or "OFF" as stored
bool soundSwitchedOff(eng::World& world);

// The player's volumes, 0 to 1: music is every source marked `music`, effects
// are all the others. A missing or unreadable key gives the older percent key
// of the same volume, then the default.
inline constexpr const char* kMusicVolumeKey = "music_volume";
inline constexpr const char* kEffectsVolumeKey = "effects_volume";
inline constexpr const char* kMusicPercentKey = "MUSIC_VOLUME";  // earlier versions: percent
inline constexpr const char* kEffectsPercentKey = "EFFECTS_VOLUME";
// Reads both preferences into the world's sound state; the defaults are in percent.
void applySoundVolumes(eng::World& world, int musicDefault, int effectsDefault);
// The volume as stored (or fallen back to), 0..1.
float musicVolume(eng::World& world, int percentDefault = 70);
float effectsVolume(eng::World& world, int percentDefault = 100);
// Stores a volume (clamped to 0..1) and applies it at once.
void setMusicVolume(eng::World& world, float volume);
void setEffectsVolume(eng::World& world, float volume);
// The tap of any on-screen control: the hub's third source, nothing while sound is switched off.
void playTapSound(eng::World& world);
}  // namespace effects

// The sound hub: three sources that survive scene loads, reached as AOUDIO_PUBLIC::instance.
class AOUDIO_PUBLIC : public eng::Component, public data::Singleton<AOUDIO_PUBLIC> {
public:
    eng::Ref<eng::AudioSource> audioSource_1;  // played by AOUDIO_PUBLIC_PLAY
    eng::Ref<eng::AudioSource> audioSource_2;  // played by AOUDIO_PUBLIC_PLAY_2
    eng::Ref<eng::AudioSource> audioSource_3;  // played by button taps
    int MusicVolume = 70;     // percent, until the player sets "MUSIC_VOLUME"
    int EffectsVolume = 100;  // percent, until the player sets "EFFECTS_VOLUME"

    static void describe(eng::TypeBuilder<AOUDIO_PUBLIC>& t);

    void onCreate() override;

    void AOUDIO_PLAY_TRACK_1();  // play source 1
    void AOUDIO_PLAY_TRACK_2();  // play source 2
    void AOUDIO_PLAY_TRACK_3();  // play source 3
};

// Plays the hub's first source on every activation.
class AOUDIO_PUBLIC_PLAY : public eng::Component {
public:
    void onActivate() override;
};

// Plays the hub's second source on every activation.
class AOUDIO_PUBLIC_PLAY_2 : public eng::Component {
public:
    void onActivate() override;
};

// Plays its own sound source on every activation.
class AUDIO_PLAY_0 : public eng::Component {
public:
    void onActivate() override;

private:
    eng::Ref<eng::AudioSource> audioSource;  // its own, taken at each activation
};

// Applies the player's sound switch on start: pauses all sound when it is off.
class AOUDIO_STOP : public eng::Component {
public:
    void onStart() override;
};

// Effect object: sounds and switches itself off 0.7 s after each activation.
class SETACTIVE : public eng::Component {
public:
    static void describe(eng::TypeBuilder<SETACTIVE>& t);

    void onActivate() override;
    void onStart() override;

    void Destroy1();  // switch off at once

    eng::Sequence VIBRATION();  // switch off after 0.7 s

private:
    eng::Ref<eng::AudioSource> audioSource;  // its own, taken at each activation
};

#include "content/SoundEffects.h"

#include <cmath>
#include <string>

namespace tarvokan {

namespace {

using engine::SoundGroup;
using engine::SoundVariation;
using engine::ToneLayer;
using engine::Wave;

// The arguments run gain then attack so that attack can have a default, while ToneLayer takes
// attack before gain; keep the swap when adding a field. Equal start and end frequencies hold one
// pitch.
ToneLayer Tone(Wave wave, float startHz, float endHz, float delay, float duration, float gain, float attack = 0.004f) {
    return ToneLayer{wave, startHz, endHz, delay, duration, attack, gain};
}

// For noise the two frequency fields carry a filter cutoff moving from start to end, not a pitch.
// The default attack is half that of Tone.
ToneLayer Noise(float cutoffStartHz, float cutoffEndHz, float delay, float duration, float gain, float attack = 0.002f) {
    return ToneLayer{Wave::Noise, cutoffStartHz, cutoffEndHz, delay, duration, attack, gain};
}

// Notes one after another, each `step` seconds after the last and lasting `length`.
std::vector<ToneLayer> Arpeggio(Wave wave, std::initializer_list<float> notesHz, float step, float length, float gain) {
    // Notes overlap when length exceeds step. In "Prestige" (step 0.08, length 0.35) they start at
    // 0, 0.08, 0.16 and 0.24 and the last ends at 0.59.
    std::vector<ToneLayer> layers;
    float delay = 0.0f;
    for (float hz : notesHz) {
        layers.push_back(Tone(wave, hz, hz, delay, length, gain));
        delay += step;
    }
    return layers;
}

// Adds layers without shifting them: their delays still count from the start of the whole sound.
// "Victory" therefore gives its closing chord 0.36, three steps of 0.12, to land just as the third
// note ends.
std::vector<ToneLayer> Join(std::vector<ToneLayer> first, std::initializer_list<ToneLayer> more) {
    first.insert(first.end(), more);
    return first;
}

// Leaves the pitch fields at SoundGroup's defaults; EggSounds sets them afterwards for the one
// group that varies.
SoundGroup Group(std::string name, std::vector<SoundVariation> variations) {
    SoundGroup group;
    group.name = std::move(name);
    group.variations = std::move(variations);
    return group;
}

// The mix: an effect's level in dB over its layers as written. The moments that matter (the special,
// the victory, a level-up, a hatch, the guide's voice) sit at least 3 dB over the music playing at the
// time (about -21 dBFS RMS); the UI clicks stay as written; each attack is raised until the enemy's,
// played at 0.3, is heard under the music, as far as its peak allows (-1 dBFS at full volume).
float Gain(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

SoundVariation AtGain(float decibels, SoundVariation variation) {
    variation.gain = Gain(decibels);
    return variation;
}

SoundGroup AtGain(float decibels, SoundGroup group) {
    for (SoundVariation& variation : group.variations) variation.gain = Gain(decibels);
    return group;
}

SoundGroup MiscUI() {
    return Group("MiscUI",
                 {
                     {"ClickPop", {Tone(Wave::Sine, 900, 500, 0, 0.07f, 0.6f), Noise(4000, 2000, 0, 0.02f, 0.15f)}},
                     {"ClickPop2", {Tone(Wave::Sine, 1200, 700, 0, 0.08f, 0.55f), Noise(5000, 3000, 0, 0.02f, 0.12f)}},
                     {"Paper", {Noise(3000, 1500, 0, 0.18f, 0.35f, 0.02f), Noise(6000, 4000, 0.06f, 0.12f, 0.2f, 0.01f)}},
                     {"Popup", {Tone(Wave::Sine, 400, 900, 0, 0.15f, 0.5f), Tone(Wave::Triangle, 800, 1400, 0.05f, 0.13f, 0.3f)}},
                     {"PopupClose", {Tone(Wave::Sine, 900, 400, 0, 0.14f, 0.5f), Tone(Wave::Triangle, 1200, 700, 0.03f, 0.1f, 0.2f)}},
                     {"BattleStart",
                      {Tone(Wave::Square, 220, 220, 0, 0.12f, 0.25f), Tone(Wave::Square, 330, 330, 0.1f, 0.12f, 0.25f),
                       Tone(Wave::Square, 440, 440, 0.2f, 0.3f, 0.25f), Noise(400, 150, 0.2f, 0.3f, 0.3f)}},
                     {"Prestige", Join(Arpeggio(Wave::Triangle, {523.3f, 659.3f, 784.0f, 1046.5f}, 0.08f, 0.35f, 0.35f),
                                       {Tone(Wave::Sine, 2093, 2093, 0.32f, 0.5f, 0.15f, 0.05f)})},
                     // Our own: the game is better with a sound for these moments.
                     AtGain(2.5f, {"Victory", Join(Arpeggio(Wave::Square, {523.3f, 659.3f, 784.0f}, 0.12f, 0.12f, 0.22f),
                                      {Tone(Wave::Square, 1046.5f, 1046.5f, 0.36f, 0.45f, 0.22f),
                                       Tone(Wave::Triangle, 523.3f, 523.3f, 0.36f, 0.45f, 0.3f)})}),
                     {"Defeat",
                      {Tone(Wave::Triangle, 392, 370, 0, 0.25f, 0.4f), Tone(Wave::Triangle, 330, 311, 0.25f, 0.25f, 0.4f),
                       Tone(Wave::Triangle, 262, 220, 0.5f, 0.6f, 0.45f)}},
                     AtGain(4.5f, {"LevelUp", {Tone(Wave::Sine, 500, 1500, 0, 0.25f, 0.45f), Tone(Wave::Triangle, 1000, 1000, 0.2f, 0.1f, 0.3f),
                                  Tone(Wave::Triangle, 1500, 1500, 0.3f, 0.2f, 0.3f)}}),
                     {"Potion", {Tone(Wave::Sine, 300, 700, 0, 0.08f, 0.4f), Tone(Wave::Sine, 350, 800, 0.09f, 0.08f, 0.4f),
                                 Tone(Wave::Sine, 400, 900, 0.18f, 0.1f, 0.4f), Noise(2000, 4000, 0, 0.28f, 0.08f, 0.05f)}},
                     AtGain(5.5f, {"Special", {Tone(Wave::Saw, 200, 1200, 0, 0.35f, 0.22f, 0.02f), Noise(2000, 6000, 0.05f, 0.3f, 0.18f, 0.05f),
                                  Tone(Wave::Sine, 1200, 1600, 0.3f, 0.2f, 0.3f)}}),
                 });
}

// One short call each, so the ten dinosaurs sound like ten animals.
SoundGroup Greeting(const char* dinosaur, Wave wave, float startHz, float endHz, float length, float answerHz) {
    // The answer starts at 60% of the call and lasts 70% of its length, so it overlaps the call's
    // end and outlasts it. For "Iguanodon" (0.3 seconds, answer 500 Hz) it runs from 0.18 to 0.39
    // and falls to 450 Hz. The std::string is needed because two character pointers cannot be
    // added.
    return Group(std::string(dinosaur) + "Greeting",
                 {{"Call",
                   {Tone(wave, startHz, endHz, 0, length, 0.35f, 0.03f),
                    Tone(Wave::Sine, answerHz, answerHz * 0.9f, length * 0.6f, length * 0.7f, 0.25f, 0.02f)}}});
}

// The first argument becomes part of the group's name, as in "TRexTwoGreeting", so its spelling
// matters. The numbers are start and end frequency, length in seconds, then the answer's
// frequency.
std::vector<SoundGroup> Greetings() {
    return {
        Greeting("Iguanodon", Wave::Triangle, 300, 420, 0.3f, 500),
        Greeting("Pteranodon", Wave::Saw, 1400, 1900, 0.25f, 1700),
        Greeting("Triceratops", Wave::Square, 160, 130, 0.35f, 200),
        Greeting("Parasaurolophus", Wave::Square, 220, 260, 0.5f, 330),
        Greeting("Stegosaurus", Wave::Triangle, 180, 150, 0.35f, 240),
        Greeting("Velociraptor", Wave::Saw, 900, 1300, 0.2f, 1100),
        Greeting("Pachycephalosaurus", Wave::Square, 260, 200, 0.25f, 320),
        Greeting("Brachiosaurus", Wave::Sine, 110, 140, 0.6f, 170),
        Greeting("TRex", Wave::Saw, 140, 90, 0.5f, 110),
        Greeting("TRexTwo", Wave::Saw, 170, 110, 0.45f, 130),
    };
}

std::vector<SoundGroup> Attacks() {
    return {
        AtGain(3.9f, Group("Bite", {{"Snap", {Noise(1500, 800, 0, 0.08f, 0.5f), Tone(Wave::Square, 180, 120, 0, 0.07f, 0.3f)}}})),
        AtGain(5.5f, Group("Charge", {{"Rush", {Noise(300, 1500, 0, 0.3f, 0.5f, 0.08f), Tone(Wave::Sine, 90, 60, 0.22f, 0.12f, 0.5f)}}})),
        Group("Headbutt", {{"Bonk", {Tone(Wave::Sine, 130, 60, 0, 0.16f, 0.7f), Noise(800, 400, 0, 0.05f, 0.4f)}}}),
        AtGain(2.3f, Group("Honk", {{"Honk", {Tone(Wave::Square, 300, 280, 0, 0.25f, 0.3f, 0.02f),
                                 Tone(Wave::Square, 450, 420, 0, 0.25f, 0.15f, 0.02f)}}})),
        AtGain(6.8f, Group("Roar", {{"Roar", {Tone(Wave::Saw, 150, 90, 0, 0.5f, 0.3f, 0.05f), Noise(600, 300, 0, 0.5f, 0.35f, 0.05f)}}})),
        Group("Rumble", {{"Rumble", {Tone(Wave::Sine, 60, 45, 0, 0.5f, 0.7f, 0.05f), Noise(250, 150, 0, 0.5f, 0.4f, 0.05f)}}}),
        AtGain(10.5f, Group("Screech", {{"Screech", {Tone(Wave::Saw, 1500, 2200, 0, 0.3f, 0.2f, 0.02f),
                                       Tone(Wave::Square, 1800, 2400, 0.05f, 0.2f, 0.08f)}}})),
        AtGain(4.2f, Group("Slash", {{"Swish", {Noise(6000, 2000, 0, 0.12f, 0.55f, 0.01f), Tone(Wave::Sine, 2000, 900, 0, 0.08f, 0.15f)}}})),
        Group("Stomp", {{"Stomp", {Tone(Wave::Sine, 90, 40, 0, 0.22f, 0.8f), Noise(300, 120, 0, 0.12f, 0.4f)}}}),
        Group("Thump", {{"Thump", {Tone(Wave::Sine, 140, 70, 0, 0.12f, 0.8f), Noise(600, 300, 0, 0.04f, 0.3f)}}}),
    };
}

std::vector<SoundGroup> TapSounds() {
    // Every press is heard: a soft knock on the gym floor, a punchier hit in the arena. Short, so a play
    // that waits for the last to end keeps fast tapping from piling up.
    return {
        Group("FloorTap", {{"Knock", {Tone(Wave::Sine, 220, 130, 0, 0.06f, 0.26f, 0.002f), Noise(1500, 600, 0, 0.025f, 0.09f, 0.001f)}}}),
        Group("ArenaHit", {{"Hit", {Tone(Wave::Sine, 170, 70, 0, 0.09f, 0.4f, 0.001f), Noise(3500, 1200, 0, 0.04f, 0.22f, 0.001f),
                                    Tone(Wave::Triangle, 330, 200, 0, 0.05f, 0.1f, 0.001f)}}}),
    };
}

std::vector<SoundGroup> EggSounds() {
    // The taps rise from pitch 1 to 2 as the egg weakens (EggHatching's crackPitch plus the damage done).
    SoundGroup tap = Group("EggTap", {{"Tap", {Tone(Wave::Sine, 700, 500, 0, 0.06f, 0.5f), Noise(3000, 2000, 0, 0.03f, 0.3f)}}});
    tap.minPitch = 1.0f;
    tap.maxPitch = 2.0f;
    tap.pitchSteps = 21;
    return {
        tap,
        Group("BigCrack", {{"Crack", {Noise(2500, 800, 0, 0.25f, 0.6f), Tone(Wave::Sine, 150, 80, 0, 0.2f, 0.4f)}}}),
        AtGain(2.5f, Group("Hatch", {{"Hatch", Join(Arpeggio(Wave::Triangle, {600.0f, 800.0f, 1200.0f}, 0.07f, 0.2f, 0.35f),
                                                    {Noise(3000, 1000, 0, 0.15f, 0.4f)})}})),
    };
}

std::vector<SoundGroup> DialogueSounds() {
    // Four blips a little apart, taken in turn, so the guide's voice does not drone on one note.
    std::vector<SoundVariation> voice;
    const float blips[] = {330.0f, 370.0f, 415.0f, 392.0f};
    for (int i = 0; i < 4; ++i) {
        voice.push_back({"Voice" + std::to_string(i + 1), {Tone(Wave::Square, blips[i], blips[i] * 1.05f, 0, 0.06f, 0.18f)}});
    }
    return {
        AtGain(6.0f, Group("DialogueVoice", std::move(voice))),
        Group("DialoguePunctuation", {{"Tick", {Tone(Wave::Triangle, 1200, 1000, 0, 0.05f, 0.35f)}}}),
        Group("DialogueMisc",
              {{"Sparkle", Arpeggio(Wave::Sine, {1568.0f, 2093.0f, 2637.0f, 3136.0f}, 0.07f, 0.25f, 0.2f)},
               {"Rain", {Noise(5000, 3000, 0, 0.9f, 0.2f, 0.15f), Noise(1200, 800, 0.1f, 0.7f, 0.1f, 0.2f)}}}),
    };
}

}  // namespace

engine::SoundBank BuildSoundEffects() {
    engine::SoundBank bank;
    bank.groups.push_back(MiscUI());
    for (std::vector<SoundGroup> part : {EggSounds(), Greetings(), Attacks(), DialogueSounds(), TapSounds()}) {
        for (SoundGroup& group : part) bank.groups.push_back(std::move(group));
    }
    return bank;
}

}  // namespace tarvokan

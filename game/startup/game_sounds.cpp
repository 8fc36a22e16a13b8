// The game's sound slots and music tracks: their files, volumes and copies, and the safe way
// to play a slot by number (a slot that does not exist, as in runs without sounds, is silent).
#include "engine/k_misc_tools.h"
#include "engine/k_sound.h"
#include "game/startup/sound_slots.h"
#include "game/world/game.h"

namespace {

// Fills the game's list of sounds from one table and plays, asks about or stops them by slot
// number, and streams one music track at a time. LoadSounds adds one KSound for each row, so a
// slot's number is its index in the list. The slot functions test the range and the pointer first,
// so they do nothing while the list is empty. PlayMusic replaces the stream object and remembers
// the track's number.
struct SoundSlot {
    SoundSlotId slot;  // the slot's own place in the table
    const char* file;  // null: the slot holds an empty sound
    int volume;
    int copies;
    int volumeAfter;  // -1: keep the load volume
};

constexpr SoundSlot kSoundSlots[kSoundSlotCount] = {
    {kWood03Sound, "sounds\\wood03.ogg", 100, 1, 60},
    {kWood04Sound, "sounds\\wood04.ogg", 100, 1, 60},
    {kWood15Sound, "sounds\\wood15.ogg", 100, 1, 60},
    {kWood16Sound, "sounds\\wood16.ogg", 100, 1, 60},
    {kJump1Sound, "sounds\\jump1.ogg", 100, 1, 60},
    {kJump2Sound, "sounds\\jump2.ogg", 100, 1, 60},
    {kClimb1Sound, "sounds\\climb1.ogg", 40, 4, 60},
    {kGunSound, "sounds\\gun.ogg", 100, 1, 90},
    {kAxeChopSound, "sounds\\axechop.ogg", 90, 3, -1},
    {kRocketSound, "sounds\\rocket.ogg", 90, 2, -1},
    {kExplode1Sound, "sounds\\explode1.ogg", 90, 2, -1},
    {kExplode2Sound, "sounds\\explode2.ogg", 90, 4, -1},
    {kBreakSound, "sounds\\break.ogg", 45, 5, -1},
    {kBallSound, "sounds\\ball.ogg", 90, 5, -1},
    {kEmptySound, nullptr, 0, 0, -1},
    {kConcrete1Sound, "sounds\\concrete1.ogg", 100, 1, 60},
    {kConcrete2Sound, "sounds\\concrete2.ogg", 100, 1, 65},
    {kConcrete3Sound, "sounds\\concrete3.ogg", 100, 1, 60},
    {kConcrete4Sound, "sounds\\concrete4.ogg", 100, 1, 60},
    {kAmmoSound, "sounds\\ammo.ogg", 100, 1, 90},
    {kClickSound, "sounds\\click.ogg", 100, 1, 55},
};

// Every slot stands at its own number.
constexpr bool SlotsInOrder() {
    // A last row left out would leave a zero-filled element with slot 0, so the test would fail at
    // k = 20 and stop the build.
    for (int k = 0; k < kSoundSlotCount; ++k) {
        if (kSoundSlots[k].slot != k) return false;
    }
    return true;
}
static_assert(SlotsInOrder(), "the sound table lists the slots in order");

const char* const kMusicFiles[4] = {
    "sounds\\squadling.ogg",
    "sounds\\squadling_level1.ogg",
    "sounds\\squadling_level2.ogg",
    "sounds\\squadling_level3.ogg",
};

}  // namespace

bool CGame::LoadSounds() {
    for (const SoundSlot& slot : kSoundSlots) {
        KSound* sound = new KSound();
        if (slot.file) {
            sound->LoadSample(KMiscTools::MakeFilePath(slot.file), slot.volume, false,
                              static_cast<int16_t>(slot.copies));
            // Must follow the load: the gun is loaded at 100 and then set to 90, while the axe
            // chop has -1 and keeps its 90.
            if (slot.volumeAfter >= 0) sound->SetVolume(slot.volumeAfter);
        }
        // The empty sound is added as well; without it every later slot would move down one, and
        // 15 would play the sound of 16.
        sounds.push_back(sound);
    }
    return true;
}

void CGame::PlayMusic(int track) {
    // Asking for the current track returns here, so the music carries on without starting again.
    if (track == musicTrack) return;
    if (track < 0 || track > 3) return;
    // The old stream is stopped before its object is deleted; on a first call with a null pointer
    // both steps do nothing.
    StopMusic();
    delete music;
    music = new KSound();
    music->LoadStream(KMiscTools::MakeFilePath(kMusicFiles[track]));
    music->PlayStream(true);
    musicTrack = track;
}

void CGame::StopMusic() {
    if (music && music->IsPlaying()) music->StopStream();
}

void CGame::PlaySoundSlot(int slot) {
    if (slot >= 0 && slot < static_cast<int>(sounds.size()) && sounds[slot]) sounds[slot]->Play();
}

bool CGame::IsSoundSlotPlaying(int slot) {
    if (slot < 0 || slot >= static_cast<int>(sounds.size()) || !sounds[slot]) return false;
    return sounds[slot]->IsPlaying();
}

void CGame::StopSoundSlot(int slot) {
    if (slot >= 0 && slot < static_cast<int>(sounds.size()) && sounds[slot]) {
        sounds[slot]->StopAll();
    }
}

// The game's sound slots, one name each, named after the file the slot plays. The table in
// game_sounds.cpp gives each slot its file, volume and copies; the rest of the game plays a
// slot by these names only.
#pragma once

enum SoundSlotId {
    // Footsteps on anything but concrete: one of the four at random.
    kWood03Sound = 0,
    kWood04Sound = 1,
    kWood15Sound = 2,
    kWood16Sound = 3,
    // A jump's take-off; a landing after a fall or a jump.
    kJump1Sound = 4,
    kJump2Sound = 5,
    // The end of a climbing step; also a dropped heavy block landing.
    kClimb1Sound = 6,
    kGunSound = 7,
    kAxeChopSound = 8,
    kRocketSound = 9,
    // The 3 x 3 explosion and the cross-shaped one.
    kExplode1Sound = 10,
    kExplode2Sound = 11,
    kBreakSound = 12,
    kBallSound = 13,
    // Holds an empty sound: nothing is loaded and nothing plays it.
    kEmptySound = 14,
    // Footsteps on concrete or on the map's last row: one of the four at random. Concrete 1
    // is also a take-off there, 2 a landing on concrete, 4 the end of a climb or a jump on it.
    kConcrete1Sound = 15,
    kConcrete2Sound = 16,
    kConcrete3Sound = 17,
    kConcrete4Sound = 18,
    kAmmoSound = 19,
    kClickSound = 20,
    kSoundSlotCount = 21,
};

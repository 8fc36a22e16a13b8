// CWorldSnapshot: a copy of everything that decides how a level plays on from a moment: the
// map's cells and claims, the soldiers, the running effects, the interface's selection, tool
// mode and counts, the screen's state and scroll, the input globals and the random seed.
// Restoring it puts the game back exactly, so that a search can try many orders from one
// position without replaying from the level's start. WorldFingerprint digests the part of the
// same state that decides the level's outcome.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>
#include <vector>

class CMapCell;
class CSoldier;
class CEffect;
class CPicture;

class CWorldSnapshot {
public:
    CWorldSnapshot();
    ~CWorldSnapshot();
    CWorldSnapshot(const CWorldSnapshot&) = delete;
    CWorldSnapshot& operator=(const CWorldSnapshot&) = delete;

    // Copies the world of g_game and the state around it; false (and nothing kept) when an
    // effect of the world cannot be copied.
    bool Capture();
    // Puts the copy back; the snapshot stays as it was and can be restored again. Nothing
    // happens before a successful Capture.
    void Restore() const;
    bool Empty() const { return !captured; }

private:
    // The plain fields of the game, the interface, the screen and the input, each named once
    // in world_snapshot.cpp; their copies are held here.
    struct PlainFields;

    void Clear();

    bool captured = false;
    std::vector<std::vector<CMapCell*>> cells;
    std::vector<CSoldier*> soldiers;
    std::vector<CEffect*> effects;
    std::vector<CPicture*> icons;
    std::unique_ptr<PlainFields> plain;
    unsigned seed = 1;
};

// A digest of the world's playing state: every cell's type, sides, value, solid byte and
// claim, the soldiers' positions, actions and their progress, the tool mode and counts and
// the selection. A glinting item counts as the item, since the glint changes nothing in play;
// pictures, animation frames, the scroll and the random seed are left out. Two worlds with
// the same digest play on alike, up to sounds, pictures and glints.
uint64_t WorldFingerprint();

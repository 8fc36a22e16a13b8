// CMapCell: one cell of the map: its type, closed sides, value, solid byte and a pool of
// frames borrowed from the game's image table, one of which is picked at random once.
// The grid owns its cells; a cell never frees the image cells it shows.
#pragma once

#include <cstdint>
#include <vector>

class CTile;

// Side flags of a cell: a set bit is a closed side. A closed top is a floor for the cell above.
constexpr int kSideLeft = 1;
constexpr int kSideTop = 2;
constexpr int kSideRight = 4;
constexpr int kSideBottom = 8;
constexpr int kAllSides = kSideLeft | kSideTop | kSideRight | kSideBottom;

// What a cell is, read without a cast: the step of the cells in view asks it of every cell
// every tick.
enum class CMapCellKind : uint8_t { kPlain, kAnimated };

class CMapCell {
public:
    CMapCell() = default;
    virtual ~CMapCell() = default;
    CMapCell& operator=(const CMapCell&) = delete;
    // A copy of the cell as it stands, of its own class, for a snapshot of the world.
    virtual CMapCell* Clone() const { return new CMapCell(*this); }

    virtual void AddFrame(CTile* frame);
    // Takes its frames from a pool that many cells share and that outlives the cell (the
    // empty cells' pool): an empty map cell then costs no list of its own.
    void UseFramePool(const std::vector<CTile*>* pool) { sharedFrames = pool; }
    // Draws the chosen frame at the screen point; an empty pool draws nothing.
    virtual void Draw(int x, int y);
    // Every type but empty (0) and exit (2500) makes the cell solid; nothing clears it.
    virtual void SetType(int value);

    CMapCellKind Kind() const { return kind; }
    int GetType() const { return type; }
    int GetFlags() const { return flags; }
    void SetFlags(int value) { flags = value; }
    bool HasFlags(int mask) const { return (flags & mask) == mask; }
    int GetValue() const { return value; }
    void SetValue(int v) { value = v; }
    uint8_t IsSolid() const { return solid; }
    void SetSolid(uint8_t v) { solid = v; }
    // The frames the cell picks from: its own or the shared pool.
    const std::vector<CTile*>& Frames() const { return sharedFrames ? *sharedFrames : frames; }
    // The chosen frame; image 0 of the table for an empty pool (and then nothing is chosen).
    CTile* GetFrame();

    int frameIndex = -1;
    int type = 0;
    int flags = 0;
    // Cells that no rule gives a value keep 0: they are never a target of shots and digs.
    int value = 0;
    uint8_t solid = 0;

protected:
    explicit CMapCell(CMapCellKind kind) : kind(kind) {}
    CMapCell(const CMapCell&) = default;
    void PickFrame();

private:
    std::vector<CTile*> frames;
    const std::vector<CTile*>* sharedFrames = nullptr;
    CMapCellKind kind = CMapCellKind::kPlain;
};

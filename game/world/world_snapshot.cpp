// The world snapshot: deep copies of cells, soldiers, effects and icons, the plain fields
// around them, and the digest of the playing state.
#include "game/world/world_snapshot.h"

#include <tuple>

#include "game/control/input_hook.h"
#include "game/control/screen.h"
#include "game/drawing/animated_tile.h"
#include "game/effects/effect.h"
#include "game/ui/interface.h"
#include "game/ui/picture.h"
#include "game/world/cell_codes.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"
#include "game/world/soldier.h"
#include "platform/crt.h"

namespace {

template <typename T>
void DeleteAll(std::vector<T*>& items) {
    for (T* item : items) delete item;
    items.clear();
}

// FNV-1a over the bytes of 64-bit words; every field is a word of its own, so no two fields
// share bits.
struct Digest {
    uint64_t value = 1469598103934665603ull;
    void Add(int64_t word) {
        for (int i = 0; i < 8; ++i) {
            value ^= static_cast<uint64_t>(word >> (8 * i)) & 0xFF;
            value *= 1099511628211ull;
        }
    }
};

// The plain fields a snapshot keeps, each named once, in three groups by their part in the
// digest. The snapshot's copy is made of the groups' types, Capture copies each group, Restore
// assigns it back and the digest reads the first two: a field added to a group is copied, put
// back and (in the first two) digested, with nothing else to change.

// The map's size: digested before the cells.
auto MapSizeFields() {
    return std::tie(g_game->rows, g_game->columns);
}
// The selection, the tool mode and counts and the screen state: digested after the effects.
auto PlayFields() {
    return std::tie(g_interface.selectedIndex, g_interface.toolMode, g_toolJustChosen,
                    g_interface.bullets, g_interface.axes, g_interface.blocks, g_interface.rockets,
                    g_screen.state);
}
// Kept and put back, left out of the digest: the claims (digested with their cells), the
// level's text and place in the list, the intro box, the scroll and fade, and the input.
auto KeptFields() {
    return std::tie(g_game->occupied, g_game->levelText, g_game->infoLines, g_game->levelIndex,
                    g_interface.introBoxShown, g_screen.scrollX, g_screen.scrollY, g_screen.targetX,
                    g_screen.targetY, g_screen.nextState, g_screen.fadeLevel, g_screen.fadeStep,
                    g_flashBullets, g_flashAxes, g_flashRockets, g_flashBlocks, g_dragPressX,
                    g_dragPressY, g_dragScrollX, g_dragScrollY, g_showCursor);
}

// The values of a group of fields, for their copy.
template <typename... T>
std::tuple<T...> ValuesOf(const std::tuple<T&...>& fields) {
    return fields;
}

template <typename... T>
void AddAll(Digest& digest, const std::tuple<T&...>& fields) {
    std::apply([&digest](const T&... field) { (digest.Add(field), ...); }, fields);
}

}  // namespace

struct CWorldSnapshot::PlainFields {
    decltype(ValuesOf(MapSizeFields())) mapSize;
    decltype(ValuesOf(PlayFields())) play;
    decltype(ValuesOf(KeptFields())) kept;
};

CWorldSnapshot::CWorldSnapshot() = default;

CWorldSnapshot::~CWorldSnapshot() {
    Clear();
}

void CWorldSnapshot::Clear() {
    for (auto& line : cells) DeleteAll(line);
    cells.clear();
    DeleteAll(soldiers);
    DeleteAll(effects);
    DeleteAll(icons);
    captured = false;
}

bool CWorldSnapshot::Capture() {
    Clear();
    for (CEffect* effect : g_game->effects) {
        CEffect* copy = effect->Clone();
        if (!copy) {
            Clear();
            return false;
        }
        effects.push_back(copy);
    }
    cells.resize(g_game->cells.size());
    for (size_t r = 0; r < g_game->cells.size(); ++r) {
        cells[r].reserve(g_game->cells[r].size());
        for (CMapCell* cell : g_game->cells[r]) cells[r].push_back(cell->Clone());
    }
    for (const auto& soldier : g_game->soldiers) soldiers.push_back(soldier->Clone());
    for (CPicture* icon : g_interface.icons) icons.push_back(new CPicture(*icon));
    if (!plain) plain.reset(new PlainFields());
    plain->mapSize = MapSizeFields();
    plain->play = PlayFields();
    plain->kept = KeptFields();
    seed = plat::crt_seed();
    captured = true;
    return true;
}

void CWorldSnapshot::Restore() const {
    if (!captured) return;
    g_game->ClearMap(0);
    g_game->cells.resize(cells.size());
    for (size_t r = 0; r < cells.size(); ++r) {
        g_game->cells[r].reserve(cells[r].size());
        for (const CMapCell* cell : cells[r]) g_game->cells[r].push_back(cell->Clone());
    }
    g_game->soldiers.clear();
    for (const CSoldier* soldier : soldiers) {
        g_game->soldiers.push_back(boost::shared_ptr<CSoldier>(soldier->Clone()));
    }
    for (CEffect* effect : g_game->effects) delete effect;
    g_game->effects.clear();
    for (const CEffect* effect : effects) g_game->effects.push_back(effect->Clone());
    g_interface.DeleteIcons();
    for (const CPicture* icon : icons) g_interface.icons.push_back(new CPicture(*icon));
    MapSizeFields() = plain->mapSize;
    PlayFields() = plain->play;
    KeptFields() = plain->kept;

    const int selectedIndex = g_interface.selectedIndex;
    g_interface.selectedSoldier.reset();
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(g_game->soldiers.size())) {
        g_interface.selectedSoldier = g_game->soldiers[selectedIndex];
    }
    plat::crt_srand(seed);
}

uint64_t WorldFingerprint() {
    Digest digest;
    AddAll(digest, MapSizeFields());
    for (size_t r = 0; r < g_game->cells.size(); ++r) {
        for (size_t c = 0; c < g_game->cells[r].size(); ++c) {
            const CMapCell* cell = g_game->cells[r][c];
            int type = cell->type;
            if (IsGlintType(type)) type -= kGlintOffset;
            digest.Add(type);
            digest.Add(cell->flags | cell->solid << 4 | g_game->occupied[r][c] << 5);
            if (!IsGlintType(cell->type)) digest.Add(cell->value);
            if (IsItemTakenType(type)) digest.Add(static_cast<const CAnimatedTile*>(cell)->tick);
        }
    }
    for (const auto& s : g_game->soldiers) {
        for (int64_t v : {s->x, s->y, s->action, s->direction, s->dx, s->dy, s->movedX, s->movedY,
                          s->tick, s->box.GetLeft(), s->box.GetTop()})
            digest.Add(v);
        digest.Add(s->gone | s->busy << 1 | s->selected << 2 | s->willDie << 3);
    }
    digest.Add(static_cast<int64_t>(g_game->effects.size()));
    AddAll(digest, PlayFields());
    return digest.value;
}

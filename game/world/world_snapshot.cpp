// The world snapshot: deep copies of cells, soldiers, effects and icons, the plain fields
// around them, and the digest of the playing state.
#include "game/world/world_snapshot.h"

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

}  // namespace

CWorldSnapshot::~CWorldSnapshot() {
    Clear();
}

void CWorldSnapshot::Clear() {
    for (auto& line : cells) DeleteAll(line);
    cells.clear();
    occupied.clear();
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
    occupied = g_game->occupied;
    for (const auto& soldier : g_game->soldiers) soldiers.push_back(soldier->Clone());
    for (CPicture* icon : g_interface.icons) icons.push_back(new CPicture(*icon));
    rows = g_game->rows;
    columns = g_game->columns;
    levelText = g_game->levelText;
    infoLines = g_game->infoLines;
    levelIndex = g_game->levelIndex;

    selectedIndex = g_interface.selectedIndex;
    toolMode = g_interface.toolMode;
    bullets = g_interface.bullets;
    axes = g_interface.axes;
    blocks = g_interface.blocks;
    rockets = g_interface.rockets;
    introBoxShown = g_interface.introBoxShown;

    scrollX = g_screen.scrollX;
    scrollY = g_screen.scrollY;
    targetX = g_screen.targetX;
    targetY = g_screen.targetY;
    state = g_screen.state;
    nextState = g_screen.nextState;
    fadeLevel = g_screen.fadeLevel;
    fadeStep = g_screen.fadeStep;

    toolJustChosen = g_toolJustChosen;
    flash[0] = g_flashBullets;
    flash[1] = g_flashAxes;
    flash[2] = g_flashRockets;
    flash[3] = g_flashBlocks;
    drag[0] = g_dragPressX;
    drag[1] = g_dragPressY;
    drag[2] = g_dragScrollX;
    drag[3] = g_dragScrollY;
    showCursor = g_showCursor;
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
    g_game->occupied = occupied;
    g_game->soldiers.clear();
    for (const CSoldier* soldier : soldiers) {
        g_game->soldiers.push_back(boost::shared_ptr<CSoldier>(soldier->Clone()));
    }
    for (CEffect* effect : g_game->effects) delete effect;
    g_game->effects.clear();
    for (const CEffect* effect : effects) g_game->effects.push_back(effect->Clone());
    g_interface.DeleteIcons();
    for (const CPicture* icon : icons) g_interface.icons.push_back(new CPicture(*icon));
    g_game->rows = rows;
    g_game->columns = columns;
    g_game->levelText = levelText;
    g_game->infoLines = infoLines;
    g_game->levelIndex = levelIndex;

    g_interface.selectedIndex = selectedIndex;
    g_interface.selectedSoldier.reset();
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(g_game->soldiers.size())) {
        g_interface.selectedSoldier = g_game->soldiers[selectedIndex];
    }
    g_interface.toolMode = toolMode;
    g_interface.bullets = bullets;
    g_interface.axes = axes;
    g_interface.blocks = blocks;
    g_interface.rockets = rockets;
    g_interface.introBoxShown = introBoxShown;

    g_screen.scrollX = scrollX;
    g_screen.scrollY = scrollY;
    g_screen.targetX = targetX;
    g_screen.targetY = targetY;
    g_screen.state = state;
    g_screen.nextState = nextState;
    g_screen.fadeLevel = fadeLevel;
    g_screen.fadeStep = fadeStep;

    g_toolJustChosen = toolJustChosen;
    g_flashBullets = flash[0];
    g_flashAxes = flash[1];
    g_flashRockets = flash[2];
    g_flashBlocks = flash[3];
    g_dragPressX = drag[0];
    g_dragPressY = drag[1];
    g_dragScrollX = drag[2];
    g_dragScrollY = drag[3];
    g_showCursor = showCursor;
    plat::crt_srand(seed);
}

uint64_t WorldFingerprint() {
    Digest digest;
    digest.Add(g_game->rows);
    digest.Add(g_game->columns);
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
    for (int64_t v :
         {g_interface.selectedIndex, g_interface.toolMode, int{g_toolJustChosen},
          g_interface.bullets, g_interface.axes, g_interface.blocks, g_interface.rockets})
        digest.Add(v);
    digest.Add(g_screen.state);
    return digest.value;
}

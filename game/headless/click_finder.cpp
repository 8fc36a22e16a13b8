// The clicks a player makes: a free point of a soldier or an icon (no other icon, and where
// there is a choice no soldier, over it), tried from the box's middle outwards, and the drags
// that bring an out-of-view target into the view on a large map first.
#include "game/headless/click_finder.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/control/screen.h"
#include "game/headless/fake_messages.h"
#include "game/headless/replay.h"
#include "game/ui/interface.h"
#include "game/ui/picture.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/soldier.h"

namespace {

bool InClient(int x, int y) {
    return x >= 1 && y >= 1 && x < g_screenWidth && y < g_screenHeight;
}

bool OnAnyIcon(int x, int y, const CPicture* except, bool markerFree) {
    for (CPicture* icon : g_interface.icons) {
        if (icon == except) continue;
        if (markerFree && icon->GetType() == kIconMarker) continue;
        if (icon->GetBox()->ContainsScreenPoint(x, y)) return true;
    }
    return false;
}

bool OnAnySoldier(int x, int y) {
    for (const auto& soldier : g_game->soldiers) {
        if (soldier->GetBox()->ContainsScreenPoint(x, y)) return true;
    }
    return false;
}

bool Selectable(const CSoldier& soldier) {
    return soldier.gone == 0 && soldier.action != kDead;
}

// The screen point of the box nearest its middle (in steps across and down) that passes the
// test, if any; of equally near ones the first in reading order. The points are tried ring by
// ring outwards from the middle, so a free middle costs one test instead of the whole box.
template <typename Test>
bool FindPoint(const CBoundingBox& box, Test test, int& outX, int& outY) {
    const int left = box.GetScreenLeft();
    const int right = box.GetScreenRight();
    const int top = box.GetScreenTop();
    const int bottom = box.GetScreenBottom();
    if (left > right || top > bottom) return false;
    const int cx = (left + right) / 2;
    const int cy = (top + bottom) / 2;
    const int farthest = std::max(cx - left, right - cx) + std::max(cy - top, bottom - cy);
    auto tryPoint = [&](int x, int y) {
        if (x < left || x > right || !InClient(x, y) || !test(x, y)) return false;
        outX = x;
        outY = y;
        return true;
    };
    for (int distance = 0; distance <= farthest; ++distance) {
        for (int y = std::max(top, cy - distance); y <= std::min(bottom, cy + distance); ++y) {
            const int across = distance - std::abs(y - cy);
            if (tryPoint(cx - across, y)) return true;
            if (across > 0 && tryPoint(cx + across, y)) return true;
        }
    }
    return false;
}

CPicture* FindToolbarIcon(int type) {
    for (CPicture* icon : g_interface.icons) {
        if (icon->GetType() == type) return icon;
    }
    return nullptr;
}

// Clicks a free point of the icon's box: no other icon (the inactive marker aside) holds it,
// and, where there is a choice, no soldier either.
bool ClickIconBox(CPicture* icon) {
    const bool toolMode = g_interface.toolMode != kToolNone;
    const CBoundingBox box = *icon->GetBox();
    int x = 0;
    int y = 0;
    auto free = [&](int px, int py) {
        return !OnAnyIcon(px, py, icon, toolMode) && !OnAnySoldier(px, py);
    };
    auto alone = [&](int px, int py) { return !OnAnyIcon(px, py, icon, toolMode); };
    if (!FindPoint(box, free, x, y) && !FindPoint(box, alone, x, y)) return false;
    SendClick(x, y);
    return true;
}

}  // namespace

CPicture* FindIcon(int type, int row, int column) {
    for (CPicture* icon : g_interface.icons) {
        if (icon->GetType() != type) continue;
        if (icon->GetBox()->GetLeft() == column * g_tileWidth &&
            icon->GetBox()->GetTop() == row * g_tileHeight) {
            return icon;
        }
    }
    return nullptr;
}

bool CReplayRunner::BringIntoView(int worldX, int worldY, int margin) {
    for (int attempt = 0; attempt < 40; ++attempt) {
        const int sx = WorldToScreenX(worldX);
        const int sy = WorldToScreenY(worldY);
        const bool inX = sx >= margin && sx < g_screenWidth - margin;
        const bool inY = sy >= margin && sy < g_screenHeight - margin - g_tileHeight;
        if (inX && inY) return true;
        // The drag that would put the point in the middle of the view, cut to what one drag
        // inside the client area can do.
        int dx = inX ? 0 : sx - g_screenWidth / 2;
        int dy = inY ? 0 : sy - g_screenHeight / 2;
        const int reachX = g_screenWidth / 2 - 20;
        const int reachY = g_screenHeight / 2 - 20;
        if (dx > reachX) dx = reachX;
        if (dx < -reachX) dx = -reachX;
        if (dy > reachY) dy = reachY;
        if (dy < -reachY) dy = -reachY;
        // Dragging the pointer by -d moves the scroll by +d. The drag starts and ends right of
        // the screen's left margin, where the input hook ignores moves.
        bool pressed = false;
        for (int py = 2; py < g_screenHeight - 1 && !pressed; py += 7) {
            for (int px = kScrollMargin + 2; px < g_screenWidth - 1 && !pressed; px += 7) {
                const int ex = px - dx;
                const int ey = py - dy;
                if (ex <= kScrollMargin || ey < 1 || ex >= g_screenWidth || ey >= g_screenHeight)
                    continue;
                if (OnAnyIcon(px, py, nullptr, false) || OnAnySoldier(px, py)) continue;
                const int beforeX = g_screen.scrollX;
                const int beforeY = g_screen.scrollY;
                SendMove(px, py, false);
                SendPress(px, py);
                SendMove(ex, ey, true);
                SendRelease(ex, ey);
                pressed = true;
                if (g_screen.scrollX == beforeX && g_screen.scrollY == beforeY) return false;
            }
        }
        if (!pressed) return false;
    }
    return false;
}

bool CReplayRunner::ClickSoldier(int index, std::string& why) {
    if (index < 0 || index >= static_cast<int>(g_game->soldiers.size())) {
        why = "no such soldier";
        return false;
    }
    CSoldier* target = g_game->soldiers[index].get();
    if (!Selectable(*target)) {
        why = "the soldier is saved or dead";
        return false;
    }
    const bool toolMode = g_interface.toolMode != kToolNone;
    // The point must not reach an icon first, nor an earlier soldier the click would choose.
    auto test = [&](int x, int y) {
        if (OnAnyIcon(x, y, nullptr, toolMode)) return false;
        for (int j = 0; j < index; ++j) {
            const CSoldier& other = *g_game->soldiers[j];
            if (Selectable(other) && other.box.ContainsScreenPoint(x, y)) return false;
        }
        return true;
    };
    for (int pass = 0; pass < 2; ++pass) {
        int x = 0;
        int y = 0;
        if (FindPoint(target->box, test, x, y)) {
            SendClick(x, y);
            return true;
        }
        const CBoundingBox& box = target->box;
        if (pass == 0 && !BringIntoView((box.GetLeft() + box.GetRight()) / 2,
                                        (box.GetTop() + box.GetBottom()) / 2, 60)) {
            break;
        }
    }
    why = "no free point of the soldier can be clicked";
    return false;
}

bool CReplayRunner::ClickIcon(int type, int row, int column, std::string& why) {
    for (int pass = 0; pass < 2; ++pass) {
        CPicture* icon = FindIcon(type, row, column);
        if (!icon) {
            why = "no such icon at that cell";
            return false;
        }
        if (ClickIconBox(icon)) return true;
        if (pass == 0 && !BringIntoView(column * g_tileWidth + g_tileWidth / 2,
                                        row * g_tileHeight + g_tileHeight / 2, 60)) {
            break;
        }
    }
    why = "no free point of the icon can be clicked";
    return false;
}

bool CReplayRunner::ClickToolbar(int type, std::string& why) {
    CPicture* icon = FindToolbarIcon(type);
    if (!icon) {
        why = "the toolbar has no such icon";
        return false;
    }
    if (ClickIconBox(icon)) return true;
    why = "the toolbar icon cannot be clicked";
    return false;
}

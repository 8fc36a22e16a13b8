// The screen controller: main loop, the update with its play tick, the render's frame, the
// scroll's easing and clamping, and the fade. The soldier being updated is held here for the
// length of its update, since a loss inside it replaces the soldier list.
#include "game/control/screen.h"

#include <boost/shared_ptr.hpp>

#include "engine/k_graphic.h"
#include "engine/k_input.h"
#include "engine/k_window.h"
#include "game/effects/effect.h"
#include "game/ui/interface.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/soldier.h"

void CScreen::Run() {
    do {
        KWindow::PumpMessage();
        Update();
        Render();
    } while (!KWindow::IsQuitRequested());
}

void CScreen::Update() {
    // Without a window there is no message to pump and no system cursor to show.
    if (g_hwnd) {
        KWindow::PumpMessage();
        if (KInput::GetMouseY() < 0) {
            KInput::ShowMouse();
        } else {
            KInput::HideMouse();
        }
    }
    if (state == kStatePlay) {
        PlayTick();
        return;
    }
    if (state == kStateFade) {
        const double sum = static_cast<double>(fadeLevel) + static_cast<double>(fadeStep);
        fadeLevel = static_cast<float>(sum);
        if (sum < 0.0) {
            state = nextState;
            nextState = kStateNone;
        }
    }
}

void CScreen::ScrollKeys() {
    if (KInput::IsKeyDown(kKeyLeft)) SetScrollTarget(targetX - g_tileWidth / 4, targetY);
    if (KInput::IsKeyDown(kKeyRight)) SetScrollTarget(targetX + g_tileWidth / 4, targetY);
    if (KInput::IsKeyDown(kKeyUp)) SetScrollTarget(targetX, targetY - g_tileHeight / 4);
    if (KInput::IsKeyDown(kKeyDown)) SetScrollTarget(targetX, targetY + g_tileHeight / 4);
}

int CScreen::Ease(int scroll, int target, double easing) {
    if (scroll == target) return scroll;
    const int d = target - scroll;
    int step = static_cast<int>(d * easing);
    if (step == 0) step = scroll < target ? 1 : -1;
    if (d > 2 || d < -2) return scroll + step;
    return target;
}

void CScreen::PlayTick() {
    ScrollKeys();
    scrollX = Ease(scrollX, targetX, easing);
    scrollY = Ease(scrollY, targetY, easing);
    if (!g_game) return;
    for (size_t i = 0; i < g_game->soldiers.size(); ++i) {
        // Our own reference: a loss reloads the level inside this soldier's update.
        boost::shared_ptr<CSoldier> soldier = g_game->soldiers[i];
        soldier->Update();
    }
    for (size_t i = 0; i < g_game->effects.size(); ++i) g_game->effects[i]->Update();
    std::vector<CEffect*>& effects = g_game->effects;
    bool allDone = !effects.empty();
    for (CEffect* effect : effects) allDone = allDone && effect->IsDone();
    if (allDone) {
        for (CEffect* effect : effects) delete effect;
        effects.clear();
    }
    g_game->UpdateFallingTiles();
    g_interface.RebuildIcons();
}

void CScreen::Render() {
    const int mouseX = KInput::GetMouseX();
    const int mouseY = KInput::GetMouseY();
    KGraphic::DrawRect(0, 0, static_cast<float>(g_screenWidth), static_cast<float>(g_screenHeight),
                       0, 0, 0, 1);
    const bool mapShown = MapShown();
    if (mapShown && g_game) g_game->DrawMap(scrollX, scrollY);
    g_interface.Draw();
    // The pointer shows its drag frame only over the map's own screens, never in a fade.
    const bool dragFrame = g_showCursor && mapShown && state != kStateFade;
    g_interface.DrawPointer(mouseX, mouseY, dragFrame ? 1 : 0);
    if (state == kStateFade) {
        KGraphic::DrawRect(0, 0, static_cast<float>(g_screenWidth),
                           static_cast<float>(g_screenHeight), 0.01f, 0.01f, 0.01f, fadeLevel);
    }
    KWindow::Flip(1, 1);
}

bool MapScrolls(const CGame& game) {
    return game.columns > kStillMapColumns || game.rows > kStillMapRows;
}

bool CScreen::MapShown() const {
    return state == kStatePlay || state == kStateGameMenuRising || state == kStateGameMenu ||
           state == kStateGameMenuSinking || (state == kStateFade && nextState == kStatePlay);
}

void CScreen::SetScrollTarget(int x, int y) {
    if (g_game && !MapScrolls(*g_game)) return;
    const int columns = g_game ? g_game->columns : 0;
    const int rows = g_game ? g_game->rows : 0;
    const int maxX = columns * g_tileWidth - g_screenWidth + kScrollMargin;
    if (x > maxX) x = maxX;
    if (x < -kScrollMargin) x = -kScrollMargin;
    const int maxY = (rows + 1) * g_tileHeight - g_screenHeight + g_tileHeight / 2;
    if (y > maxY) y = maxY;
    if (y < -kScrollMargin) y = -kScrollMargin;
    targetX = x;
    targetY = y;
}

void CScreen::CentreOn(const CSoldier& soldier) {
    const CBoundingBox& box = soldier.box;
    SetScrollTarget(box.GetLeft() - g_screenWidth / 2, box.GetTop() - g_screenHeight / 2);
}

void CScreen::SetScroll(int x, int y) {
    SetScrollTarget(x, y);
    scrollX = targetX;
    scrollY = targetY;
}

void CScreen::FadeIn() {
    nextState = state;
    state = kStateFade;
    fadeLevel = 0.98f;
    fadeStep = -0.03f;
}

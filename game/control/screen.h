// CScreen: the screen controller: the main loop (one update and one frame per pass), the
// screen state, the map's scroll easing toward its clamped target, and the fade. One exists,
// g_screen. The play tick (Update in state 4) needs no window, picture or sound device.
#pragma once

#include <cstdint>

// Screen states.
enum ScreenState {
    kStateIntro = 1,
    kStateMenuSliding = 2,
    kStateMainMenu = 3,
    kStatePlay = 4,
    kStateFade = 6,
    kStateNone = 7,
    kStateMissionFailed = 8,
    kStateLevelSelect = 9,
    kStateOptions = 11,
    kStateGameMenuRising = 12,
    kStateGameMenu = 13,
    kStateGameMenuSinking = 14,
    kStateMissionComplete = 15,
};

class CGame;
class CSoldier;

// A map of more than 14 columns or more than 11 rows scrolls: it can be dragged and scrolled
// with the arrow keys, and the toolbar offers the next soldier. A smaller one stays still.
constexpr int kStillMapColumns = 14;
constexpr int kStillMapRows = 11;
bool MapScrolls(const CGame& game);

// How far the view may scroll past the map's left, top and right edges, in pixels. A pointer
// move that near the screen's left edge drags nothing.
constexpr int kScrollMargin = 16;

class CScreen {
public:
    CScreen() = default;
    virtual ~CScreen() = default;
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    void Run();
    void Update();
    void Render();
    int GetScrollX() const { return scrollX; }
    int GetScrollY() const { return scrollY; }
    void SetScrollTarget(int x, int y);
    void SetScroll(int x, int y);
    // Moves the view toward the soldier: its box's top-left corner in the middle of the screen.
    void CentreOn(const CSoldier& soldier);
    void FadeIn();
    // The map is drawn in play, under the in-game menu and in a fade into play.
    bool MapShown() const;

    int scrollX = -kScrollMargin;
    int scrollY = -kScrollMargin;
    int state = kStateIntro;
    int targetX = -kScrollMargin;
    int targetY = -kScrollMargin;
    float fadeLevel = 0.0f;
    float fadeStep = 0.0f;
    double easing = 0.2;
    int nextState = kStateNone;

private:
    void PlayTick();
    void ScrollKeys();
    static int Ease(int scroll, int target, double easing);
};

extern CScreen g_screen;
// Set by the input hook while a drag of the map may run; the pointer then shows its second frame.
extern uint8_t g_showCursor;

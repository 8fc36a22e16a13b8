// The headless player's runner: starting a level, the passes of the main loop run without a
// window, the judging of the level's end, and the commands given at their ticks through the
// clicks and keys a player makes.
#include "game/headless/replay.h"

#include "game/control/input_hook.h"
#include "game/control/screen.h"
#include "game/ui/interface.h"
#include "game/world/game.h"
#include "game/world/soldier.h"
#include "platform/crt.h"

// Plays one level text until it is decided by taking turns between commands and passes. Run calls
// Start, then gives the commands whose tick has come through Apply and lets Tick run one pass,
// after which Judge turns the screen's state into an outcome. The world played is the one behind
// g_game, g_screen and g_interface, so two runners would share it. Once the outcome has left
// kRunning, Tick does nothing until Start or Resume sets it back.
const char* OutcomeName(CReplayOutcome outcome) {
    switch (outcome) {
        case CReplayOutcome::kWon:
            return "won";
        case CReplayOutcome::kLost:
            return "lost";
        case CReplayOutcome::kFailed:
            return "failed";
        default:
            return "running";
    }
}

CReplayRunner::CReplayRunner() {
    if (g_game && g_game->images.empty()) g_game->BuildImageTable();
}

void CReplayRunner::Start(const std::string& levelText, unsigned seed) {
    // Seeded before LoadLevel, so that draws from this generator during loading and play repeat
    // for the same seed.
    plat::crt_srand(seed);
    g_game->levelTexts.assign(1, levelText);
    g_game->levelIndex = 0;
    g_toolJustChosen = 0;
    g_dragPressX = 0;
    g_dragPressY = 0;
    g_showCursor = 0;
    g_game->LoadLevel(levelText);
    g_interface.introBoxShown = 0;
    g_screen.state = kStatePlay;
    g_screen.nextState = kStateNone;
    ticks = 0;
    outcome = CReplayOutcome::kRunning;
    held = g_game->soldiers;
    saved = 0;
    dead = 0;
}

void CReplayRunner::Tick() {
    if (outcome != CReplayOutcome::kRunning) return;
    // Copying the shared pointers keeps these soldiers alive when the update replaces the game's
    // list; a copy taken after it would hold the reloaded squad.
    held = g_game->soldiers;
    g_screen.Update();
    if (g_screen.MapShown()) g_game->StepCellsInView(g_screen.scrollX, g_screen.scrollY);
    ++ticks;
    Judge();
}

void CReplayRunner::Judge() {
    const int state = g_screen.state;
    // A loss counts from the pass in which the fade towards the failed screen is seen, a win only
    // once the state itself is kStateMissionComplete.
    const bool lost = state == kStateMissionFailed ||
                      (state == kStateFade && g_screen.nextState == kStateMissionFailed);
    if (state == kStateMissionComplete) outcome = CReplayOutcome::kWon;
    if (lost) outcome = CReplayOutcome::kLost;
    // A loss has already put the level back: the squad's end is in the held soldiers.
    const auto& squad = lost ? held : g_game->soldiers;
    saved = 0;
    dead = 0;
    for (const auto& soldier : squad) {
        saved += soldier->gone == 1;
        dead += soldier->action == kDead;
    }
}

void CReplayRunner::Resume(int tickCount) {
    // The world must already be put back, because held is copied from it just below.
    ticks = tickCount;
    outcome = CReplayOutcome::kRunning;
    held = g_game->soldiers;
    saved = 0;
    dead = 0;
}

CReplayResult CReplayRunner::Result() const {
    CReplayResult result;
    result.outcome = outcome;
    result.ticks = ticks;
    result.saved = saved;
    result.dead = dead;
    return result;
}

bool CReplayRunner::Apply(const CReplayCommand& command, std::string& why) {
    switch (command.kind) {
        case CReplayCommand::kSelect:
            return ClickSoldier(command.soldier, why);
        case CReplayCommand::kIcon:
            return ClickIcon(command.iconType, command.row, command.column, why);
        case CReplayCommand::kTool:
            return ClickToolbar(command.iconType, why);
        case CReplayCommand::kRestart:
            return ClickToolbar(kIconRestart, why);
        case CReplayCommand::kMenu:
            return ClickToolbar(kIconMenu, why);
        case CReplayCommand::kNextSoldier:
            return ClickToolbar(kIconNextSoldier, why);
        case CReplayCommand::kKey:
            SendKeyDown(command.key);
            SendKeyUp(command.key);
            return true;
    }
    why = "unknown command";
    return false;
}

CReplayResult CReplayRunner::Run(const std::string& levelText,
                                 const std::vector<CReplayCommand>& commands, int maxTicks) {
    Start(levelText);
    size_t next = 0;
    while (outcome == CReplayOutcome::kRunning) {
        // Only the head of the list is looked at, so commands must be in tick order. With ticks 0,
        // 0 and 5, two are given before the first pass and the third after five passes.
        while (next < commands.size() && commands[next].tick <= ticks) {
            std::string why;
            if (!Apply(commands[next], why)) {
                CReplayResult result = Result();
                result.outcome = CReplayOutcome::kFailed;
                result.failedCommand = static_cast<int>(next);
                result.message = why;
                // A failure at index 3 means that commands 0 to 2 were given, so the index is also
                // the count.
                result.commandsGiven = static_cast<int>(next);
                return result;
            }
            ++next;
        }
        // Tested after the commands, so one due at maxTicks is still given although no pass
        // follows it; the outcome then stays kRunning.
        if (ticks >= maxTicks) break;
        Tick();
    }
    CReplayResult result = Result();
    result.commandsGiven = static_cast<int>(next);
    return result;
}

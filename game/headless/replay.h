// The headless player: it plays a level text with no window, picture or sound device by
// sending the real window messages (presses, moves, releases, key ups) to the input hook
// between play ticks, and reports how the level ended. A solution is a list of commands, each
// named by what a player clicks, with the tick it is given at; the same solution always gives
// the same outcome. It needs g_game with its image table; it never loads a picture.
// Its parts: the solution text (solution_text.h), the made-up messages (fake_messages.h),
// the finding of a click's point (click_finder.h) and the runner here (replay.cpp).
#pragma once

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "game/headless/click_finder.h"
#include "game/headless/fake_messages.h"
#include "game/headless/solution_text.h"

class CPicture;
class CSoldier;

enum class CReplayOutcome { kRunning, kWon, kLost, kFailed };

struct CReplayResult {
    CReplayOutcome outcome = CReplayOutcome::kRunning;
    // Passes run; for a won or lost level, the pass in which it was decided.
    int ticks = 0;
    int saved = 0;
    int dead = 0;
    // For kFailed: the command (index) that could not be given and why.
    int failedCommand = -1;
    std::string message;
    // Commands given by the end of the run: for a won level, those given before the win.
    int commandsGiven = 0;
};

const char* OutcomeName(CReplayOutcome outcome);

class CReplayRunner {
public:
    CReplayRunner();

    // Loads the text as the only level of the list and starts playing it.
    void Start(const std::string& levelText, unsigned seed = 1);
    // One pass of the main loop without a window: the update, then the life of the cells a
    // drawing of the map would step.
    void Tick();
    // Gives one command now, through the input hook; false (with why) when no such click is
    // possible: no such soldier or icon, or no free point of it can be brought into view.
    bool Apply(const CReplayCommand& command, std::string& why);
    CReplayOutcome Outcome() const { return outcome; }
    CReplayResult Result() const;
    int TickCount() const { return ticks; }
    // Plays on from a world put back by a snapshot taken after that many passes of a level
    // still being played.
    void Resume(int tickCount);

    // Starts the level, gives every command at its tick and plays until the level is decided
    // or maxTicks passes have run.
    CReplayResult Run(const std::string& levelText, const std::vector<CReplayCommand>& commands,
                      int maxTicks);

    // Clicks a player can make (click_finder.cpp); false when the target cannot be clicked.
    bool ClickSoldier(int index, std::string& why);
    bool ClickIcon(int type, int row, int column, std::string& why);
    bool ClickToolbar(int type, std::string& why);
    // Drags the map (on a large map) until the world point is at least margin pixels inside
    // the view; false when the scroll cannot move further.
    bool BringIntoView(int worldX, int worldY, int margin);

private:
    void Judge();

    int ticks = 0;
    CReplayOutcome outcome = CReplayOutcome::kRunning;
    // The soldiers as they stood when the last pass began: a loss reloads the level during
    // the pass, and these still tell how the squad ended.
    std::vector<boost::shared_ptr<CSoldier>> held;
    int saved = 0;
    int dead = 0;
};

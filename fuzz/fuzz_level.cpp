// Fuzz entry for level texts: loads the input as a level and plays it for a while with a
// simple player that selects soldiers, chooses tools and clicks the icons offered, all through
// the real input hook. Whatever the text holds, loading and playing must stay inside the map.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_game.h"
#include "game/headless/replay.h"
#include "game/ui/interface.h"
#include "game/ui/picture.h"
#include "game/world/game.h"

namespace {

constexpr int kTicks = 240;
constexpr int kCommandEvery = 6;

// The player's choices come from the input's own bytes, so the fuzzer steers them too.
class Chooser {
public:
    Chooser(const uint8_t* data, size_t size) : data(data), size(size) {}
    unsigned Next() {
        if (size == 0) return 0;
        const unsigned value = data[at % size] * 31u + static_cast<unsigned>(at);
        ++at;
        return value;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

void GiveCommand(CReplayRunner& runner, Chooser& choose) {
    std::string why;
    const unsigned pick = choose.Next();
    const int soldiers = static_cast<int>(g_game->soldiers.size());
    switch (pick % 4) {
        case 0:
            if (soldiers > 0) runner.ClickSoldier(static_cast<int>(choose.Next() % soldiers), why);
            return;
        case 1:
            runner.ClickToolbar(kIconAxesTool + static_cast<int>(choose.Next() % 4), why);
            return;
        default: {
            const std::vector<CPicture*>& icons = g_interface.icons;
            if (icons.empty()) return;
            CPicture* icon = icons[choose.Next() % icons.size()];
            const int type = icon->GetType();
            if (type == kIconMenu) return;  // leaving play ends nothing worth fuzzing
            const int row = icon->GetBox()->GetTop() / 32;
            const int column = icon->GetBox()->GetLeft() / 32;
            runner.ClickIcon(type, row, column, why);
            return;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One game for the whole run, as the program has.
    if (fuzzgame::Folder().empty() || !g_game) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CReplayRunner runner;
    runner.Start(text);
    Chooser choose(data, size);
    for (int tick = 0; tick < kTicks && runner.Outcome() == CReplayOutcome::kRunning; ++tick) {
        if (tick % kCommandEvery == 0) GiveCommand(runner, choose);
        runner.Tick();
    }
    return 0;
}

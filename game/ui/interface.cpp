// The interface object: construction with its initial values, its pictures, the choice of
// the selected soldier and the tool counts. Its drawing and its clicks live elsewhere.
#include "game/ui/interface.h"

#include <limits>

#include "game/drawing/tile.h"
#include "game/ui/picture.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/soldier.h"

CInterface::CInterface() {
    toolMode = 0;
    g_toolJustChosen = 0;
    introCounter = 0;
    introBoxShown = 0;
    // No soldier is selected yet: -1 goes with the empty selectedSoldier, which the drawing code
    // tests before using it.
    selectedIndex = -1;
    // Sized from the globals as they stand before the start-up sets the 32-pixel tiles.
    infoBox.SetWidth(g_screenWidth - 3 * g_tileWidth);
    // The intro box layout places the tool icons and counts upwards from the bottom edge this
    // height gives.
    infoBox.SetHeight(static_cast<int>(g_tileHeight * 3.5));
}

CInterface::~CInterface() {
    DeleteIcons();
}

// The icons vector owns its raw pointers, so they are deleted here; clearing it afterwards keeps a
// later call, such as the destructor's, from deleting them again.
void CInterface::DeleteIcons() {
    for (CPicture* icon : icons) delete icon;
    icons.clear();
}

int CInterface::SaturatingAdd(int count, int n) {
    // Added in 64 bits because the int sum could overflow before it was tested: 2147483647 + 1
    // gives 2147483648 here and is returned as 2147483647.
    const long long sum = static_cast<long long>(count) + n;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// The case order must match the toolbar slots and ToolIconType, since the drawing loops use one k
// for the count, icon and position.
int CInterface::ToolCount(int k) const {
    switch (k) {
        case 0:
            return axes;
        case 1:
            return bullets;
        case 2:
            return rockets;
        case 3:
            return blocks;
        default:
            return 0;
    }
}

void CInterface::ResetCounters() {
    bullets = 0;
    axes = 0;
    blocks = 0;
    rockets = 0;
}

// Without a game or with an index out of range the earlier selection stays; otherwise pointer and
// index change together.
void CInterface::SelectSoldier(int index) {
    if (!g_game || index < 0 || index >= static_cast<int>(g_game->soldiers.size())) return;
    selectedSoldier = g_game->soldiers[index];
    selectedIndex = index;
}

namespace {

void LoadAnimation(CAnimation& animation, std::initializer_list<const char*> files, float zoom) {
    // Frames are dropped first so that loading again replaces the pictures instead of appending to
    // them.
    animation.ClearFrames();
    for (const char* file : files) animation.AddFrame(file);
    animation.SetBlend(1);
    animation.SetZoom(zoom);
}

}  // namespace

void CInterface::LoadImages() {
    CPictureGrid* tiles2 = g_game ? &g_game->tiles2Grid : nullptr;
    iconImages.clear();
    for (int t = 0; t < kIconTypeCount; ++t) {
        // Types 0 to 19 take cells 13 to 32 in order, so type 11 gets cell 24; type 20 jumps to
        // 34, as cell 33 is the cursor's second frame. The list index must equal the icon type,
        // because IconImage looks images up by it.
        const int cell = t < 20 ? 13 + t : 34;
        iconImages.push_back(boost::shared_ptr<CTile>(new CTile(tiles2, cell)));
    }
    background.LoadPictureGridFile("images\\background.png");
    background.SetBlend(1);
    background.SetCellSize(220, 351);
    LoadAnimation(logo, {"images\\logo.png"}, 1.0f);
    LoadAnimation(mainDialog, {"images\\mainDialog.png"}, 1.0f);
    LoadAnimation(titleSmall, {"images\\title_small.png"}, g_tileScale);
    LoadAnimation(notice, {"images\\copyright.png"}, g_tileScale);
    cursor.ClearFrames();
    cursor.SetGrid(tiles2);
    cursor.AddFrame(23);
    cursor.AddFrame(33);
    cursor.SetGridOption(1);
    cursor.SetZoom(g_tileScale);
    cursor.ToggleFlipX();
    LoadAnimation(radioEmpty, {"images\\radio_empty.png"}, 1.0f);
    LoadAnimation(radioRed, {"images\\radio_red.png"}, 1.0f);
    LoadAnimation(radioGreen, {"images\\radio_green.png"}, 1.0f);
    LoadAnimation(clickHere, {"images\\clickHere.png"}, g_tileScale);
    LoadAnimation(levelIntroDialog, {"images\\levelintrodialog.png"}, 1.0f);
    LoadAnimation(checkBox, {"images\\checked.png", "images\\unchecked.png"}, 1.0f);
    LoadAnimation(portrait,
                  {"images\\portrait_1a.png", "images\\portrait_2a.png", "images\\portrait_3.png"},
                  g_tileScale);
    // The second picture comes again after the third, so playing the frames in a loop swings back
    // through it instead of jumping to the first.
    LoadAnimation(clickHereArrow,
                  {"images\\clickhere_arrow1.png", "images\\clickhere_arrow2.png",
                   "images\\clickhere_Arrow3.png", "images\\clickhere_arrow2.png"},
                  g_tileScale);
    LoadAnimation(missionInfo, {"images\\missioninfo.png"}, 1.0f);
    frameTiles.ClearFrames();
    frameTiles.AddFrame("images\\tile_corner.png");
    frameTiles.AddFrame("images\\tile_wall.png");
    frameTiles.AddFrame("images\\tile_wall_2.png");
    // This scale comes from the tile width at the time of loading, so the tile size must be set
    // before this method runs, as StartGame does.
    frameTiles.SetZoom(SpriteScale(g_tileWidth));
    frameTiles.SetBlend(1);
}

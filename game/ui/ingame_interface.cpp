// The play screen's interface over the map: the level's intro box, the bottom frame, the
// command icons and toolbar with their tooltips, the frame ornaments with the tool counts, the
// tutorial hints of the first two levels and faint placeholders for used-up tools. It draws;
// its only state changes are the tool icons' flash counters (TakeToolFlash) and the opacity of
// the shared icon images, as the toolbar shows them.
#include <string>

#include "engine/k_text.h"
#include "game/control/screen.h"
#include "game/drawing/draw_colour.h"
#include "game/drawing/fonts.h"
#include "game/drawing/tile.h"
#include "game/ui/interface.h"
#include "game/ui/interface_layout.h"
#include "game/ui/picture.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/soldier.h"

namespace {

constexpr float kUsedUpAlpha = 0.3f;

CTile* IconImage(std::vector<boost::shared_ptr<CTile>>& images, int type) {
    if (type < 0 || type >= static_cast<int>(images.size())) return nullptr;
    return images[type].get();
}

int LevelIndex() {
    return g_game ? g_game->levelIndex : -1;
}

}  // namespace

void CInterface::DrawPlayScreen(int mouseX, int mouseY) {
    if (introBoxShown) DrawIntroBox();
    DrawMenuFrame();
    DrawPlayIcons(mouseX, mouseY);
    DrawFixedTooltips(mouseX, mouseY);
    DrawMenuOrnaments();
    DrawHint();
    DrawUsedUpTools();
}

void CInterface::DrawIntroBox() {
    const ScreenMetrics m = CurrentMetrics();
    const IntroBoxLayout b =
        ComputeIntroBoxLayout(m, portrait.GetFrameHeight(0), infoBox.GetHeight());
    // Only moved here: its size was fixed when the interface was built.
    infoBox.SetScreenPosition(b.panel.x, b.panel.y);
    missionInfo.Draw(b.panel.x, b.panel.y);
    portrait.DrawFrame(0, b.portrait.x, b.portrait.y);
    if (g_game && g_font8b) {
        for (size_t i = 0; i < g_game->infoLines.size(); ++i) {
            SetBlack();
            g_font8b->DrawString(g_game->infoLines[i].c_str(), b.lineX,
                                 b.firstLineY + b.lineStep * static_cast<int>(i), 0);
        }
    }
    for (int k = 0; k < kToolSlotCount; ++k) {
        CTile* image = IconImage(iconImages, ToolIconType(k));
        if (image) {
            image->SetAlpha(ToolCount(k) == 0 ? kUsedUpAlpha : 1.0f);
            image->Draw(b.tool[k].x, b.tool[k].y);
        }
        char text[kToolCountBuffer];
        FormatToolCount(text, ToolCount(k));
        SetBlack();
        if (g_font8b) g_font8b->DrawString(text, b.count[k].x, b.count[k].y, 0);
    }
    SetWhite();
    const int level = LevelIndex();
    if (!g_font16 || level < 0 || level >= static_cast<int>(g_game->levelNames.size())) return;
    char title[kLevelTitleBuffer];
    FormatLevelTitle(title, level + 1, g_game->levelNames[level]);
    SetBlack();
    g_font16->DrawStringCentered(title, b.shadowX1, m.screenW, b.shadowY, 0);
    SetWhite();
    g_font16->DrawStringCentered(title, 0, m.screenW, b.titleY, 0);
}

void CInterface::DrawPlayIcons(int mouseX, int mouseY) {
    const CSoldier* soldier = selectedSoldier.get();
    // Without a selected soldier (a level without any) only the toolbar shows.
    const bool ruleA = soldier && soldier->busy == 0 && soldier->selected != 0;
    const int level = LevelIndex();
    for (size_t i = 0; i < icons.size(); ++i) {
        CPicture* icon = icons[i];
        const CBoundingBox* box = icon->GetBox();
        const int type = icon->GetType();
        const bool hovered = box->ContainsScreenPoint(mouseX, mouseY);
        const IconDrawPlan plan = PlanIconDraw(type, ruleA, introBoxShown != 0, level, hovered);
        if (TakeToolFlash(type)) icon->SetAlpha(1.0f);
        for (int d = 0; d < plan.draws; ++d) icon->Draw();
        if (!plan.tooltip || !g_font) continue;
        SetWhite();
        g_font->DrawStringCentered(plan.tooltip, box->GetScreenLeft() - 50,
                                   box->GetScreenRight() + 50, box->GetScreenTop() - 5, 0);
    }
}

void CInterface::DrawFixedTooltips(int mouseX, int mouseY) {
    if (!g_font) return;
    for (size_t i = 0; i < icons.size(); ++i) {
        const CBoundingBox* box = icons[i]->GetBox();
        const char* tip =
            FixedIconTooltip(icons[i]->GetType(), box->ContainsScreenPoint(mouseX, mouseY));
        if (!tip) continue;
        SetWhite();
        g_font->DrawStringCentered(tip, box->GetScreenLeft(), box->GetScreenRight(),
                                   box->GetScreenTop() - g_tileHeight / 4, 0);
    }
}

void CInterface::DrawHint() {
    const CSoldier* soldier = selectedSoldier.get();
    if (!soldier) return;
    HintInput in;
    in.levelIndex = LevelIndex();
    in.introBoxShown = introBoxShown != 0;
    in.row = soldier->CentreRow();
    in.column = soldier->CentreColumn();
    in.soldierSelected = soldier->selected != 0;
    in.axes = axes;
    in.toolMode = toolMode;
    in.scrollX = g_screen.scrollX;
    in.scrollY = g_screen.scrollY;
    in.arrowW = clickHereArrow.GetFrameWidth(0);
    in.arrowH = clickHereArrow.GetFrameHeight(0);
    in.labelW = clickHere.GetFrameWidth(0);
    in.labelH = clickHere.GetFrameHeight(0);
    const HintPlacement hint = ComputeHint(CurrentMetrics(), in);
    if (!hint.shown) return;
    clickHere.Draw(hint.label.x, hint.label.y);
    if (hint.flipX) clickHereArrow.ToggleFlipX();
    if (hint.flipY) clickHereArrow.ToggleFlipY();
    clickHereArrow.Draw(hint.arrow.x, hint.arrow.y);
    if (hint.flipX) clickHereArrow.ToggleFlipX();
    if (hint.flipY) clickHereArrow.ToggleFlipY();
}

void CInterface::DrawUsedUpTools() {
    const ScreenMetrics m = CurrentMetrics();
    for (int k = 0; k < kToolSlotCount; ++k) {
        if (ToolCount(k) != 0) continue;
        CTile* image = IconImage(iconImages, PlaceholderIconType(k));
        if (!image) continue;
        // Stays faint until an icon of the same type is drawn at its own opacity.
        image->SetAlpha(kUsedUpAlpha);
        const ScreenPoint at = ToolSlotPosition(m, k);
        image->Draw(at.x, at.y);
    }
}

// Picture-frame animations: the stepping rule, loading frames through the engine, drawing.
#include "game/drawing/animation.h"

#include "engine/k_graphic.h"
#include "engine/k_misc_tools.h"
#include "game/world/coordinates.h"

CAnimation::~CAnimation() {
    ClearFrames();
}

uint8_t CAnimation::ToggleFlipX() {
    flipX = flipX ? 0 : 1;
    return flipX;
}

uint8_t CAnimation::ToggleFlipY() {
    flipY = flipY ? 0 : 1;
    return flipY;
}

void CAnimation::AddFrame(const std::string& path) {
    boost::shared_ptr<KGraphic> picture(new KGraphic());
    KGraphic::ResetView();
    if (colorKeyOn) {
        picture->SetColorKey(1, static_cast<uint8_t>(colorKeyRed),
                             static_cast<uint8_t>(colorKeyGreen),
                             static_cast<uint8_t>(colorKeyBlue));
    }
    if (blend) picture->SetBlendMode(1);
    // A picture that does not load stays in the list as an empty one that draws nothing.
    picture->LoadPicture(KMiscTools::MakeFilePath(path.c_str()), 1, 1);
    frames.push_back(picture);
}

void CAnimation::ClearFrames() {
    for (auto& picture : frames) {
        if (picture.use_count() == 1) picture->FreePicture();
    }
    frames.clear();
}

void CAnimation::Step() {
    if (tick < delay) {
        ++tick;
        return;
    }
    tick = 0;
    ++frame;
    const int count = static_cast<int>(frames.size());
    if (frame >= count) frame = loop ? 0 : count - 1;
}

void CAnimation::Draw(int x, int y) {
    Step();
    if (frame < 0 || frame >= static_cast<int>(frames.size())) return;
    const float w = static_cast<float>(GetFrameWidth(frame));
    const float h = static_cast<float>(GetFrameHeight(frame));
    if (x + w * zoom < 0 || x > g_screenWidth || y + h * zoom < 0 || y > g_screenHeight) return;
    DrawFrame(frame, x, y);
}

void CAnimation::DrawFrame(int n, int x, int y) {
    if (n < 0 || n >= static_cast<int>(frames.size())) return;
    KGraphic* picture = frames[n].get();
    const float w = static_cast<float>(GetFrameWidth(n));
    const float h = static_cast<float>(GetFrameHeight(n));
    const int16_t px = static_cast<int16_t>(x);
    const int16_t py = static_cast<int16_t>(y);
    if (blend || colorKeyOn) {
        picture->BlitAlphaRotoZoom(0, 0, w, h, px, py, 0.0f, zoom, 1.0f, flipX, flipY);
    } else {
        picture->Blit(0, 0, w, h, px, py, flipX, flipY);
    }
}

int CAnimation::GetFrameWidth(int n) const {
    if (n < 0 || n >= static_cast<int>(frames.size())) return 0;
    return static_cast<int>(frames[n]->GetWidth());
}

int CAnimation::GetFrameHeight(int n) const {
    if (n < 0 || n >= static_cast<int>(frames.size())) return 0;
    return static_cast<int>(frames[n]->GetHeight());
}

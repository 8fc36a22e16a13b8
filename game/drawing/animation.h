// CAnimation: a frame animation of separate pictures, one file per frame. It steps once per
// draw; its frame can also be set by the game (a soldier rewinds its poses). The pictures are
// shared; a frame that did not load stays in the list and draws nothing.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

class KGraphic;

class CAnimation {
public:
    CAnimation() = default;
    virtual ~CAnimation();
    // Copies share the frames' pictures.
    CAnimation(const CAnimation&) = default;
    CAnimation& operator=(const CAnimation&) = delete;

    void SetDelay(int value) { delay = value; }
    void SetFrame(int value) { frame = value; }
    int GetFrame() const { return frame; }
    void SetLoop(uint8_t value) { loop = value; }
    uint8_t ToggleFlipX();
    uint8_t ToggleFlipY();
    void AddFrame(const std::string& path);
    void ClearFrames();
    void SetBlend(uint8_t value) { blend = value; }
    void SetZoom(float value) { zoom = value; }
    // One step of the frame rule: runs at the start of every Draw.
    void Step();
    void Draw(int x, int y);
    void DrawFrame(int n, int x, int y);
    int GetFrameWidth(int n) const;
    int GetFrameHeight(int n) const;

    int delay = 8;
    int tick = 0;
    int frame = 0;
    uint8_t flipX = 0;
    uint8_t flipY = 0;
    uint8_t loop = 1;
    std::vector<boost::shared_ptr<KGraphic>> frames;
    uint32_t colorKeyRed = 0;
    uint32_t colorKeyGreen = 0;
    uint32_t colorKeyBlue = 0;
    uint8_t colorKeyOn = 0;
    uint8_t blend = 0;
    float zoom = 1.0f;
};

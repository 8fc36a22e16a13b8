// Shared set-up of the window and GL tests: test mode, a fresh windowed game window of
// 640 x 480 with its context, and reading pixels of the frame being drawn.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/k_graphic.h"
#include "engine/k_window.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "platform/test_video.h"

namespace sqtest {

struct Rgba {
    int r, g, b, a;
};

class WindowTest : public ::testing::Test {
protected:
    WindowTest() { plat::test::Enable(); }
    void SetUp() override {
        plat::test::Enable();
        plat::test::ResetSystem();
        plat::test::ResetVideo();
        BeforeWindow();
        window = new KWindow();
        ASSERT_TRUE(window->CreateGameWindow(640, 480, -1, 1, "Squadlings engine test"));
        plat::test::ClearMessageBoxes();
    }
    void TearDown() override {
        if (window != nullptr) {
            KWindow::Destroy();
            delete window;
        }
        plat::test::ResetVideo();
    }
    virtual void BeforeWindow() {}

    // The pixel at (x, y) from the window's top-left in the frame being drawn.
    static Rgba Pixel(int x, int y) {
        std::vector<uint8_t> rgba;
        int w = 0;
        int h = 0;
        EXPECT_TRUE(plat::test::ReadBackBuffer(&rgba, &w, &h));
        if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1, -1};
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    static bool Near(Rgba p, int r, int g, int b, int tolerance = 3) {
        return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
               std::abs(p.b - b) <= tolerance;
    }
    static void Clear() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    KWindow* window = nullptr;
};

}  // namespace sqtest

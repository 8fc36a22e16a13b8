// Drawing one text button of the level-select list: its label in the caller's colour and the
// radio indicator under the mouse. Reads the mouse; changes nothing.
#include "game/ui/text_button.h"

#include "engine/k_input.h"
#include "engine/k_text.h"
#include "game/drawing/draw_colour.h"
#include "game/drawing/fonts.h"
#include "game/ui/interface.h"
#include "game/ui/interface_layout.h"

void CTextButton::Draw(uint8_t locked) {
    char text[kButtonLabelBuffer];
    FormatButtonLabel(text, label);
    const int mouseX = KInput::GetMouseX();
    const int mouseY = KInput::GetMouseY();
    const int x = GetScreenLeft();
    const int y = GetScreenTop();
    if (g_font) g_font->DrawString(text, x + 20, y + 3, 0);
    SetWhite();
    if (!ContainsScreenPoint(mouseX, mouseY)) {
        g_interface.radioEmpty.Draw(x, y);
    } else if (locked) {
        g_interface.radioRed.Draw(x, y);
    } else {
        g_interface.radioGreen.Draw(x, y);
    }
}

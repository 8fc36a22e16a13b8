// Drawing one command icon with its own alpha over a tile that other icons share.
#include "game/ui/picture.h"

#include "game/drawing/tile.h"

void CPicture::Draw() {
    if (!image) return;
    image->SetAlpha(alpha);
    image->Draw(box.GetScreenLeft(), box.GetScreenTop());
    image->SetAlpha(1.0f);
}

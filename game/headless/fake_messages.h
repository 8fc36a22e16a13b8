// The window messages a player's mouse and keyboard send, made up and handed straight to the
// game's input hook, as the engine's window procedure hands it the real ones. The window
// handle they carry is a stand-in the hook accepts and never looks into.
#pragma once

// The messages a player's mouse and keyboard send, in client coordinates.
void SendPress(int x, int y);
void SendRelease(int x, int y);
void SendMove(int x, int y, bool buttonHeld);
void SendKeyDown(int key);
void SendKeyUp(int key);
void SendClick(int x, int y);

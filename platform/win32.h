// The Windows-style interface as one include for the engine: basic types, the system services
// (clock, paths, message boxes, threads), windows and the GL context, and the modal dialog.
// Our own declarations, all in namespace w32; nothing here includes SDL.
#pragma once

#include "platform/win32_dialog.h"
#include "platform/win32_system.h"
#include "platform/win32_types.h"
#include "platform/win32_window.h"

#pragma once
// Resource identifiers of Havenlicht.exe.
#define IDI_HAVENLICHT 1

// Artwork: JPEG pictures as RCDATA, decoded once at start-up.
#define IDR_INTRO_BACKGROUND 101  // 398 x 228
#define IDR_PARCHMENT 102         // 675 x 375, main window background
#define IDR_SHIP 103              // 296 x 375
#define IDR_TICK 104              // 25 x 25
#define IDR_PANEL_PARCHMENT 105   // 259 x 334, briefing panel background

// The briefing buttons' sealed scroll: 55 x 20, 24 bits per pixel.
#define IDB_SEALED_SCROLL 201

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

// The same pictures drawn at twice the size, for display scales above 100 %:
// the resource of the picture's id + IDR_TWICE.
#define IDR_TWICE 10
#define IDR_INTRO_BACKGROUND_2X 111  // 796 x 456
#define IDR_PARCHMENT_2X 112         // 1350 x 750
#define IDR_SHIP_2X 113              // 592 x 750
#define IDR_TICK_2X 114              // 50 x 50
#define IDR_PANEL_PARCHMENT_2X 115   // 518 x 668
#define IDB_SEALED_SCROLL_2X 211     // 110 x 40

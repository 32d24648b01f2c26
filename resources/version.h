#pragma once
// The program's one version: feeds the version resource and the about text.
#define HAVENLICHT_VERSION_MAJOR 1
#define HAVENLICHT_VERSION_MINOR 0
#define HAVENLICHT_VERSION_PATCH 0
#define HAVENLICHT_VERSION_BUILD 7
#define HAVENLICHT_VERSION_TEXT "1.0.0.7"
#define HAVENLICHT_PRODUCT_NAME "Havenlicht"
#define HAVENLICHT_COPYRIGHT_YEAR "2026"

#pragma once
// The program's one version: feeds the version resource, the manifest (made
// from it when the build is configured) and the about text.
#define HAVENLICHT_VERSION_MAJOR 1
#define HAVENLICHT_VERSION_MINOR 0
#define HAVENLICHT_VERSION_PATCH 0
#define HAVENLICHT_VERSION_BUILD 7
#define HAVENLICHT_VERSION_TEXT "1.0.0.7"
#define HAVENLICHT_PRODUCT_NAME "Havenlicht"
#define HAVENLICHT_COPYRIGHT_YEAR "2026"
// The text of the main window's version label: the release number the
// players know the window's layout by, which the program keeps showing
// whatever its own version.
#define HAVENLICHT_WINDOW_VERSION_LABEL "V 1.1.3.5"

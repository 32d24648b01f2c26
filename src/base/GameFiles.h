#pragma once
#include <cstdint>

// The names of the files the program reads and writes in the game folder and
// in the package, in one place, as a file format's header would keep them.
// All are ASCII; file names are compared without regard to letter case.

namespace havenlicht {

// In the game folder.
inline constexpr char kTextTableName[] = "text.cod";     // the game's encoded text table
inline constexpr char kWorkingTableName[] = "text.txt";  // the run's decoded working copy
// The same file as the registration saves it and the encode reads it: the
// program has always spelled it so there, and its error texts show it.
inline constexpr char kWorkingTableSavedName[] = "Text.txt";
inline constexpr char kTextTableBackupName[] = "textcod.bak";  // the start's copy of the table
inline constexpr char kScenesFolderName[] = "Szenes";          // the game's scene folder
inline constexpr char kSceneExtension[] = ".szs";
inline constexpr char kGameProgramName[] = "1602.exe";
inline constexpr char kExpectedGameVersion[] = "1, 0, 0, 5";  // the product version the program was made for
// The largest text table the program reads whole or copies (the game's is
// 34,001 bytes): a larger "text.cod" is refused as ERROR_FILE_TOO_LARGE.
inline constexpr std::uint64_t kLargestTableFile = 1u << 20;

// The installation journal (hidden, in the folder the run writes) and the
// names the run gives its own files beside the ones it replaces.
inline constexpr char kJournalFileName[] = "Havenlicht-Installation.journal";
inline constexpr char kJournalTemporarySuffix[] = ".neu";     // the journal while it is rewritten
inline constexpr char kBackupSuffix[] = ".havenlicht-alt";    // a replaced file's earlier content
inline constexpr char kBackupTemporarySuffix[] = ".hl-neu";   // that backup while it is written
inline constexpr char kNewTableSuffix[] = ".havenlicht-neu";  // the encoded table before it replaces the old

// A campaign has at most this many scenes: the rows of the main window, the
// names in the game's text table, the scene files.
inline constexpr int kMaxScenes = 5;
// Scene n (0 to kMaxScenes - 1) lies in the file <campaign name><digit n>
// followed by kSceneExtension, in the package and in the game's scene folder.
constexpr char SceneDigit(int n) { return static_cast<char>('0' + n); }
constexpr bool IsSceneDigit(char c) { return c >= SceneDigit(0) && c < SceneDigit(kMaxScenes); }

// In the package folder.
inline constexpr char kDescriptionFileName[] = "Kartwerk.ini";
inline constexpr char kSampleSceneName[] = "Kampagnensample.szs";

}  // namespace havenlicht

#pragma once

namespace havenlicht {

// Texts are Windows-1252 bytes, line breaks CR LF.
inline constexpr char kApplicationTitle[] = "Dadarivozivoridoduruz Anno 1602";
inline constexpr char kWindowCaption[] = "Dadarivozivoridoduruz f\xFCr Anno 1602";
inline constexpr char kCaptionError[] = "Fehler";
inline constexpr char kCaptionNotice[] = "Hinweis";

}  // namespace havenlicht

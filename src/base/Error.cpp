#include "base/Error.h"

namespace havenlicht {

InOutError::InOutError(unsigned long code) : AppError(TextFor(code)), code_(code) {}

std::string InOutError::TextFor(unsigned long code) {
  switch (code) {
    case 2: return "Datei nicht gefunden";
    case 3: return "Ung\xFCltiger Dateiname";
    case 4: return "Zu viele Dateien ge\xF6" "ffnet";
    case 5: return "Dateizugriff verweigert";
    case 100: return "Lesen nach Dateiende (EOF)";
    case 101: return "Kapazit\xE4t der Diskette/Festplatte ersch\xF6pft";
    case 106: return "Ung\xFCltige numerische Eingabe";
    default: return "I/O-Fehler " + std::to_string(code);
  }
}

std::string ErrorReportText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
    return message + ".";
  }
  return message;
}

}  // namespace havenlicht

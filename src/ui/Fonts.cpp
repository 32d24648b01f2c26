/*
 * Turns a font description into a GDI font that lives as long as the process. SharedFont looks
 * through the fonts already made and otherwise creates one, under the face name ResolveFontFace
 * settles on. Both remember their answers, so the costly enumeration of installed fonts runs only
 * for a face not asked for before.
 */
#include "ui/Fonts.h"

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

// Whether a font family of that very name is installed. Wine enumerates
// other families for an unknown name, so the names are compared.
bool FaceInstalled(const std::wstring& face) {
  struct Search {
    const std::wstring* face;
    bool found;
  } search{&face, false};
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(query.lfFaceName, face.c_str(), LF_FACESIZE);
  win::ClientDC screen(nullptr);
  EnumFontFamiliesExW(
      screen.Get(), &query,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) -> int {
        auto* s = reinterpret_cast<Search*>(param);
        // The comparison ignores case, so "tahoma" finds "Tahoma". Returning 0 stops the
        // enumeration, which keeps a later family from overwriting the match.
        s->found = lstrcmpiW(font->lfFaceName, s->face->c_str()) == 0;
        return s->found ? 0 : 1;
      },
      reinterpret_cast<LPARAM>(&search), 0);
  return search.found;
}

}  // namespace

const std::array<const char*, 5> kFontSubstitutes = {"Tahoma", "Verdana", "Arial", "Liberation Sans", "DejaVu Sans"};

std::string ResolveFontFace(const std::string& face) {
  // Substitutions are remembered too, so a font installed while the program runs is not noticed
  // for a face already resolved.
  static std::map<std::string, std::string> resolved;
  if (auto it = resolved.find(face); it != resolved.end()) return it->second;
  std::string use = face;
  if (!FaceInstalled(win::Widen(face))) {
    for (const char* substitute : kFontSubstitutes) {
      if (FaceInstalled(win::Widen(substitute))) {
        use = substitute;
        break;
      }
    }
  }
  resolved.emplace(face, use);
  return use;
}

HFONT SharedFont(const FontSpec& wanted) {
  static std::vector<std::pair<FontSpec, win::GdiObject<HFONT>>> fonts;
  for (const auto& [known, font] : fonts) {
    if (known == wanted) return font.Get();
  }
  LOGFONTW lf{};
  lf.lfHeight = -wanted.pixelHeight;  // negative: character height, not cell height
  lf.lfWeight = wanted.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = wanted.italic;
  lf.lfUnderline = wanted.underline;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lstrcpynW(lf.lfFaceName, win::Widen(ResolveFontFace(wanted.face)).c_str(), LF_FACESIZE);
  win::GdiObject<HFONT> font(CreateFontIndirectW(&lf));
  if (!font) throw Error(ErrorKind::FontNotCreated);
  // Taken before the move, which leaves `font` empty. The handle stays valid when the vector
  // grows, since only its owner moves.
  HFONT handle = font.Get();
  fonts.emplace_back(wanted, std::move(font));
  return handle;
}

}  // namespace havenlicht

/*
 * Turns the text of a description file into errors and warnings for its author. Run walks the
 * lines once, reporting what will be ignored and noting in keyLines_ where each known key first
 * stands; the checks of the scene count and of the names then take their values from ProfileValue
 * and their line numbers from those notes, so the scan has to come first. The scan splits and
 * trims lines with the same helpers as ProfileValue, which keeps both in agreement about which
 * line is read. Findings stand in the order they are made: those of the scan, then the count, then
 * the names.
 */
#include "package/core/DescriptionReview.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "base/AsciiCase.h"
#include "base/Cp1252.h"
#include "base/GameFiles.h"
#include "base/Utf8.h"
#include "package/core/PackageDescription.h"
#include "package/core/ProfileFile.h"
#include "package/core/SceneLayout.h"

namespace havenlicht {

namespace {

// The sections and keys the program reads, spelled as the template spells them.
struct KnownSection {
  std::string_view name;
  std::vector<std::string_view> keys;
};

// The table is built at the first call and lives until the program ends, so references and indexes
// into it stay good. The hints and KeyLines address sections and keys by their position here.
const std::array<KnownSection, 4>& KnownSections() {
  static const std::array<KnownSection, 4> sections = {{
      {"Kampagnenname", {"Name"}},
      {"Verfasser", {"Name"}},
      {"Szenes", {"Anzahl"}},
      {"Kampagne", {"Szene0", "Szene1", "Szene2", "Szene3", "Szene4"}},
  }};
  return sections;
}

// Positions in KnownSections(), to be changed together with its order. Key positions count as
// well: key 0 of the count section is Anzahl, and key n of the scenes section is Szene n.
constexpr std::size_t kCampaignSection = 0, kAuthorSection = 1, kCountSection = 2, kScenesSection = 3;
// Longer than this, a line quoted in a finding is cut.
constexpr std::size_t kQuotedLineLimit = 60;

// UTF-8 for the log; what no UTF-8 can hold (a lone surrogate) becomes U+FFFD.
std::string Utf8(std::u32string_view text) {
  // Works on a copy, since the text is a view of the caller's characters, and replaces bad ones
  // before EncodeUtf8 sees them.
  std::u32string clean(text);
  for (char32_t& c : clean)
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  return EncodeUtf8(clean);
}

std::string Line(std::size_t line) { return "line " + std::to_string(line); }

// The limit counts characters and the cut comes before the encoding, so no UTF-8 sequence is
// split. A text of 61 characters shows 60 and then "...".
std::string Quoted(std::u32string_view text) {
  if (text.size() <= kQuotedLineLimit) return "\"" + Utf8(text) + "\"";
  return "\"" + Utf8(text.substr(0, kQuotedLineLimit)) + "...\"";
}

// Optimal string alignment distance over letters folded to capitals: one
// edit is a letter put in, left out, replaced, or two neighbours swapped
// ("Anzhal" is one from "Anzahl").
std::size_t Distance(std::u32string_view a, std::string_view b) {
  const std::size_t n = a.size(), m = b.size();
  // d[i][j] is the distance between the first i letters of a and the first j of b. Against an
  // empty text that is the other's length, which fills row 0 and column 0.
  std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
  const auto same = [&](std::size_t i, std::size_t j) {
    // The step through unsigned char keeps a byte above 127 from turning into a huge character
    // where char is signed.
    return FoldAsciiCase(a[i]) == FoldAsciiCase(static_cast<char32_t>(static_cast<unsigned char>(b[j])));
  };
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(i - 1, j - 1) ? 0 : 1)});
      // Two neighbours swapped cost one edit on top of the distance before both. For "Anzhal" and
      // "Anzahl" this applies at i = j = 5: d[3][3] is 0, so d[5][5] becomes 1, and the equal last
      // letter keeps it at 1.
      if (i > 1 && j > 1 && same(i - 1, j - 2) && same(i - 2, j - 1)) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[n][m];
}

// Close enough to be a slip of the finger: one edit in a short name, two in a
// longer one. Names are short and a typed line is never long, so the
// distance is only measured for names of about the known names' length.
bool IsClose(std::u32string_view typed, std::string_view known) {
  // An edit changes the length by at most one, so a name more than two letters longer cannot be
  // within two edits. Leaving here also keeps a very long line from filling a large table.
  if (typed.size() > known.size() + 2) return false;
  return Distance(typed, known) <= (known.size() <= 4 ? 1u : 2u);
}

bool Same(std::u32string_view typed, std::string_view known) { return EqualIgnoringAsciiCase(typed, known); }

std::optional<std::size_t> KnownSectionIndex(std::u32string_view name) {
  for (std::size_t s = 0; s < KnownSections().size(); ++s)
    if (Same(name, KnownSections()[s].name)) return s;
  return std::nullopt;
}

std::optional<std::size_t> KnownKeyIndex(std::size_t section, std::u32string_view key) {
  const std::vector<std::string_view>& keys = KnownSections()[section].keys;
  for (std::size_t k = 0; k < keys.size(); ++k)
    if (Same(key, keys[k])) return k;
  return std::nullopt;
}

// The nearest section within reach, as text to append to a finding, or nothing when none is close.
// On a tie the earlier section in the table stays, because a later one must be strictly nearer.
std::string SectionHint(std::u32string_view name) {
  std::optional<std::size_t> best;
  std::size_t bestDistance = 0;
  for (std::size_t s = 0; s < KnownSections().size(); ++s) {
    if (!IsClose(name, KnownSections()[s].name)) continue;
    const std::size_t distance = Distance(name, KnownSections()[s].name);
    if (!best || distance < bestDistance) best = s, bestDistance = distance;
  }
  if (!best) return "";
  return "; did you mean [" + std::string(KnownSections()[*best].name) + "]?";
}

// A scene key past the five a campaign can have: "Szene5", "szene12".
bool IsSceneKeyBeyondFive(std::u32string_view key) {
  // Six characters at least means one or more after "Szene", so digits[0] below exists.
  if (key.size() < 6 || !Same(key.substr(0, 5), "Szene")) return false;
  const std::u32string_view digits = key.substr(5);
  if (!std::all_of(digits.begin(), digits.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; })) return false;
  // One digit is beyond the five from "5" on; two or more digits count as beyond whatever their
  // value, so "Szene12" does and "Szene01" does too.
  return digits.size() > 1 || digits[0] >= U'0' + kMaxScenes;
}

// Tries three explanations and gives the first that holds: a scene number too high, a key that
// belongs in another section, a slip in the spelling. The caller has found that the key is unknown
// in this section.
std::string KeyHint(std::size_t section, std::u32string_view key) {
  if (section == kScenesSection && IsSceneKeyBeyondFive(key))
    return "; a campaign has at most five scenes, Szene0 to Szene4";
  // A known key in the wrong section.
  std::string belongs;
  // Goes on after a match because a key can be known in several sections: Name under [Szenes]
  // gives "[Kampagnenname] or [Verfasser]".
  for (std::size_t s = 0; s < KnownSections().size(); ++s)
    if (s != section && KnownKeyIndex(s, key))
      belongs += (belongs.empty() ? "" : " or ") + std::string("[") + std::string(KnownSections()[s].name) + "]";
  if (!belongs.empty()) return "; " + Utf8(key) + " belongs in " + belongs;
  // The nearest known key, of this section first.
  std::optional<std::pair<std::size_t, std::size_t>> best;
  std::size_t bestDistance = 0;
  // The second pass runs only when the first found nothing, so a close key of this section wins
  // even over a nearer one elsewhere.
  for (std::size_t pass = 0; pass < 2 && !best; ++pass) {
    for (std::size_t s = 0; s < KnownSections().size(); ++s) {
      // Pass 0 keeps just the key's own section, pass 1 just the others. "Szene" under [Szenes] is
      // far from Anzahl, so pass 1 finds Szene0 in [Kampagne], the first of five equally near
      // keys.
      if ((pass == 0) != (s == section)) continue;
      for (std::size_t k = 0; k < KnownSections()[s].keys.size(); ++k) {
        const std::string_view known = KnownSections()[s].keys[k];
        if (!IsClose(key, known)) continue;
        const std::size_t distance = Distance(key, known);
        if (!best || distance < bestDistance) best = std::pair(s, k), bestDistance = distance;
      }
    }
  }
  if (!best) return "";
  const KnownSection& known = KnownSections()[best->first];
  std::string hint = "; did you mean " + std::string(known.keys[best->second]);
  if (best->first != section) hint += " in [" + std::string(known.name) + "]";
  return hint + "?";
}

// Where a value stands, as the log names it: "[Szenes] Anzahl, line 8".
std::string Place(std::size_t section, std::size_t key, std::size_t line) {
  return "[" + std::string(KnownSections()[section].name) + "] " + std::string(KnownSections()[section].keys[key]) +
         ", " + Line(line);
}

// What the scan of the lines learned about the keys the program reads: the
// line (from 1) of each one's first place in its section's first place.
struct KeyLines {
  // 0 means that the key has not been found, which is unambiguous because lines count from 1.
  std::array<std::vector<std::size_t>, 4> line;
  KeyLines() {
    for (std::size_t s = 0; s < line.size(); ++s) line[s].assign(KnownSections()[s].keys.size(), 0);
  }
};

// Good for one Run, which moves the findings out. It holds a view, so the text must outlive it.
class Review {
 public:
  explicit Review(std::u32string_view text) : text_(text) {}

  Findings Run() {
    ScanLines();
    ReviewSceneCount();
    ReviewNames();
    return std::move(findings_);
  }

 private:
  void Warn(std::string text) { findings_.push_back({FindingSeverity::Warning, std::move(text)}); }
  void Fail(std::string text) { findings_.push_back({FindingSeverity::Error, std::move(text)}); }

  void ScanLines() {
    // Known means that the lines belong to the first place of a known section, and section is
    // meaningful only then. Ignored lasts until the next section line.
    enum class Where { BeforeAny, Known, Ignored } where = Where::BeforeAny;
    std::size_t section = 0;
    std::array<std::size_t, 4> sectionLine{};
    const std::vector<std::u32string_view> lines = ProfileLines(text_);
    for (std::size_t index = 0; index < lines.size(); ++index) {
      const std::size_t number = index + 1;
      const std::u32string_view line = TrimProfileBlanks(lines[index]);
      // ProfileValue has no test for comments and needs none: in ";Anzahl=3" it sees the key
      // ";Anzahl", which matches no name the program asks for.
      if (line.empty() || line.front() == U';') continue;
      if (line.front() == U'[') {
        const std::u32string_view name = ProfileSectionName(line);
        const std::optional<std::size_t> known = KnownSectionIndex(name);
        if (!known) {
          Warn("unknown section [" + Utf8(name) + "] (" + Line(number) + "): it and its keys are ignored" +
               SectionHint(name));
          where = Where::Ignored;
        } else if (sectionLine[*known] != 0) {
          // ProfileValue ends its search at the section line after the first match, so a second
          // place of the same name is not reached, even for keys the first one lacks.
          Warn("[" + std::string(KnownSections()[*known].name) + "] again (" + Line(number) +
               "): only its first place (" + Line(sectionLine[*known]) + ") is read; the keys below " + Line(number) +
               " are ignored");
          where = Where::Ignored;
        } else {
          sectionLine[*known] = number;
          section = *known;
          where = Where::Known;
        }
        continue;
      }
      const std::size_t equals = line.find(U'=');
      // Stands before the checks of the line itself, so that one warning about the section covers
      // whatever is below it.
      if (where == Where::Ignored) continue;
      if (equals == std::u32string_view::npos) {
        Warn(Line(number) +
             " is neither a section, a key with \"=\" nor a comment (\";\"), and is ignored: " + Quoted(line));
        continue;
      }
      const std::u32string_view key = TrimProfileBlanks(line.substr(0, equals));
      if (key.empty()) {
        Warn(Line(number) + " has no key before its \"=\" and is ignored: " + Quoted(line));
        continue;
      }
      if (where == Where::BeforeAny) {
        Warn("key " + Utf8(key) + " (" + Line(number) + ") stands before any section and is ignored");
        continue;
      }
      // The line is split at its first "=", so further ones belong to the value.
      ReviewKey(section, key, line.substr(equals + 1), number);
    }
  }

  void ReviewKey(std::size_t section, std::u32string_view key, std::u32string_view afterEquals, std::size_t number) {
    const std::string sectionName = "[" + std::string(KnownSections()[section].name) + "]";
    const std::optional<std::size_t> known = KnownKeyIndex(section, key);
    if (!known) {
      Warn("unknown key " + Utf8(key) + " in " + sectionName + " (" + Line(number) + "): it is ignored" +
           KeyHint(section, key));
      return;
    }
    // A reference into keyLines_: the assignment below is what records the line for the later
    // checks. An empty first value still counts as the first, since ProfileValue returns at the
    // first matching key.
    std::size_t& first = keyLines_.line[section][*known];
    if (first != 0) {
      Warn(sectionName + " " + std::string(KnownSections()[section].keys[*known]) + " again (" + Line(number) +
           "): only the first (" + Line(first) + ") is read");
      return;
    }
    first = number;
    bool quoted = false;
    const std::u32string_view value = ProfileValueText(afterEquals, &quoted);
    // Profile files know no comment after a value: the text belongs to it.
    // Quotation marks around the whole value say that the author meant it.
    for (std::size_t at = value.find(U';'); !quoted && at != std::u32string_view::npos; at = value.find(U';', at + 1)) {
      // A ";" inside a word is taken as meant: "A;B" gives no warning, while "3 ; three" is
      // reported with "; three" as the quoted rest. One warning for a value is enough, hence the
      // break.
      if (at != 0 && value[at - 1] != U' ' && value[at - 1] != U'\t') continue;
      Warn(Place(section, *known, number) + " holds " + Quoted(value.substr(at)) +
           " after its value: \";\" starts no comment there, the value is read as " + Quoted(value));
      break;
    }
    // ProfileValueText does not cut, so this is the full length, without enclosing quotation
    // marks.
    if (value.size() > kProfileValueLimit)
      Warn(Place(section, *known, number) + " is " + std::to_string(value.size()) +
           " characters long; only its first " + std::to_string(kProfileValueLimit) + " are read");
  }

  void ReviewSceneCount() {
    const std::size_t line = keyLines_.line[kCountSection][0];
    const std::u32string raw = ProfileValue(text_, "Szenes", "Anzahl");
    // The same conversion as in ParsePackageDescription, so that the verdict here fits the count
    // read there.
    const std::optional<std::int32_t> count = ParseProfileInteger(ToCp1252Marked(raw));
    const std::string none = "no scene to install: ";
    // Tells a missing key from one whose value does not convert, and makes sure that Place below
    // gets a real line number.
    if (line == 0) {
      Fail(none + "[Szenes] Anzahl is missing, so the campaign has no scene");
      return;
    }
    const std::string place = Place(kCountSection, 0, line);
    if (!count) {
      Fail(none + place + ", is " + Quoted(raw) + ", which is no whole number and counts as 0");
      return;
    }
    if (*count < 1) {
      Fail(none + place + ", is " + std::to_string(*count));
      return;
    }
    rows_ = SceneRows(*count);
    // The check goes on with five rows. The last number counted is one below the count: 6 gives
    // "scene 5 is ignored", 8 gives "scenes 5 to 7 are ignored".
    if (*count > kMaxScenes) {
      const std::string last = std::to_string(*count - 1);
      Warn(place + ", is " + std::to_string(*count) + ", but a campaign has at most five scenes: Szene0 to Szene4 " +
           "are read, scene" + (*count - 1 == kMaxScenes ? " 5 is" : "s 5 to " + last + " are") + " ignored");
    }
    // One named scene among the counted rows is enough. With Anzahl=1 and only Szene1 filled in,
    // this fails, and the loop further down adds that Szene1 is not read.
    bool anyNamed = false;
    for (int n = 0; n < rows_; ++n)
      anyNamed = anyNamed || IsNamedScene(ToCp1252Marked(ProfileValue(text_, "Kampagne", "Szene" + std::to_string(n))));
    if (!anyNamed) {
      const std::string keys = rows_ == 1 ? "Szene0 is" : "Szene0 to Szene" + std::to_string(rows_ - 1) + " are";
      Fail(none + "[Szenes] Anzahl is " + std::to_string(*count) + ", but " + keys + " missing or empty in [Kampagne]");
    }
    // Scene keys the count leaves out are not read at all.
    for (int n = rows_; n < kMaxScenes; ++n) {
      const std::size_t keyLine = keyLines_.line[kScenesSection][static_cast<std::size_t>(n)];
      if (keyLine == 0) continue;
      Warn(Place(kScenesSection, static_cast<std::size_t>(n), keyLine) + ", is not read: [Szenes] Anzahl is " +
           std::to_string(*count) + ", so only " +
           (rows_ == 1 ? std::string("Szene0 is") : "Szene0 to Szene" + std::to_string(rows_ - 1) + " are"));
    }
  }

  void ReviewNames() {
    const std::size_t nameLine = keyLines_.line[kCampaignSection][0];
    if (ProfileValue(text_, "Kampagnenname", "Name").empty())
      Warn(std::string("no campaign name: [Kampagnenname] Name is ") + (nameLine == 0 ? "missing" : "empty") +
           ", so the scene files are named 0.szs to 4.szs");
    const std::u32string author = ProfileValue(text_, "Verfasser", "Name");
    // When this is not empty, a name was read from some line, so the line the scan noted for the
    // key is not 0.
    const std::string outside = CharactersOutsideCp1252(author);
    if (!outside.empty())
      Warn("the author's name has characters that Windows-1252 lacks, " + outside + ", shown as ? (" +
           Place(kAuthorSection, 0, keyLines_.line[kAuthorSection][0]) + ")");
  }

  std::u32string_view text_;
  Findings findings_;
  KeyLines keyLines_;
  // Scene rows that are read, 0 to kMaxScenes; stays 0 when the count is missing, no number or
  // below 1.
  int rows_ = 0;
};

}  // namespace

Findings ReviewDescription(std::u32string_view text) { return Review(text).Run(); }

std::string CharactersOutsideCp1252(std::u32string_view text) {
  std::u32string named;
  std::string list;
  for (char32_t c : text) {
    // named collects what the list already has, so a repeated character is listed at its first
    // place alone.
    if (ToCp1252(c) || named.find(c) != std::u32string::npos) continue;
    named.push_back(c);
    // Room enough for a full 32-bit value: "U+", eight digits and the closing zero make 11.
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(c));
    list += (list.empty() ? "" : ", ") + std::string(number);
    // The character itself where a reader can see it.
    if (c >= 0xA0) list += " (" + Utf8(std::u32string_view(&c, 1)) + ")";
  }
  return list;
}

}  // namespace havenlicht

/*
 * Turns the outcome of the package check into English sentences, either as a list of refusal
 * reasons or as lines in the log. A LoadedPackage holds values but not the lines they stood on, so
 * the description is read from disk again and searched for each section and key. RefusalReasons
 * and LogPackageFacts share AddReasons for a damaged package. Both deal with missing files and an
 * oversized description before that, since neither leaves values worth tracing.
 */
#include "package/PackageReport.h"

#include <exception>
#include <string>

#include "base/Cp1252.h"
#include "base/Log.h"
#include "fs/ByPath.h"
#include "fs/Session.h"
#include "package/PackageFiles.h"
#include "package/core/DescriptionFacts.h"
#include "package/core/DescriptionReview.h"
#include "package/core/DescriptionText.h"
#include "package/core/ProfileFile.h"
#include "package/core/SceneLayout.h"
#include "win/LogText.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

// Where a value of the description came from: its section, key and line.
struct ValueSource {
  // Points at a string literal, so it needs no owner; the key is a string of its own because scene
  // keys are put together at run time.
  const char* section;
  std::string key;
  // Counts as a real line only above 0; Where reports anything else as not in the file.
  int line;
};

std::string Where(const ValueSource& source) {
  std::string text = std::string("[") + source.section + "] " + source.key;
  text += source.line > 0 ? ", line " + std::to_string(source.line) : " (not in the file)";
  return text;
}

// The size is asked for only once the file is known to be there, so an absent file reads as
// "missing" and not as a size.
std::string FileFact(const std::wstring& path) {
  if (!fs::IsFileAt(path)) return win::Utf8ForLog(path) + ": missing";
  return win::Utf8ForLog(path) + ": " + std::to_string(fs::FileSizeAt(path)) + " bytes";
}

// One fault can stand in the list several times, once a scene; the first match settles the answer.
bool Refused(const LoadedPackage& package, PackageFault fault) {
  for (const PackageRefusal& refusal : package.refusals)
    if (refusal.fault == fault) return true;
  return false;
}

// The description's characters as the package check read them; the reason
// it could not be read again is logged.
std::u32string DescriptionText(const LoadedPackage& package) {
  try {
    return DecodeDescriptionText(ReadDescriptionBytes(package.packageFolder));
  } catch (const std::exception& error) {
    // A failed read costs the reasons their line numbers but not their place in the list: the
    // empty text returned here still lets AddReasons run.
    LogFact("description not read again for the log: " + win::DescribeFailure(error));
    return {};
  }
}

ValueSource NameSource(std::u32string_view text) {
  return {"Kampagnenname", "Name", ProfileValueLine(text, "Kampagnenname", "Name")};
}

ValueSource SceneSource(std::u32string_view text, int i) {
  const std::string key = "Szene" + std::to_string(i);
  return {"Kampagne", key, ProfileValueLine(text, "Kampagne", key)};
}

// Begins with a comma and ends with a colon and a space, to fit between a reason's opening words
// and the quoted name.
std::string Outside(std::u32string_view value) { return ", " + CharactersOutsideCp1252(value) + ", shown as ?: "; }

// Appends the reasons in the order the check recorded them. `text` must be the description as
// decoded, not the converted names: it supplies the line numbers and the characters that the
// converted names no longer show.
void AddReasons(const LoadedPackage& package, std::u32string_view text, std::vector<std::string>& reasons) {
  const PackageDescription& values = package.description;
  for (const PackageRefusal& refusal : package.refusals) {
    // This is -1 for a fault of the whole package, so only the two cases that concern a single
    // scene may use it as an index.
    const int i = refusal.scene;
    switch (refusal.fault) {
      // Both callers answer this fault with TooLarge and return before they get here.
      case PackageFault::DescriptionTooLarge:
        break;
      case PackageFault::CampaignNameUnsafe:
        reasons.push_back(
            "the campaign name cannot be part of a file name (one of \\ / : * ? \" < > |, a control character, or "
            "a device name such as COM1): " +
            QuotedCp1252(values.campaignName) + " (" + Where(NameSource(text)) + ")");
        break;
      case PackageFault::NameOutsideCodePage: {
        // Which names they are: those whose text has no Windows-1252 form.
        bool named = false;
        // The check records this fault once, however many names it concerns, so the names are
        // found again here. A bad campaign name together with bad scene names 1 and 3 gives three
        // reasons from the one refusal.
        const std::u32string campaign = ProfileValue(text, "Kampagnenname", "Name");
        if (!ToCp1252Exactly(campaign)) {
          reasons.push_back("the campaign name has a character that Windows-1252 lacks" + Outside(campaign) +
                            QuotedCp1252(values.campaignName) + " (" + Where(NameSource(text)) + ")");
          named = true;
        }
        for (int n = 0; n < package.rowsShown; ++n) {
          const std::u32string scene = ProfileValue(text, "Kampagne", "Szene" + std::to_string(n));
          if (ToCp1252Exactly(scene)) continue;
          reasons.push_back("scene name " + std::to_string(n) + " has a character that Windows-1252 lacks" +
                            Outside(scene) + QuotedCp1252(values.sceneNames[n]) + " (" + Where(SceneSource(text, n)) +
                            ")");
          named = true;
        }
        // Reached when the text now at hand shows no such name, for instance because reading it
        // again failed and left it empty. The refusal still gets its reason.
        if (!named) reasons.push_back("a name has a character that Windows-1252 lacks");
        break;
      }
      case PackageFault::SampleTooShort:
        reasons.push_back("the sample scene is shorter than the " + std::to_string(kCampaignHeaderSize) +
                          "-byte campaign header: " + FileFact(package.packageFolder + win::Widen(kSampleSceneName)));
        break;
      case PackageFault::SceneFileMissing:
        reasons.push_back("scene file " + std::to_string(i) +
                          " is missing: " + win::Utf8ForLog(ScenePath(package.packageFolder, values.campaignName, i)));
        break;
      case PackageFault::SceneNameHoldsMarker:
        reasons.push_back("scene name " + std::to_string(i) +
                          " holds a marker of the game's table ([KAMPAGNE] or [FIGKIND]): " +
                          QuotedCp1252(values.sceneNames[i]) + " (" + Where(SceneSource(text, i)) + ")");
        break;
    }
  }
}

// Why the package's files were not found: a folder that cannot be held is
// its own reason, never "missing".
std::string MissingFiles(const LoadedPackage& package) {
  // A code other than 0 means the folder itself was the obstacle, so no file in it is called
  // missing.
  if (package.folderUnheld != 0)
    return "the package folder " + win::Utf8ForLog(package.packageFolder) +
           " cannot be held: " + win::SystemErrorText(package.folderUnheld);
  std::string missing;
  // The check records only that something was missing, not which file, so both are looked for
  // again. With both absent they are joined by a comma.
  for (const char* name : {kDescriptionFileName, kSampleSceneName}) {
    const std::wstring file = package.packageFolder + win::Widen(name);
    if (!fs::IsFileAt(file)) missing += (missing.empty() ? "" : ", ") + win::Utf8ForLog(file);
  }
  return "the package is incomplete, missing: " + missing;
}

std::string TooLarge() {
  return "Kartwerk.ini is larger than " + std::to_string(kMaxDescriptionFileSize) + " bytes; nothing of it was read";
}

}  // namespace

// The order of the tests matters: an oversized description left only defaults behind, so its size
// is the single reason given, even if the sample is too short as well.
std::vector<std::string> RefusalReasons(const LoadedPackage& package) {
  if (package.state == PackageState::PackageMissing) return {MissingFiles(package)};
  if (package.state != PackageState::PackageDamaged) return {};
  if (Refused(package, PackageFault::DescriptionTooLarge)) return {TooLarge()};
  std::vector<std::string> reasons;
  AddReasons(package, DescriptionText(package), reasons);
  return reasons;
}

void LogPackageFacts(const LoadedPackage& package, RefusalLines refusals) {
  // Leaves before any disk access when no log is kept.
  if (!Logging()) return;
  if (package.state == PackageState::GameMissing) {
    LogFact("package not checked: the game was not found");
    return;
  }
  // Refusal lines go through here, so Omitted silences them all while the plain facts are still
  // logged.
  const auto refused = [&](const std::string& reason) {
    if (refusals == RefusalLines::Logged) LogFact("package refused: " + reason);
  };
  const std::wstring description = package.packageFolder + win::Widen(kDescriptionFileName);
  const std::wstring sample = package.packageFolder + win::Widen(kSampleSceneName);
  LogFact("package folder: " + win::Utf8ForLog(package.packageFolder));
  // Logged ahead of the test for missing files, so that an incomplete package still shows which of
  // the two is there and how large it is.
  LogFact("description " + FileFact(description));
  LogFact("sample scene " + FileFact(sample));
  if (package.state == PackageState::PackageMissing) {
    refused(MissingFiles(package));
    return;
  }
  if (Refused(package, PackageFault::DescriptionTooLarge)) {
    refused(TooLarge());
    return;
  }
  std::string bytes;
  // Reads the bytes itself instead of calling DescriptionText, because the encoding is named from
  // the raw bytes and the lines are found in the decoded text. A failure is logged and the
  // remaining facts follow.
  try {
    bytes = ReadDescriptionBytes(package.packageFolder);
  } catch (const std::exception& error) {
    LogFact("description not read again for the log: " + win::DescribeFailure(error));
  }
  const std::u32string text = DecodeDescriptionText(bytes);
  LogFact(std::string("description encoding: ") + DescriptionEncodingName(bytes));

  const PackageDescription& values = package.description;
  LogFact("campaign name: " + QuotedCp1252(values.campaignName) + " (" + Where(NameSource(text)) + ")");
  LogFact("author: " + QuotedCp1252(values.authorName));
  LogFact("scene count: " + std::to_string(values.sceneCount) + " (" +
          Where({"Szenes", "Anzahl", ProfileValueLine(text, "Szenes", "Anzahl")}) +
          "), rows shown: " + std::to_string(package.rowsShown));
  for (int i = 0; i < package.rowsShown; ++i) {
    const std::string& name = values.sceneNames[i];
    LogFact("scene " + std::to_string(i) + ": " + QuotedCp1252(name) + (IsNamedScene(name) ? "" : " (unnamed)") + " (" +
            Where(SceneSource(text, i)) + ")");
    // An unsafe campaign name is not made into a path, so its scene files go unmentioned.
    if (package.campaignNameSafe)
      LogFact("scene file " + FileFact(ScenePath(package.packageFolder, values.campaignName, i)));
  }

  // Each reason the package check recorded, with the value and where it stands.
  std::vector<std::string> reasons;
  AddReasons(package, text, reasons);
  for (const std::string& reason : reasons) refused(reason);
  // The other two states have returned above, so whatever is not Ready here is PackageDamaged.
  LogFact(std::string("package state: ") + (package.state == PackageState::Ready ? "ready" : "damaged (refused)"));
}

}  // namespace havenlicht

#include "package/PackageReport.h"

#include <exception>
#include <string>

#include "base/Cp1252.h"
#include "base/Log.h"
#include "fs/ByPath.h"
#include "fs/Session.h"
#include "package/PackageFiles.h"
#include "package/core/DescriptionFacts.h"
#include "package/core/DescriptionText.h"
#include "package/core/ProfileFile.h"
#include "package/core/SceneLayout.h"
#include "win/LogText.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

// Where a value of the description came from: its section, key and line.
struct ValueSource {
  const char* section;
  std::string key;
  int line;
};

std::string Where(const ValueSource& source) {
  std::string text = std::string("[") + source.section + "] " + source.key;
  text += source.line > 0 ? ", line " + std::to_string(source.line) : " (not in the file)";
  return text;
}

std::string FileFact(const std::wstring& path) {
  if (!fs::IsFileAt(path)) return win::Utf8ForLog(path) + ": missing";
  return win::Utf8ForLog(path) + ": " + std::to_string(fs::FileSizeAt(path)) + " bytes";
}

void Refused(const std::string& reason) { LogFact("package refused: " + reason); }

}  // namespace

void LogPackageFacts(const LoadedPackage& package) {
  if (!Logging()) return;
  if (package.state == PackageState::GameMissing) {
    LogFact("package not checked: the game was not found");
    return;
  }
  const std::wstring description = package.packageFolder + win::Widen(kDescriptionFileName);
  const std::wstring sample = package.packageFolder + win::Widen(kSampleSceneName);
  LogFact("package folder: " + win::Utf8ForLog(package.packageFolder));
  LogFact("description " + FileFact(description));
  LogFact("sample scene " + FileFact(sample));
  if (package.folderUnheld != 0) {
    Refused("the package folder " + win::Utf8ForLog(package.packageFolder) +
            " cannot be held: " + win::SystemErrorText(package.folderUnheld));
    return;
  }
  if (package.state == PackageState::PackageMissing) {
    std::string missing;
    for (const std::wstring& file : {description, sample})
      if (!fs::IsFileAt(file)) missing += (missing.empty() ? "" : ", ") + win::Utf8ForLog(file);
    Refused("the package is incomplete, missing: " + missing);
    return;
  }
  const PackageDescription& values = package.description;
  const auto refused = [&](PackageFault fault) {
    for (const PackageRefusal& refusal : package.refusals)
      if (refusal.fault == fault) return true;
    return false;
  };
  if (refused(PackageFault::DescriptionTooLarge)) {
    Refused("Kartwerk.ini is larger than " + std::to_string(kMaxDescriptionFileSize) +
            " bytes; nothing of it was read");
    return;
  }
  std::string bytes;
  try {
    fs::Session session;
    bytes = session.Hold(package.packageFolder)
                .OpenRead(win::Widen(kDescriptionFileName), fs::Sharing::ReadWrite)
                .ReadAt(0, kMaxDescriptionFileSize);
  } catch (const std::exception& error) {
    LogFact("description not read again for the log: " + win::DescribeFailure(error));
  }
  const std::u32string text = DecodeDescriptionText(bytes);
  LogFact(std::string("description encoding: ") + DescriptionEncodingName(bytes));

  const ValueSource nameSource{"Kampagnenname", "Name", ProfileValueLine(text, "Kampagnenname", "Name")};
  const auto sceneSource = [&](int i) {
    const std::string key = "Szene" + std::to_string(i);
    return ValueSource{"Kampagne", key, ProfileValueLine(text, "Kampagne", key)};
  };
  LogFact("campaign name: " + QuotedCp1252(values.campaignName) + " (" + Where(nameSource) + ")");
  LogFact("author: " + QuotedCp1252(values.authorName));
  LogFact("scene count: " + std::to_string(values.sceneCount) + " (" +
          Where({"Szenes", "Anzahl", ProfileValueLine(text, "Szenes", "Anzahl")}) +
          "), rows shown: " + std::to_string(package.rowsShown));
  for (int i = 0; i < package.rowsShown; ++i) {
    const std::string& name = values.sceneNames[i];
    LogFact("scene " + std::to_string(i) + ": " + QuotedCp1252(name) + (IsNamedScene(name) ? "" : " (unnamed)") + " (" +
            Where(sceneSource(i)) + ")");
    if (package.campaignNameSafe)
      LogFact("scene file " + FileFact(ScenePath(package.packageFolder, values.campaignName, i)));
  }

  // Each reason the package check recorded, with the value and where it stands.
  for (const PackageRefusal& refusal : package.refusals) {
    const int i = refusal.scene;
    switch (refusal.fault) {
      case PackageFault::DescriptionTooLarge:
        break;
      case PackageFault::CampaignNameUnsafe:
        Refused(
            "the campaign name cannot be part of a file name (one of \\ / : * ? \" < > |, a control character, or "
            "a device name such as COM1): " +
            QuotedCp1252(values.campaignName) + " (" + Where(nameSource) + ")");
        break;
      case PackageFault::NameOutsideCodePage: {
        // Which names they are: those whose text has no Windows-1252 form.
        bool named = false;
        if (!ToCp1252Exactly(ProfileValue(text, "Kampagnenname", "Name"))) {
          Refused("the campaign name has a character that Windows-1252 lacks (shown as ?): " +
                  QuotedCp1252(values.campaignName) + " (" + Where(nameSource) + ")");
          named = true;
        }
        for (int n = 0; n < package.rowsShown; ++n) {
          if (ToCp1252Exactly(ProfileValue(text, "Kampagne", "Szene" + std::to_string(n)))) continue;
          Refused("scene name " + std::to_string(n) + " has a character that Windows-1252 lacks (shown as ?): " +
                  QuotedCp1252(values.sceneNames[n]) + " (" + Where(sceneSource(n)) + ")");
          named = true;
        }
        if (!named) Refused("a name has a character that Windows-1252 lacks");
        break;
      }
      case PackageFault::SampleTooShort:
        Refused("the sample scene is shorter than the " + std::to_string(kCampaignHeaderSize) +
                "-byte campaign header: " + FileFact(sample));
        break;
      case PackageFault::SceneFileMissing:
        Refused("scene file " + std::to_string(i) +
                " is missing: " + win::Utf8ForLog(ScenePath(package.packageFolder, values.campaignName, i)));
        break;
      case PackageFault::SceneNameHoldsMarker:
        Refused("scene name " + std::to_string(i) + " holds a marker of the game's table ([KAMPAGNE] or [FIGKIND]): " +
                QuotedCp1252(values.sceneNames[i]) + " (" + Where(sceneSource(i)) + ")");
        break;
    }
  }
  LogFact(std::string("package state: ") + (package.state == PackageState::Ready ? "ready" : "damaged (refused)"));
}

}  // namespace havenlicht

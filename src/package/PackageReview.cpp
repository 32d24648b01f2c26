/*
 * Builds the list of findings about a package: first the errors that would refuse it, then what
 * the description's own review says, then warnings about scene files and briefings. The later
 * steps work on the names already in the LoadedPackage, while the description's text and the scene
 * files are read from disk. Nothing after the refusal reasons runs when the package's files were
 * not found or the description was too large.
 */
#include "package/PackageReview.h"

#include <exception>
#include <string>

#include "base/Error.h"
#include "fs/ByPath.h"
#include "package/PackageFiles.h"
#include "package/PackageReport.h"
#include "package/core/DescriptionReview.h"
#include "package/core/DescriptionText.h"
#include "package/core/SceneLayout.h"
#include "win/LogText.h"

namespace havenlicht {

namespace {

// The bare file name, without the folder, as the findings show it.
std::string SceneFile(const LoadedPackage& package, int n) {
  return win::Utf8ForLog(ScenePath({}, package.description.campaignName, n));
}

void ReviewSceneFiles(const LoadedPackage& package, Findings& findings) {
  // A name that could reach outside the package names no file to look at.
  if (!package.campaignNameSafe) return;
  // Runs over every possible digit and not just the rows shown, because a file past the scene
  // count is just what it looks for: with a count of 2, a file for scene 4 is reported.
  for (int n = 0; n < kMaxScenes; ++n) {
    if (IsNamedScene(package.description.sceneNames[n])) continue;
    if (!fs::IsFileAt(ScenePath(package.packageFolder, package.description.campaignName, n))) continue;
    findings.push_back({FindingSeverity::Warning,
                        SceneFile(package, n) + " is in the package, but Kartwerk.ini names no scene " +
                            std::to_string(n) +
                            " (a scene is installed only with a name in [Kampagne], up to [Szenes] Anzahl): an "
                            "installation deletes the file and does not install it"});
  }
}

void ReviewBriefings(const LoadedPackage& package, Findings& findings) {
  if (!package.campaignNameSafe) return;
  for (int n = 0; n < package.rowsShown; ++n) {
    if (!IsNamedScene(package.description.sceneNames[n])) continue;
    const std::wstring path = ScenePath(package.packageFolder, package.description.campaignName, n);
    // An absent file is already among the refusal reasons as SceneFileMissing, so it gets no
    // second finding.
    if (!fs::IsFileAt(path)) continue;
    std::string region;
    // The file is opened without sharing, so one that another program has open ends up here. It
    // becomes a warning and the next scene is still examined.
    try {
      region = ReadBriefingRegion(path);
    } catch (const std::exception& error) {
      findings.push_back({FindingSeverity::Warning, "the briefing of scene " + std::to_string(n) +
                                                        " cannot be read: " + win::DescribeFailure(error)});
      continue;
    }
    const std::string lead = "the briefing of scene " + std::to_string(n) + " (" + SceneFile(package, n) + ") ";
    // The last byte of the region, counted from 0: it begins at 1264 and is 2077 bytes long, so
    // this is 3340.
    const std::string last = std::to_string(kBriefingOffset + kBriefingLength - 1);
    switch (ExamineBriefingRegion(region)) {
      case BriefingShape::Ended:
        break;
      case BriefingShape::Empty:
        // Two files look alike to ExamineBriefingRegion: one of 1000 bytes, which never reaches
        // the region, and one whose region starts with a zero byte. The region's size tells them
        // apart.
        findings.push_back({FindingSeverity::Warning,
                            lead + (region.empty() ? "is empty: the file ends before byte " +
                                                         std::to_string(kBriefingOffset) + ", where the briefing begins"
                                                   : "is empty: byte " + std::to_string(kBriefingOffset) +
                                                         ", where it begins, is zero")});
        break;
      case BriefingShape::Unended:
        // A region shorter than its full length means the file ended inside it: 500 bytes read put
        // the end at 1264 + 500 = 1764. A full region without a zero byte is cut at its length
        // instead.
        findings.push_back(
            {FindingSeverity::Warning,
             lead + (region.size() < kBriefingLength
                         ? "is not ended: the file ends at byte " + std::to_string(kBriefingOffset + region.size()) +
                               ", inside the briefing's place (bytes " + std::to_string(kBriefingOffset) + " to " +
                               last + "), with no zero byte before"
                         : "is not ended: no zero byte in bytes " + std::to_string(kBriefingOffset) + " to " + last +
                               ", so it is cut after " + std::to_string(kBriefingLength) + " characters")});
        break;
    }
  }
}

}  // namespace

Findings ReviewPackage(const LoadedPackage& package) {
  Findings findings;
  for (const std::string& reason : RefusalReasons(package))
    findings.push_back({FindingSeverity::Error, "the package would be refused: " + reason});
  if (package.state != PackageState::Ready && package.state != PackageState::PackageDamaged) return findings;
  // The names are mere defaults then, and checking scene files against them would give false
  // warnings.
  if (package.description.fileTooLarge) return findings;
  try {
    for (Finding& finding : ReviewDescription(DecodeDescriptionText(ReadDescriptionBytes(package.packageFolder))))
      findings.push_back(std::move(finding));
  } catch (const InOutError& error) {
    // Only a failed read is turned into a finding; other exceptions leave the function. The two
    // reviews below still run, as they use the names loaded earlier.
    findings.push_back(
        {FindingSeverity::Error, "Kartwerk.ini cannot be read again for the review: " + win::DescribeFailure(error)});
  }
  ReviewSceneFiles(package, findings);
  ReviewBriefings(package, findings);
  return findings;
}

}  // namespace havenlicht

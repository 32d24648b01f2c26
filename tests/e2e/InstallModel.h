#pragma once
// A model of what an installation must leave, written from the game's table
// layout independently of the program's code, and the check of a finished
// installation against it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameFixture.h"

namespace havenlicht::test {

inline constexpr size_t kTableLength = 34001;

inline std::string Transcode(std::string bytes) {
  bytes.resize(kTableLength, 26);
  for (char& c : bytes) c = static_cast<char>(256 - static_cast<unsigned char>(c));
  return bytes;
}

inline std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

// What "text.cod" and the scenes' byte 20 must become: written from the
// game's table layout, independently of the program's code.
struct Model {
  std::string table;
  int campaignIndex;
};

inline Model ModelInstall(const std::string& oldTable, const std::vector<std::string>& names) {
  const std::string plain = Transcode(oldTable);
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == '\r' || plain[i] == '\n') {
      if (plain[i] == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += plain[i];
    }
  }
  auto find = [&](const char* marker) -> int {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(marker) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  const int f = find("[FIGKIND]");
  std::vector<std::string> block;
  for (int n = 0; n < 5; ++n) block.push_back(n < static_cast<int>(names.size()) ? Trim(names[n]) : "");
  lines.insert(lines.begin() + (f - 2), block.begin(), block.end());
  const int t = find("[FIGKIND]") - 2;
  const int k = find("[KAMPAGNE]") + 1;
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return {Transcode(text.substr(0, kTableLength)), (t - k) / 5 - 1};
}

inline std::string InstalledScene(const std::string& sample, const std::string& scene, int index) {
  std::string header = sample.substr(0, 24);
  header[20] = static_cast<char>(index & 0xFF);
  return header + scene;
}

// `backupChecked`: whether the start's copy of the table is looked at (a
// test that planted something under its name checks that itself).
inline void ExpectCompleteInstallation(const GameInstallation& game, const CampaignPackage& package,
                                       const PackageContent& content, const TreeSnapshot& packageBefore,
                                       const std::string& oldTable, bool backupChecked = true) {
  const Model model = ModelInstall(oldTable, content.sceneNames);
  EXPECT_EQ(model.campaignIndex, 2);
  EXPECT_EQ(ReadBytes(game / "text.cod"), model.table);
  if (backupChecked) {
    EXPECT_EQ(ReadBytes(game / "textcod.bak"), oldTable);
  }
  for (size_t n = 0; n < content.sceneNames.size(); ++n) {
    const std::string name = content.campaignName + std::to_string(n) + ".szs";
    EXPECT_EQ(ReadBytes(game / ("Szenes\\" + name)),
              InstalledScene(content.sample, packageBefore.at(name), model.campaignIndex))
        << name;
  }
  for (const char* working : {"text.txt", "Kampagnensample.szs"}) EXPECT_FALSE(FileExists(game / working));
  EXPECT_EQ(SnapshotTree(package.Path()).size(), 1u) << "the package should hold the program alone";
}

}  // namespace havenlicht::test

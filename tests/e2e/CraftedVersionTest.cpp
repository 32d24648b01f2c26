// A crafted 1602.exe whose version resource claims more bytes than it has:
// the start reads no further than the resource, takes the version as one
// that cannot be read, warns as for any unsuitable version and goes on.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/E2eCommon.h"
#include "support/GameFixture.h"
#include "support/PathText.h"
#include "ui/WindowTexts.h"

namespace havenlicht::test {
namespace {

std::string Unslashed(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

void Append(std::vector<std::uint8_t>& out, const std::u16string& text) {
  for (char16_t c : text + u'\0') {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  while (out.size() % 4) out.push_back(0);
}

void PutWords(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t length, std::uint16_t valueLength,
              std::uint16_t type) {
  for (std::uint16_t word : {length, valueLength, type}) {
    out[at++] = static_cast<std::uint8_t>(word & 0xFF);
    out[at++] = static_cast<std::uint8_t>(word >> 8);
  }
}

// A block: header, key, value bytes, then its children's bytes.
std::vector<std::uint8_t> Block(const std::u16string& key, const std::vector<std::uint8_t>& value,
                                std::uint16_t valueLength, std::uint16_t type,
                                const std::vector<std::vector<std::uint8_t>>& children) {
  std::vector<std::uint8_t> out(6, 0);
  Append(out, key);
  out.insert(out.end(), value.begin(), value.end());
  for (const auto& child : children) {
    while (out.size() % 4) out.push_back(0);
    out.insert(out.end(), child.begin(), child.end());
  }
  PutWords(out, 0, static_cast<std::uint16_t>(out.size()), valueLength, type);
  return out;
}

// The genuine game's version, "1, 0, 0, 5" for German in code page 1252, in
// a tree that is whole but for the root's length: past the resource's end.
std::vector<std::uint8_t> CraftedResource() {
  std::vector<std::uint8_t> version;
  Append(version, u"1, 0, 0, 5");
  const auto text = Block(u"ProductVersion", version, 11, 1, {});
  const auto table = Block(u"040704e4", {}, 0, 1, {text});
  const auto strings = Block(u"StringFileInfo", {}, 0, 1, {table});
  const auto translation = Block(u"Translation", {0x07, 0x04, 0xE4, 0x04}, 4, 0, {});
  const auto var = Block(u"VarFileInfo", {}, 0, 1, {translation});
  std::vector<std::uint8_t> fixed(52, 0);
  const std::uint8_t signature[] = {0xBD, 0x04, 0xEF, 0xFE, 0x00, 0x00, 0x01, 0x00};
  std::copy(std::begin(signature), std::end(signature), fixed.begin());
  std::vector<std::uint8_t> root = Block(u"VS_VERSION_INFO", fixed, 52, 0, {strings, var});
  PutWords(root, 0, 0xFFF0, 52, 0);
  return root;
}

void WriteVersionResource(const std::string& program, std::vector<std::uint8_t> resource) {
  HANDLE update = BeginUpdateResourceW(WidePath(program).c_str(), FALSE);
  if (!update ||
      !UpdateResourceW(update, RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                       resource.data(), static_cast<DWORD>(resource.size())) ||
      !EndUpdateResourceW(update, FALSE))
    throw std::runtime_error("cannot write the version resource of " + program);
}

TEST(CraftedVersionE2e, ARootLongerThanTheResourceIsAVersionThatCannotBeRead) {
  GameInstallation game("noversion");
  WriteVersionResource(game / "1602.exe", CraftedResource());
  AppPathsEntry registration{Unslashed(game.Path())};
  CampaignPackage package;

  UiProgram program(package.Program(), package.Path());
  // Whichever comes first: the warning, or the main window without one.
  std::optional<MessageBoxInfo> box;
  WaitUntil(
      [&] {
        box = FindMessageBox(program.ProcessId());
        return box || FindTopWindow(kMainCaption, program.ProcessId(), kMainClientSize) || !program.Running();
      },
      "the version warning or the main window");
  ASSERT_TRUE(box) << (program.Running() ? "the main window came without the version warning"
                                         : "the program ended without the version warning");
  EXPECT_EQ(box->caption, "Hinweis");
  EXPECT_EQ(box->icon, BoxIcon::Warning);
  EXPECT_EQ(box->text, kGameVersionWarning);
  PressOk(*box);
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  EXPECT_TRUE(Installieren(main).enabled);
  PressButton(main, "Beenden");
  EXPECT_EQ(program.WaitForExit(), 0u);
}

}  // namespace
}  // namespace havenlicht::test

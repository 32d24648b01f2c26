// The version reader against the stand-ins for the game's executable and
// against version resources written into a copy of one.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/VersionInfo.h"
#include "support/Files.h"
#include "support/GameFixture.h"
#include "version.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

TEST(VersionInfo, ReadsTheProductVersionOfTheStandIns) {
  const struct {
    const char* variant;
    const char* productVersion;
  } cases[] = {{"v10005", "1, 0, 0, 5"},
               {"v10004", "1, 0, 0, 4"},
               {"dotted", "1.0.0.5"},
               {"noversion", ""},
               {"notranslation", ""}};
  for (const auto& c : cases) {
    VersionInfo info;
    info.SetFileName(win::Widen(test::StandinPath(c.variant)));
    EXPECT_EQ(info.ProductVersion(), c.productVersion) << c.variant;
  }
}

TEST(VersionInfo, NoFileOrNoProgramGivesNoVersion) {
  test::TempFolder folder("version");
  // Starts with the "MZ" of a real executable, so the first two bytes alone must not be enough to
  // pass.
  test::WriteBytes(folder / "1602.exe", "MZ kein Programm");
  VersionInfo info;
  info.SetFileName(win::Widen(folder / "1602.exe"));
  EXPECT_EQ(info.ProductVersion(), "");
  info.SetFileName(win::Widen(folder / "fehlt.exe"));
  EXPECT_EQ(info.ProductVersion(), "");
}

TEST(VersionInfo, EachFileNameReadsAfresh) {
  VersionInfo info;
  info.SetFileName(win::Widen(test::StandinPath("v10005")));
  ASSERT_EQ(info.ProductVersion(), "1, 0, 0, 5");
  // Files with and without a version alternate on one object, so a text kept from the file before
  // would show up here.
  info.SetFileName(win::Widen(test::StandinPath("notranslation")));
  EXPECT_EQ(info.ProductVersion(), "");
  info.SetFileName(win::Widen(test::StandinPath("v10004")));
  EXPECT_EQ(info.ProductVersion(), "1, 0, 0, 4");
  info.SetFileName(win::Widen(test::StandinPath("noversion")));
  EXPECT_EQ(info.ProductVersion(), "");
}

TEST(VersionInfo, ReadsThisProgramsOwnVersion) {
  wchar_t self[MAX_PATH];
  // A null module means the running executable, so the test program itself has to carry a version
  // resource with the expected text.
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  VersionInfo info;
  info.SetFileName(self);
  EXPECT_EQ(info.ProductVersion(), HAVENLICHT_VERSION_TEXT);
}

// A node of a VS_VERSIONINFO tree: key, value and children, each block
// aligned to four bytes.
struct VersionNode {
  std::wstring key;
  std::vector<std::uint8_t> value;
  WORD valueLength = 0;  // bytes for binary values, characters for texts
  WORD type = 1;         // 1: text, 0: binary
  std::vector<VersionNode> children;

  // Serializes the node and, by recursion, its children. A child aligns its parts relative to its
  // own start, which stays right inside the parent only because pad() puts each child at a
  // multiple of four.
  std::vector<std::uint8_t> Bytes() const {
    // Leaves room for the three header words. They are filled in last, since the length is known
    // only once the children are written.
    std::vector<std::uint8_t> out(6, 0);
    auto pad = [&out] {
      while (out.size() % 4) out.push_back(0);
    };
    // The key is stored as UTF-16, low byte first, with its NUL. "Translation" takes 6 + 24 = 30
    // bytes, so two bytes of padding precede its value.
    for (wchar_t c : key + L'\0') {
      out.push_back(static_cast<std::uint8_t>(c & 0xFF));
      out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    pad();
    out.insert(out.end(), value.begin(), value.end());
    for (const VersionNode& child : children) {
      pad();
      std::vector<std::uint8_t> bytes = child.Bytes();
      out.insert(out.end(), bytes.begin(), bytes.end());
    }
    // Padding after this block is added by the parent and so is not counted. The field is 16 bits
    // wide, so a tree must stay below 65536 bytes.
    WORD length = static_cast<WORD>(out.size());
    out[0] = static_cast<std::uint8_t>(length & 0xFF);
    out[1] = static_cast<std::uint8_t>(length >> 8);
    out[2] = static_cast<std::uint8_t>(valueLength & 0xFF);
    out[3] = static_cast<std::uint8_t>(valueLength >> 8);
    // The high byte of the type stays 0 from the initial fill, which suits the two values in use,
    // 0 and 1.
    out[4] = static_cast<std::uint8_t>(type);
    return out;
  }
};

VersionNode Text(const std::wstring& key, const std::wstring& text) {
  // A text's length counts characters including the NUL: "1, 0, 0, 5" gives 11, although its value
  // takes 22 bytes.
  VersionNode node{key, {}, static_cast<WORD>(text.size() + 1), 1, {}};
  for (wchar_t c : text + L'\0') {
    node.value.push_back(static_cast<std::uint8_t>(c & 0xFF));
    node.value.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return node;
}

// A string table "llllcccc" with one ProductVersion.
VersionNode StringTable(const std::wstring& translation, const std::wstring& productVersion) {
  return {translation, {}, 0, 1, {Text(L"ProductVersion", productVersion)}};
}

VersionNode Translations(const std::vector<std::pair<WORD, WORD>>& pairs) {
  // This value is binary, so its length counts bytes: two words make 4 bytes a pair, and an empty
  // list gives 0.
  VersionNode var{L"Translation", {}, static_cast<WORD>(pairs.size() * 4), 0, {}};
  // The language goes before the code page, in the order in which they form a table's key: 0x0407
  // and 0x04E4 select "040704e4".
  for (auto [language, codePage] : pairs)
    for (WORD w : {language, codePage}) {
      var.value.push_back(static_cast<std::uint8_t>(w & 0xFF));
      var.value.push_back(static_cast<std::uint8_t>(w >> 8));
    }
  return {L"VarFileInfo", {}, 0, 1, {var}};
}

std::vector<std::uint8_t> VersionResource(std::vector<VersionNode> tables, std::vector<VersionNode> varFileInfo) {
  VS_FIXEDFILEINFO fixed{};
  fixed.dwSignature = 0xFEEF04BD;
  fixed.dwStrucVersion = 0x00010000;
  fixed.dwFileType = VFT_APP;
  VersionNode root{L"VS_VERSION_INFO", {}, sizeof fixed, 0, {}};
  // The structure consists of 32-bit fields only, so its memory holds no gaps and can be copied as
  // the root's value.
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&fixed);
  root.value.assign(raw, raw + sizeof fixed);
  root.children.push_back({L"StringFileInfo", {}, 0, 1, std::move(tables)});
  for (VersionNode& var : varFileInfo) root.children.push_back(std::move(var));
  return root.Bytes();
}

// A copy of the stand-in without version resource, with this one written in.
std::string ProgramWithVersion(const test::TempFolder& folder, const std::vector<std::uint8_t>& resource) {
  std::string path = folder / "1602.exe";
  if (!CopyFileW(win::Widen(test::StandinPath("noversion")).c_str(), win::Widen(path).c_str(), FALSE))
    throw std::runtime_error("cannot copy the stand-in");
  HANDLE update = BeginUpdateResourceW(win::Widen(path).c_str(), FALSE);
  // UpdateResourceW only queues the data; EndUpdateResourceW with FALSE writes it to the file. The
  // conditions stop at the first failure, and the exception then fails the test that called.
  if (!update ||
      !UpdateResourceW(update, RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                       const_cast<std::uint8_t*>(resource.data()), static_cast<DWORD>(resource.size())) ||
      !EndUpdateResourceW(update, FALSE))
    throw std::runtime_error("cannot write the version resource");
  return path;
}

TEST(VersionInfo, TheFirstTranslationChoosesTheStringTable) {
  // Both tables are in every resource and hold different versions, so the result tells which one
  // was chosen. In the fourth row the second pair does have a table, yet the result is empty:
  // later pairs are not tried.
  std::vector<VersionNode> tables = {StringTable(L"040904b0", L"2, 0, 0, 0"), StringTable(L"040704e4", L"1, 0, 0, 5")};
  const struct {
    std::vector<std::pair<WORD, WORD>> translations;
    const char* productVersion;
  } cases[] = {
      {{{0x0409, 0x04B0}, {0x0407, 0x04E4}}, "2, 0, 0, 0"},
      {{{0x0407, 0x04E4}, {0x0409, 0x04B0}}, "1, 0, 0, 5"},
      {{{0x0407, 0x04E4}}, "1, 0, 0, 5"},
      {{{0x0413, 0x04E4}, {0x0407, 0x04E4}}, ""},  // no table for the first pair
      {{}, ""},                                    // an empty translation table
  };
  for (const auto& c : cases) {
    test::TempFolder folder("version");
    std::string path = ProgramWithVersion(folder, VersionResource(tables, {Translations(c.translations)}));
    VersionInfo info;
    info.SetFileName(win::Widen(path));
    EXPECT_EQ(info.ProductVersion(), c.productVersion) << c.translations.size() << " pairs";
  }
}

TEST(VersionInfo, TheVersionEndsAtItsFirstNulAndIsReadAsWindows1252) {
  // The length 15 is 10 characters, the NUL and "Rest". It is passed explicitly because a string
  // built from the bare literal would end at the NUL. The character U+00E4 must come back as the
  // single byte E4.
  const struct {
    std::wstring stored;
    std::string productVersion;
  } cases[] = {
      {std::wstring(L"1, 0, 0, 5\0Rest", 15), "1, 0, 0, 5"},
      {L"1, 0, 0, 5 \u00E4", "1, 0, 0, 5 \xE4"},
      {L"", ""},
  };
  for (const auto& c : cases) {
    test::TempFolder folder("version");
    std::string path = ProgramWithVersion(
        folder, VersionResource({StringTable(L"040704e4", c.stored)}, {Translations({{0x0407, 0x04E4}})}));
    VersionInfo info;
    info.SetFileName(win::Widen(path));
    EXPECT_EQ(info.ProductVersion(), c.productVersion);
  }
}

TEST(VersionInfo, AStringTableWithoutProductVersionGivesNoVersion) {
  test::TempFolder folder("version");
  // The table matches the translation but holds only FileVersion, which must not be taken in place
  // of the missing entry.
  VersionNode table{L"040704e4", {}, 0, 1, {Text(L"FileVersion", L"1, 0, 0, 5")}};
  std::string path = ProgramWithVersion(folder, VersionResource({table}, {Translations({{0x0407, 0x04E4}})}));
  VersionInfo info;
  info.SetFileName(win::Widen(path));
  EXPECT_EQ(info.ProductVersion(), "");
}

// A crafted resource whose root claims more bytes than the resource has: the
// tree below it is otherwise whole, yet it is a version that cannot be read.
TEST(VersionInfo, ARootLongerThanTheResourceGivesNoVersion) {
  std::vector<std::uint8_t> resource =
      VersionResource({StringTable(L"040704e4", L"1, 0, 0, 5")}, {Translations({{0x0407, 0x04E4}})});
  // Covers a claim just past the end, one far past it and the largest the 16-bit field can hold.
  for (const std::size_t claimed : {resource.size() + 4, resource.size() + 1000, std::size_t{0xFFFF}}) {
    // The root's length is the first word, low byte first. Each round overwrites the same two
    // bytes, so the resource need not be built again.
    resource[0] = static_cast<std::uint8_t>(claimed & 0xFF);
    resource[1] = static_cast<std::uint8_t>(claimed >> 8);
    test::TempFolder folder("version");
    VersionInfo info;
    info.SetFileName(win::Widen(ProgramWithVersion(folder, resource)));
    EXPECT_EQ(info.ProductVersion(), "") << claimed << " bytes claimed of " << resource.size();
  }
}

}  // namespace
}  // namespace havenlicht

// Another program (file_holder.exe) holds a file of the game or the package
// just as the installation reaches it, the way a virus scanner or a backup
// service does. Held for a moment, the installation waits, keeps its window
// alive and ends exactly as an undisturbed one; held for long, it fails as
// it always did and the game is put back.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/Paths.h"
#include "e2e/E2eCommon.h"
#include "e2e/LogLines.h"
#include "support/GameFixture.h"
#include "support/PathText.h"
#include "win/Text.h"

namespace havenlicht::test {
namespace {

// A scene of the campaign's name already in the game's scene folder (left
// there by hand, say): the installation moves it aside and replaces it.
constexpr char kOlderScene[] = "Szenes\\Nordmeer1.szs";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// One hold: which file, how it is shared, for how long after the trigger,
// and the witnesses that show the installation was held up meanwhile.
struct Hold {
  std::string file;
  const char* sharing;  // "none" or "read"
  int milliseconds;
  const char* until;  // "exists" or "gone"
  std::string trigger;
  std::vector<std::string> witnesses;
};

// file_holder.exe holding a file; ready once it has it.
class Holder {
 public:
  Holder(const Hold& hold, const std::string& readyMarker) : ready_(readyMarker) {
    std::string arguments = Quoted(readyMarker) + " " + Quoted(hold.file) + " " + hold.sharing + " " +
                            std::to_string(hold.milliseconds) + " " + hold.until + " " + Quoted(hold.trigger);
    for (const auto& witness : hold.witnesses) arguments += " " + Quoted(witness);
    program_ = std::make_unique<UiProgram>(HolderProgram(), FolderOfPath(readyMarker), arguments);
    WaitUntil([&] { return FileExists(ready_) || !program_->Running(); }, "the holder to hold " + hold.file);
  }
  bool Holding() const { return program_->Running(); }
  DWORD ExitCode() { return program_->WaitForExit(); }

 private:
  std::string ready_;
  std::unique_ptr<UiProgram> program_;
};

// The trees an installation leaves.
struct Outcome {
  TreeSnapshot game, package;
};

class HeldFileE2e : public testing::Test {
 protected:
  // A game with the older scene and a fresh package.
  struct World {
    World() : registration(Unslashed(game.Path())) { WriteBytes(game / kOlderScene, MakeScene("Alte Szene")); }
    GameInstallation game;
    AppPathsEntry registration;
    CampaignPackage package;
  };

  TempFolder markers{"holders"};
};

TEST_F(HeldFileE2e, FilesHeldForAMomentDoNotFailTheInstallation) {
  // An undisturbed installation, for what the game and the package must be.
  Outcome undisturbed;
  {
    World world;
    UiProgram program(world.package.Program(), world.package.Path());
    HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
    PressButton(main, "Installieren");
    MessageBoxInfo box = program.WaitForMessageBox();
    ASSERT_EQ(box.text, "Die Kampagne wurde erfolgreich installiert !\r\n\r\n");
    PressOk(box);
    ASSERT_EQ(program.WaitForExit(), 0u);
    undisturbed = {SnapshotTree(world.game.Path()), SnapshotTree(world.package.Path())};
  }
  ASSERT_EQ(undisturbed.package.size(), 1u);

  World world;
  const auto& game = world.game;
  const auto& package = world.package;
  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  // In the order the installation reaches them: the table as it is read,
  // once the journal is there, before the working table is written; the
  // older scene as it is moved aside, once scene 0 is in place, before its
  // backup or scene 2 appear; the package's description as it is deleted
  // (a reader that lets others read, as scanners do), once the sample
  // before it has gone, while the journal still waits for the end.
  const std::vector<Hold> holds = {
      {game / "text.cod", "none", 1500, "exists", game / "Havenlicht-Installation.journal", {game / "text.txt"}},
      {game / kOlderScene,
       "none",
       1500,
       "exists",
       game / "Szenes\\Nordmeer0.szs",
       {game / "Szenes\\Nordmeer1.szs.havenlicht-alt", game / "Szenes\\Nordmeer2.szs"}},
      {package / "Kartwerk.ini",
       "read",
       1500,
       "gone",
       package / "Kampagnensample.szs",
       {game / "Havenlicht-Installation.journal"}},
  };
  std::vector<std::unique_ptr<Holder>> holders;
  for (size_t i = 0; i < holds.size(); ++i)
    holders.push_back(std::make_unique<Holder>(holds[i], markers / ("ready" + std::to_string(i))));

  PressButton(main, "Installieren");
  WaitUntil([&] { return FileExists(game / "Havenlicht-Installation.journal"); }, "the installation's journal");
  ASSERT_TRUE(holders[0]->Holding());
  // While it waits for the table the window answers, and takes no clicks:
  // "Beenden" ends nothing. Answered while the table is still held, not
  // only once the run has got past it (the bound only keeps a hung program
  // from holding the test).
  constexpr UINT kAnswerBoundMs = 60000;
  DWORD_PTR answer = 0;
  EXPECT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerBoundMs, &answer), 0)
      << "the window does not answer while the installation waits";
  EXPECT_TRUE(holders[0]->Holding()) << "answered only once the table was let go";
  PressButton(main, "Beenden");
  EXPECT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerBoundMs, &answer), 0);

  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.caption, "Hinweis");
  EXPECT_EQ(box.text, "Die Kampagne wurde erfolgreich installiert !\r\n\r\n");
  for (size_t i = 0; i < holders.size(); ++i)
    EXPECT_EQ(holders[i]->ExitCode(), 0u)
        << "hold " << i << " (" << holds[i].file << "): 5 means the installation was not held up by it";
  PressOk(box);
  EXPECT_EQ(program.WaitForExit(), 0u);

  EXPECT_EQ(DescribeDifference(undisturbed.game, SnapshotTree(game.Path())), "");
  EXPECT_EQ(DescribeDifference(undisturbed.package, SnapshotTree(package.Path())), "");
  // The log names each wait: the file, the system's error and how long.
  const std::vector<std::string> run = LastRun(package / "Havenlicht.log");
  EXPECT_FACT(run, "file held by another program, waiting ", " ms", Logged(game / "text.cod"), "error 32 (");
  EXPECT_FACT(run, "file held by another program, waiting ", Logged(game / kOlderScene));
  EXPECT_FACT(run, "installation finished");
}

// Held for far longer than the installation waits: the same failure as
// without any waiting, and the game as before. Each file of the run in
// turn: the table, a scene of the game it replaces, the package's scene and
// its sample.
struct LongHold {
  const char* name;
  std::string (*heldFile)(const GameInstallation& game, const CampaignPackage& package);
  const char* caption;  // empty: the application's title
  const char* text;
  bool windowStays;
};

// Each is held until the test has seen the message that the installation
// gave up (the trigger is a marker the test writes then).
const LongHold kLongHolds[] = {
    {"Table", [](const GameInstallation& game, const CampaignPackage&) { return game / "text.cod"; }, "",
     "I/O-Fehler 32.", true},
    {"OlderScene", [](const GameInstallation& game, const CampaignPackage&) { return game / kOlderScene; }, "Fehler",
     "Es ist ein Fehler im Dateisystem aufgetreten\r\n\r\n", false},
    {"PackageScene", [](const GameInstallation&, const CampaignPackage& package) { return package / "Nordmeer1.szs"; },
     "Fehler", "Es ist ein Fehler im Dateisystem aufgetreten\r\n\r\n", false},
    {"Sample", [](const GameInstallation&, const CampaignPackage& package) { return package / "Kampagnensample.szs"; },
     "Fehler", "Es ist ein Fehler im Dateisystem aufgetreten\r\n\r\n", false},
};

void PrintTo(const LongHold& c, std::ostream* out) { *out << c.name; }

class LongHeldFileE2e : public HeldFileE2e, public testing::WithParamInterface<LongHold> {};

TEST_P(LongHeldFileE2e, AFileHeldLongerFailsTheRunAsBeforeAndTheGameIsPutBack) {
  const LongHold& c = GetParam();
  World world;
  UiProgram program(world.package.Program(), world.package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  const TreeSnapshot gameBefore = SnapshotTree(world.game.Path());
  const TreeSnapshot packageBefore = SnapshotTree(world.package.Path());
  const std::string heldFile = c.heldFile(world.game, world.package);
  Holder holder(Hold{heldFile, "none", 0, "exists", markers / "seen", {}}, markers / "ready");

  PressButton(main, "Installieren");
  const auto pressed = std::chrono::steady_clock::now();
  MessageBoxInfo box = program.WaitForMessageBox();
  const auto waited = std::chrono::steady_clock::now() - pressed;
  // It gave up on its own while the file was still held, having waited.
  EXPECT_TRUE(holder.Holding());
  EXPECT_GE(waited, std::chrono::milliseconds(3000));
  EXPECT_EQ(box.caption, *c.caption ? c.caption : kAppTitle);
  EXPECT_EQ(box.text, c.text);
  EXPECT_EQ(box.icon, BoxIcon::Error);
  // While the box is up, the log names the file, the system's code and text,
  // the waiting, and the message shown.
  const std::vector<std::string> run = LastRun(world.package / "Havenlicht.log");
  EXPECT_FACT(run, "file operation failed after waiting ", Logged(heldFile), "error 32 (");
  EXPECT_FACT(run, "message shown: [", box.text.substr(0, 20));
  WriteBytes(markers / "seen", "");
  EXPECT_EQ(holder.ExitCode(), 0u);
  PressOk(box);
  if (c.windowStays) {
    EXPECT_TRUE(program.Running());
    EXPECT_TRUE(Installieren(main).enabled);
    PressButton(main, "Beenden");
  }
  EXPECT_EQ(program.WaitForExit(), 2u);
  EXPECT_EQ(DescribeDifference(gameBefore, SnapshotTree(world.game.Path())), "");
  EXPECT_EQ(DescribeDifference(packageBefore, SnapshotTree(world.package.Path())), "");
}

INSTANTIATE_TEST_SUITE_P(Holds, LongHeldFileE2e, testing::ValuesIn(kLongHolds),
                         [](const testing::TestParamInfo<LongHold>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace havenlicht::test

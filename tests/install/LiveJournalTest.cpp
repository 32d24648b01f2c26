// A journal held by a run that is going on: another run finds it and stops
// before it changes anything; a start's recovery finds it held and leaves
// it alone. Only the run that made the journal acts on it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/Error.h"
#include "fs/Session.h"
#include "install/InstallJournal.h"
#include "install/InstallRun.h"
#include "install/InstallScenario.h"
#include "support/Files.h"
#include "support/SilentInstallView.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

TEST(LiveJournalTest, AnotherRunAndAStartLeaveALiveRunsJournalAlone) {
  test::Setting setting(test::kScenarios[0], "", "");
  const InstallPlan& plan = setting.Plan();
  const test::TreeSnapshot gameBefore = setting.Game();
  const test::TreeSnapshot packageBefore = setting.Package();
  // A run going on: its journal made and held, its first record written.
  fs::Session live;
  const fs::Folder& game = live.Hold(plan.gameFolder);
  Journal planned;
  planned.packageFolder = win::Narrow(plan.packageFolder);
  planned.entries = {{JournalRole::Working, win::Narrow(plan.gameFolder) + "text.cod.havenlicht-neu", ""}};
  InstallJournal journal({game, nullptr, nullptr}, planned);
  journal.Claim();
  journal.Write(JournalStage::Changing);

  // Another run: stopped at once, as a pending journal stops it.
  win::SetMessageSink([](const win::Message&) {});
  test::SilentInstallView view;
  try {
    RunInstallation(plan, view);
    ADD_FAILURE() << "a second run went on beside the first";
  } catch (const Error& e) {
    EXPECT_EQ(e.Kind(), ErrorKind::PendingJournal);
  }
  win::SetMessageSink(nullptr);
  // A start: the journal is held, so it is another installation's.
  const RecoveryReport report = RecoverInterruptedInstallation(plan.gameFolder, plan.packageFolder);
  EXPECT_EQ(report.outcome, RecoveryReport::Outcome::Busy);

  // The run that holds it removes it as it ends; nothing else changed.
  EXPECT_TRUE(journal.Undo());
  EXPECT_EQ(test::DescribeDifference(gameBefore, setting.Game()), "");
  EXPECT_EQ(test::DescribeDifference(packageBefore, setting.Package()), "");
}

// A journal claimed by a run cut off before it wrote a byte: that run had
// changed nothing, and the next start removes it.
TEST(LiveJournalTest, AnEmptyJournalOfARunCutOffAtOnceIsRemoved) {
  test::Setting setting(test::kScenarios[0], "", "");
  test::WriteBytes(win::Narrow(setting.Plan().gameFolder) + "Havenlicht-Installation.journal", "");
  const test::TreeSnapshot packageBefore = setting.Package();
  const RecoveryReport report = RecoverInterruptedInstallation(setting.Plan().gameFolder, setting.Plan().packageFolder);
  EXPECT_EQ(report.outcome, RecoveryReport::Outcome::NoJournal);
  EXPECT_FALSE(test::FileExists(win::Narrow(setting.Plan().gameFolder) + "Havenlicht-Installation.journal"));
  EXPECT_EQ(test::DescribeDifference(packageBefore, setting.Package()), "");
}

}  // namespace
}  // namespace havenlicht

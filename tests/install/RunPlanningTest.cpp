// The plan of an installation, worked out before it changes anything, is
// what the run then does: the check run prints it, the run writes it as its
// journal. Every file the run writes, moves to or removes is in the plan, and
// once it is done every file the plan writes to stay is there with the size
// the plan gave it, and every file it plans to remove is gone.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>

#include "fs/ByPath.h"
#include "fs/FileEvents.h"
#include "install/InstallRun.h"
#include "install/InstallScenario.h"
#include "install/RunPlanning.h"
#include "support/Files.h"
#include "support/SilentInstallView.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

struct CaseInsensitive {
  bool operator()(const std::wstring& a, const std::wstring& b) const {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_LESS_THAN;
  }
};
using PathSet = std::set<std::wstring, CaseInsensitive>;

std::wstring Wide(const std::string& utf8) { return *win::PathFromUtf8(utf8); }

class RunPlanningTest : public testing::TestWithParam<test::Scenario> {};

TEST_P(RunPlanningTest, TheRunDoesWhatItsPlanSays) {
  if (GetParam().acrossDrives) GTEST_SKIP() << "the same as on one drive";
  test::Setting setting(GetParam(), "", "");
  const InstallPlan& plan = setting.Plan();
  const PlannedRun planned = PlanInstallation(plan);

  // What the plan names: every file, every backup, the journal.
  PathSet named = {plan.gameFolder + L"Havenlicht-Installation.journal"};
  for (const JournalEntry& entry : planned.journal.entries) {
    named.insert(Wide(entry.path));
    if (!entry.backup.empty()) named.insert(Wide(entry.backup));
  }
  PathSet touched;
  fs::SetFileOperationObserver([&](fs::FileOperation kind, const std::wstring& path) {
    if (kind != fs::FileOperation::Read) touched.insert(path);
  });
  win::SetMessageSink([](const win::Message&) {});
  test::SilentInstallView view;
  const InstallOutcome outcome = RunInstallation(plan, view);
  win::SetMessageSink(nullptr);
  fs::SetFileOperationObserver(nullptr);
  ASSERT_EQ(outcome, InstallOutcome::Installed);

  for (const std::wstring& path : touched) EXPECT_TRUE(named.count(path)) << win::Narrow(path) << " is not in the plan";
  for (const JournalEntry& entry : planned.journal.entries) {
    const std::wstring path = Wide(entry.path);
    SCOPED_TRACE(entry.path);
    switch (entry.role) {
      case JournalRole::Installed:
        ASSERT_TRUE(fs::IsFileAt(path));
        EXPECT_EQ(fs::FileSizeAt(path), planned.sizes.at(entry.path)) << "the size the plan gave it";
        break;
      case JournalRole::Working:
        EXPECT_FALSE(fs::IsFileAt(path));
        break;
      case JournalRole::Package:
        EXPECT_FALSE(fs::IsFileAt(path));
        break;
    }
    if (!entry.backup.empty()) {
      EXPECT_FALSE(fs::IsFileAt(Wide(entry.backup)));
    }
  }
  // The plan's package files are the package's files: none is left.
  EXPECT_EQ(setting.Package().size(), 1u) << "the program alone stays";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, RunPlanningTest, testing::ValuesIn(test::kScenarios),
                         [](const testing::TestParamInfo<test::Scenario>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace havenlicht

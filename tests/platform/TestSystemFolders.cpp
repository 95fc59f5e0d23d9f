// Which program folders belong to the system's installed software.
#include "platform/SystemFolders.h"

#include <gtest/gtest.h>

namespace korvex::platform {
namespace {

struct FolderCase {
    const char* folder;
    bool system;
};

class SystemProgramFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(SystemProgramFolder, ByTheTopLevelFolder) {
    EXPECT_EQ(IsSystemProgramFolder(GetParam().folder), GetParam().system) << GetParam().folder;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SystemProgramFolder,
    ::testing::Values(FolderCase{"/usr/bin", true}, FolderCase{"/usr/local/bin", true},
                      FolderCase{"/usr/lib/korvex", true}, FolderCase{"/opt/korvex", true},
                      FolderCase{"/bin", true}, FolderCase{"/usr", true}, FolderCase{"/usr/bin/", true},
                      // ".." is resolved before the test
                      FolderCase{"/home/op/../../usr/bin", true}, FolderCase{"/usr/../home/op/korvex", false},
                      FolderCase{"/home/op/korvex", false}, FolderCase{"/work/build/src/app", false},
                      // names that only begin like a system folder
                      FolderCase{"/usrlocal/bin", false}, FolderCase{"/optional", false},
                      FolderCase{"/", false}, FolderCase{"", false}, FolderCase{"usr/bin", false}));

}  // namespace
}  // namespace korvex::platform

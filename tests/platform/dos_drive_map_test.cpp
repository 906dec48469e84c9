// The drive map: drives onto temporary directories, DOS and host paths,
// per-drive current directories, and the process directory on the host.
#include "platform/dos/drive_map.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/dos/host_services.h"
#include "platform/machine.h"

namespace fs = std::filesystem;

namespace {

class DriveMap : public ::testing::Test {
protected:
    fs::path root;
    std::string saved_cwd = fs::current_path();

    void SetUp() override {
        char name[] = "/tmp/batkit-drives-XXXXXX";
        root = fs::canonical(mkdtemp(name));
        fs::create_directories(root / "d" / "Work" / "Sub");
        fs::create_directories(root / "e" / "Inner");
        setenv("BATKIT_DRIVES", ("D=" + (root / "d").string() + ";e=" + (root / "e").string()).c_str(), 1);
        setenv("BATKIT_CWD", (root / "d" / "Work" / "Sub").c_str(), 1);
        dos_services_start(true);
    }

    void TearDown() override {
        if (chdir(saved_cwd.c_str()) != 0) ADD_FAILURE() << "could not return to " << saved_cwd;
        unsetenv("BATKIT_DRIVES");
        unsetenv("BATKIT_CWD");
        fs::remove_all(root);
    }

    std::string dir(int drive) {
        std::string path;
        return dos_current_directory(static_cast<uint8_t>(drive), &path) ? path : "<invalid>";
    }
};

}  // namespace

TEST_F(DriveMap, CurrentDriveIsTheLongestMatch) {
    EXPECT_EQ(dos_current_drive(), 3);  // D:, although C: (/) holds the directory too
    EXPECT_EQ(dir(0), "Work\\Sub");
    std::string c_expected = (root / "d" / "Work" / "Sub").string().substr(1);
    std::replace(c_expected.begin(), c_expected.end(), '/', '\\');
    EXPECT_EQ(dir(3), c_expected);  // C: starts at the same place
    EXPECT_EQ(dir(5), "");
    EXPECT_EQ(dir(6), "<invalid>");
}

TEST_F(DriveMap, ResolvesDosAndHostPaths) {
    struct Case {
        std::string path;
        int drive;
        std::string below;
    };
    std::string d = (root / "d").string();
    const Case cases[] = {
        {"", 3, "Work/Sub"},
        {"..", 3, "Work"},
        {"..\\..", 3, ""},
        {"\\", 3, ""},
        {"\\work\\SUB", 3, "Work/Sub"},  // letter case from the disk
        {"D:\\WORK\\.\\SUB\\..", 3, "Work"},
        {"E:", 4, ""},
        {"e:inner", 4, "Inner"},
        {"sub/../Sub/x", 3, "Work/Sub/Sub/x"},
        {d + "/Work", 3, "Work"},
        {d + "/../e/Inner", 4, "Inner"},
        {"/", 2, ""},
    };
    for (const Case& c : cases) {
        DrivePath path;
        ASSERT_TRUE(drive_map_resolve(c.path, &path)) << c.path;
        EXPECT_EQ(path.drive, c.drive) << c.path;
        EXPECT_EQ(path.below, c.below) << c.path;
    }
    DrivePath path;
    EXPECT_FALSE(drive_map_resolve("Q:\\", &path));
    EXPECT_FALSE(drive_map_resolve("\\..", &path));
}

TEST_F(DriveMap, EachDriveKeepsItsDirectory) {
    EXPECT_TRUE(dos_change_directory("E:\\INNER"));
    EXPECT_EQ(dos_current_drive(), 3);
    EXPECT_EQ(dir(0), "Work\\Sub");
    EXPECT_EQ(dir(5), "Inner");
    dos_select_drive(4);
    EXPECT_EQ(dir(0), "Inner");
    dos_select_drive(3);
    EXPECT_EQ(dir(0), "Work\\Sub");
    dos_select_drive(16);  // no Q: the current drive stays
    EXPECT_EQ(dos_current_drive(), 3);
    EXPECT_FALSE(dos_change_directory("\\NOWHERE"));
    EXPECT_FALSE(dos_change_directory((root / "e" / "missing").c_str()));
    EXPECT_EQ(dir(0), "Work\\Sub");
}

TEST_F(DriveMap, HostProcessFollowsTheCurrentDrive) {
    ASSERT_EQ(chdir((root / "d" / "Work").c_str()), 0);
    unsetenv("BATKIT_CWD");
    dos_services_start(false);
    EXPECT_EQ(dos_current_drive(), 3);
    EXPECT_EQ(dir(0), "Work");
    ASSERT_TRUE(dos_change_directory("SUB"));
    EXPECT_EQ(fs::current_path(), root / "d" / "Work" / "Sub");
    ASSERT_TRUE(dos_change_directory("E:\\Inner"));
    EXPECT_EQ(fs::current_path(), root / "d" / "Work" / "Sub");  // only E: moved
    dos_select_drive(4);
    EXPECT_EQ(fs::current_path(), root / "e" / "Inner");
}

TEST_F(DriveMap, BadDriveListStopsTheRun) {
    setenv("BATKIT_DRIVES", "D:relative", 1);
    EXPECT_EXIT(dos_services_start(true), ::testing::ExitedWithCode(125), "BATKIT_DRIVES");
    setenv("BATKIT_DRIVES", "D=relative/dir", 1);
    EXPECT_EXIT(dos_services_start(true), ::testing::ExitedWithCode(125), "absolute");
    setenv("BATKIT_DOSVER", "six", 1);
    setenv("BATKIT_DRIVES", "", 1);
    EXPECT_EXIT(dos_services_start(true), ::testing::ExitedWithCode(125), "BATKIT_DOSVER");
    unsetenv("BATKIT_DOSVER");
}

TEST_F(DriveMap, DirectoryTextLeadsBackToItsDirectoryAndNoOther) {
    // A character code page 437 lacks is spelt \xFE, its code point, ";" in
    // the directory text, which names the same directory when changed back
    // to; a look-alike name (the same PC form with another character) never
    // reaches it.
    fs::create_directories(root / "e" / "Caf\xC3\xA9 \xE2\x82\xAC");  // Café €
    fs::create_directories(root / "e" / "Caf\xC3\xA9 \xC2\xA3");      // Café £ (in the code page)
    ASSERT_TRUE(dos_change_directory("E:\\CAF\x82 \xFE" "20AC;"));  // 0x82 is e acute
    std::string text;
    ASSERT_TRUE(dos_current_directory(5, &text));
    EXPECT_EQ(text, "Caf\x82 \xFE" "20AC;");
    ASSERT_TRUE(dos_change_directory("E:\\"));
    ASSERT_TRUE(dos_change_directory(("E:\\" + text).c_str()));
    DrivePath path;
    ASSERT_TRUE(drive_map_resolve("E:", &path));
    EXPECT_EQ(path.below, "Caf\xC3\xA9 \xE2\x82\xAC");
    ASSERT_TRUE(dos_change_directory("E:\\"));
    EXPECT_FALSE(dos_change_directory("E:\\Caf\x82 ?"));
    EXPECT_FALSE(dos_change_directory("E:\\Caf\x82 \xA8"));  // the stand-in shown for a lacking character
}

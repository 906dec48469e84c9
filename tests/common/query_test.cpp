// DOS and BIOS queries on the virtual PC: conversions, the drive and
// directory questions over a temporary drive map, and file records.
#include "common/query.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/host_services.h"
#include "platform/pc/pc.h"
#include "support/test_machine.h"

namespace fs = std::filesystem;

namespace {

// The environment variables that the tests below set. SetUp and TearDown unset them, since a
// leftover would shape the machine that the next dos_services_start builds; a newly used variable
// has to be added here.
const char* kProfileVariables[] = {"BATKIT_DRIVES", "BATKIT_CWD",       "BATKIT_DOSVER", "BATKIT_FREE",
                                   "BATKIT_LABELS", "BATKIT_EQUIPMENT", "BATKIT_XMS"};

// A virtual PC whose drives C: and D: are two temporary directories.
class Query : public ::testing::Test {
protected:
    fs::path root;

    // The environment must be complete before dos_services_start, which takes the drives and the
    // current directory from it. C: becomes the current drive because BATKIT_CWD names its host
    // directory.
    void SetUp() override {
        test_machine_reset();
        char name[] = "/tmp/batkit-query-XXXXXX";
        root = fs::canonical(mkdtemp(name));
        fs::create_directories(root / "c" / "Dos");
        fs::create_directories(root / "d" / "Work" / "Deep");
        for (const char* variable : kProfileVariables) unsetenv(variable);
        setenv("BATKIT_DRIVES", ("C=" + (root / "c").string() + ";D=" + (root / "d").string()).c_str(), 1);
        setenv("BATKIT_CWD", (root / "c").c_str(), 1);
        dos_services_start(true);
    }

    void TearDown() override {
        for (const char* variable : kProfileVariables) unsetenv(variable);
        fs::remove_all(root);
    }

    // Changes one variable and starts the services again so that they take it up; variables set
    // earlier, the drive map among them, stay in force.
    void restart(const char* variable, const char* value) {
        setenv(variable, value, 1);
        dos_services_start(true);
    }

    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a search asks for its size.
    void write_file(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
};


}  // namespace

TEST(QueryTime, TwelveHourClockWithAfternoonFlag) {
    struct Case {
        uint8_t hour24, hour, afternoon;
    };
    // Hours 0 and 12 both read 12 and differ only in the afternoon flag; from 13 on, 12 is
    // subtracted, so 23 becomes 11.
    const Case cases[] = {{0, 12, 0}, {1, 1, 0}, {11, 11, 0}, {12, 12, 1}, {13, 1, 1}, {23, 11, 1}};
    for (const Case& c : cases) {
        TimeOfDay time = time_of_day_from(c.hour24, 30, 15, 99);
        EXPECT_EQ(time.hour, c.hour) << int(c.hour24);
        EXPECT_EQ(time.afternoon, c.afternoon) << int(c.hour24);
        EXPECT_EQ(time.minute, 30);
        EXPECT_EQ(time.second, 15);
        EXPECT_EQ(time.hundredths, 99);
    }
}

TEST(QueryTime, FillsTheSharedRecordFromTheClock) {
    test_machine_reset();
    test_machine_set_clock(2026, 12, 16, 12, 30, 45);
    const TimeOfDay& time = query_time();
    // Both functions have to hand out the same object: the second half of the test calls
    // query_time for its effect and reads the result through time_of_day.
    EXPECT_EQ(&time, &time_of_day());
    EXPECT_EQ(time.hour, 12);
    EXPECT_EQ(time.afternoon, 1);
    test_machine_set_clock(2026, 12, 16, 0, 30, 0);
    query_time();
    EXPECT_EQ(time_of_day().hour, 12);
    EXPECT_EQ(time_of_day().afternoon, 0);
}

TEST(QueryDate, DateAndDayOfWeek) {
    test_machine_reset();
    test_machine_set_clock(1999, 12, 31, 23, 59, 0);
    CalendarDate date = query_date();
    EXPECT_EQ(date.year, 1999);
    EXPECT_EQ(date.month, 12);
    EXPECT_EQ(date.day, 31);
    // Weekdays count from Sunday as 0, so this Friday is 5 and the Saturday checked next is 6.
    EXPECT_EQ(date.weekday, 5);
    test_machine_set_clock(2000, 1, 1, 0, 0, 0);
    EXPECT_EQ(query_date().weekday, 6);
}

TEST_F(Query, DosVersionAndProfile) {
    DosVersion version = query_dos_version();
    EXPECT_EQ(version.major, 6);
    EXPECT_EQ(version.minor, 22);
    EXPECT_EQ(query_dos_flags(), 0x10);
    EXPECT_EQ(query_boot_drive(), 3);
    EXPECT_EQ(query_verify(), 0);
    EXPECT_EQ(query_break(), 0);
    restart("BATKIT_DOSVER", "3.30");
    version = query_dos_version();
    EXPECT_EQ(version.major, 3);
    EXPECT_EQ(version.minor, 30);
    // Services that came later answer 0 on an older DOS.
    EXPECT_EQ(query_dos_flags(), 0);
    EXPECT_EQ(query_hma_free(), 0);
    EXPECT_EQ(query_boot_drive(), 0);
}

// Drive numbers count from 1 for A:, so 3 is C:, 4 is D: and 26 is Z:. Number 0 gets the answer 0
// and does not stand for the current drive.
TEST_F(Query, DriveExistsLeavesTheCurrentDrive) {
    EXPECT_EQ(query_current_drive(), 3);
    EXPECT_EQ(drive_exists(26), 0);
    EXPECT_EQ(query_current_drive(), 3);
    EXPECT_EQ(drive_exists(4), 1);
    EXPECT_EQ(query_current_drive(), 3);
    EXPECT_EQ(drive_exists(0), 0);
    fs::remove_all(root / "d");  // a mapped drive whose directory is gone
    EXPECT_EQ(drive_exists(4), 0);
}

TEST_F(Query, FreeBytesAre64Bit) {
    restart("BATKIT_FREE", "204800");
    EXPECT_EQ(query_free_bytes(), 204800u);
    // 5000000000 lies above 4294967295; a result cut to 32 bits would read 705032704.
    restart("BATKIT_FREE", "C=5000000000;D=7");
    EXPECT_EQ(query_free_bytes(), 5000000000u);
    ASSERT_EQ(drive_exists(4), 1);
    // dos_select_drive counts from 0, so 3 selects D: here, the drive that drive_exists calls 4.
    dos_select_drive(3);
    EXPECT_EQ(query_free_bytes(), 7u);
    unsetenv("BATKIT_FREE");
    dos_services_start(true);
    EXPECT_GT(query_free_bytes(), 0u);  // the host file system's own figure
}

TEST_F(Query, CurrentDirectoryText) {
    EXPECT_EQ(query_current_directory(), "C:\\");
    // BATKIT_CWD holds a host path; the services match it to the drive whose directory contains it
    // and keep the rest as the DOS path.
    restart("BATKIT_CWD", (root / "d" / "Work" / "Deep").c_str());
    EXPECT_EQ(query_current_drive(), 4);
    EXPECT_EQ(query_current_directory(), "D:\\Work\\Deep");
}

TEST_F(Query, DirectoryExistsRestoresOnlyTheCurrentDrive) {
    // The lookup ignores case, and the current directory is then reported in the host's spelling,
    // Dos.
    ASSERT_TRUE(dos_change_directory("C:\\DOS"));
    EXPECT_EQ(query_current_directory(), "C:\\Dos");
    EXPECT_EQ(directory_exists("\\"), 1);
    EXPECT_EQ(query_current_directory(), "C:\\Dos");
    EXPECT_EQ(directory_exists("C:\\NOWHERE"), 0);
    EXPECT_EQ(directory_exists("Q:\\"), 0);
    EXPECT_EQ(query_current_directory(), "C:\\Dos");

    EXPECT_EQ(directory_exists("D:\\WORK"), 1);
    EXPECT_EQ(query_current_directory(), "C:\\Dos");
    std::string d_path;
    ASSERT_TRUE(dos_current_directory(4, &d_path));
    EXPECT_EQ(d_path, "Work");  // the other drive stays where the test left it
}

TEST_F(Query, FindFileRecords) {
    write_file(root / "c" / "Readme.TXT", "hello");
    write_file(root / "c" / ".Secret", "x");
    chmod((root / "c" / ".Secret").c_str(), 0444);
    // 3 March 2021 14:25:36 local time.
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so 121 and 2 mean March 2021.
    tm.tm_year = 121;
    tm.tm_mon = 2;
    tm.tm_mday = 3;
    tm.tm_hour = 14;
    tm.tm_min = 25;
    tm.tm_sec = 36;
    tm.tm_isdst = -1;
    struct timespec times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
    utimensat(AT_FDCWD, (root / "c" / "Readme.TXT").c_str(), times, 0);

    FileRecord record;
    find_file("c:\\readme.*", &record);
    EXPECT_EQ(record.found, 1);
    EXPECT_EQ(record.size, 5u);
    // DOS keeps seconds in units of two, so 36 is stored as 18: 28672 + 800 + 18 = 29490.
    EXPECT_EQ(record.time, 14 * 2048 + 25 * 32 + 18);
    EXPECT_EQ(record.date, (2021 - 1980) * 512 + 3 * 32 + 3);
    EXPECT_EQ(record.archive, 1);
    EXPECT_EQ(record.read_only, 0);

    FileRecord hidden;
    // A name without drive or path is looked up in the current directory, here the root of C:.
    find_file(".SECRET", &hidden);
    EXPECT_EQ(hidden.found, 1);
    EXPECT_EQ(hidden.read_only, 1);
    EXPECT_EQ(hidden.archive, 1);

    // A directory is not found and a failed search keeps the other fields.
    find_file("C:\\DOS", &record);
    EXPECT_EQ(record.found, 0);
    EXPECT_EQ(record.size, 5u);
    find_file("Z:\\*.*", &record);
    EXPECT_EQ(record.found, 0);
}

TEST_F(Query, FindFileSizesBeyond32Bits) {
    fs::path big = root / "c" / "BIG.DAT";
    // Creates an empty file for truncate to stretch, which takes next to no disk space where the
    // file system supports sparse files.
    std::ofstream{big};
    if (truncate(big.c_str(), 5'000'000'000LL) != 0) GTEST_SKIP() << "no sparse files here";
    FileRecord record;
    find_file("C:\\BIG.DAT", &record);
    EXPECT_EQ(record.size, 5'000'000'000u);
}

TEST_F(Query, VolumeLabelIsFoundInTheRoot) {
    restart("BATKIT_LABELS", "C=WORK");
    FileRecord record;
    find_file("C:\\work", &record);
    EXPECT_EQ(record.found, 1);
    EXPECT_EQ(record.volume_label, 1);
    FileRecord other;
    find_file("D:\\WORK", &other);
    EXPECT_EQ(other.found, 0);  // a directory named WORK is no label
}

TEST(QueryBios, LocksScreenSizeAndDisplay) {
    test_machine_reset();
    uint8_t* bda = bios_data_area();
    bda[0x17] = 0x40;
    EXPECT_EQ(query_lock(0x40), 1);
    EXPECT_EQ(query_lock(0x20), 0);
    // The mask 0x60 joins two bits of which only 0x40 is set, and one set bit is not enough for a
    // 1.
    EXPECT_EQ(query_lock(0x60), 0);
    // The byte holds the number of the last row, so 49 means 50 rows.
    bda[0x84] = 49;
    EXPECT_EQ(query_screen_size().rows, 50);
    EXPECT_EQ(query_screen_size().columns, 80);
    VideoMode mode = query_video_mode();
    EXPECT_EQ(mode.mode, 3);
    EXPECT_EQ(mode.columns, 80);

    EXPECT_EQ(query_display_type(), 8);
    // Without the display combination service the EGA bytes decide.
    pc().display_combination = 0;
    bda[0x87] = 0x02;
    EXPECT_EQ(query_display_type(), 5);
    bda[0x87] = 0;
    bda[0x88] = 0x09;
    EXPECT_EQ(query_display_type(), 3);
    bda[0x88] = 0x06;
    EXPECT_EQ(query_display_type(), 4);
}

// The default equipment word 0x4423 adds up from 0x0001 for the floppy, 0x0002 for the
// coprocessor, 0x0020 for 80 x 25 colour, 0x0400 for two serial ports and 0x4000 for one printer.
TEST_F(Query, EquipmentMemoryAndXmsProfile) {
    // One floppy, coprocessor, colour 80 x 25, two serial ports, one printer.
    EXPECT_EQ(query_equipment(), 0x4423);
    EXPECT_EQ(query_base_memory(), 640);
    EXPECT_GT(query_hma_free(), 0);
    ASSERT_TRUE(xms_present());
    ASSERT_TRUE(xms_entry());
    EXPECT_EQ(xms_free().total_kb, 15360);
    EXPECT_EQ(xms_version().version, 0x0300);

    restart("BATKIT_EQUIPMENT", "0x0002");
    EXPECT_EQ(query_equipment(), 0x0002);
    // The first figure is the largest free block and the second the total, both in kilobytes.
    restart("BATKIT_XMS", "1024,2048");
    EXPECT_EQ(xms_free().largest_kb, 1024);
    EXPECT_EQ(xms_free().total_kb, 2048);
    restart("BATKIT_XMS", "none");
    EXPECT_FALSE(xms_present());
    EXPECT_EQ(xms_free().total_kb, 0);
    EXPECT_EQ(xms_version().version, 0);
}

/*
 * Tests of drive listing over an in-memory volume table. They cover which roots and configured
 * folders GetDisksList returns and in what order, and how listing and FillDisks record new drives
 * in the options' enabled and disabled lists. They also cover how MeasureDrive builds a record
 * with the change in free space, and how labels, display names and serials are read. SetUp fills
 * seven roots into a fresh table for each test, and some tests then change one volume through At
 * before calling.
 */
#include <gtest/gtest.h>

#include "disks/drive_list.h"
#include "platform/memory/memory_volumes.h"

namespace vx {
namespace {

MemoryVolume Volume(VolumeType type, std::optional<std::string> label = "DATA", std::string display = "") {
    MemoryVolume v;
    v.type = type;
    v.label = std::move(label);
    v.displayName = std::move(display);
    // The figures are available 400, capacity 1000 and free 500; the measurement test reads them
    // back in that order.
    v.space = SpaceFigures{400, 1000, 500};
    // Read back as the eight-digit hex "1A2B3C4D".
    v.serial = 0x1A2B3C4D;
    return v;
}

class DriveListTest : public ::testing::Test {
protected:
    void SetUp() override {
        volumes.Add("A:\\", Volume(VolumeType::Removable, std::nullopt, "Floppy (A:)"));
        volumes.Add("C:\\", Volume(VolumeType::Fixed, "SYSTEM", "SYSTEM (C:)"));
        volumes.Add("D:\\", Volume(VolumeType::CdRom, std::nullopt, "CD Drive (D:)"));
        volumes.Add("E:\\", Volume(VolumeType::Removable, "STICK"));
        // A root of type NoRoot is left out of the listing: F: never appears in the names.
        volumes.Add("F:\\", Volume(VolumeType::NoRoot));
        volumes.Add("N:\\", Volume(VolumeType::Remote, "share", "share on server (N:)"));
        volumes.Add("R:\\", Volume(VolumeType::RamDisk, "RAM"));
    }
    MemoryVolumes volumes;
    Options options;
};

std::vector<std::string> Names(const std::vector<DriveRecord>& drives) {
    std::vector<std::string> names;
    for (const auto& d : drives) names.push_back(d.Name);
    return names;
}

TEST_F(DriveListTest, NewDrivesFollowTheirKindsRule) {
    // Folders come from CRLF-separated lines and follow all the drives in the list; a UNC path
    // becomes a network folder, and a drive path becomes a local folder.
    options.FoldersList = "C:\\Data\r\n\\\\server\\share";
    const auto drives = GetDisksList(volumes, options);
    EXPECT_EQ(Names(drives), (std::vector<std::string>{"A:", "C:", "D:", "E:", "N:", "R:", "C:\\Data",
                                                       "\\\\server\\share"}));
    EXPECT_EQ(drives[6].kind, DriveKind::LocalFolder);
    EXPECT_EQ(drives[7].kind, DriveKind::NetworkFolder);
    EXPECT_EQ(drives[4].kind, DriveKind::Network);
    // Floppies and optical drives start unmonitored, a stick monitored; fixed, network and RAM
    // drives are left to the fill, which enables them.
    EXPECT_EQ(options.DisabledDisks, (std::vector<std::string>{"A:", "D:"}));
    EXPECT_EQ(options.EnabledDisks, (std::vector<std::string>{"E:"}));
}

TEST_F(DriveListTest, ShowSwitchesDecideForNewDrivesOnly) {
    options.ShowFixedDrives = false;
    options.ShowNetworkDrives = false;
    options.ShowRamdisk = false;
    options.EnabledDisks = {"C:"};  // known before: stays monitored
    FilledDrives filled = FillDisks(volumes, options);
    EXPECT_TRUE(IsMonitored(options, "C:"));
    EXPECT_FALSE(IsMonitored(options, "N:"));
    EXPECT_FALSE(IsMonitored(options, "R:"));
    EXPECT_TRUE(IsMonitored(options, "e:"));
    // Here only the monitored C: and E: show their labels; every other row shows " - ", including
    // N:, which has a label.
    EXPECT_EQ(filled.labels, (std::vector<std::string>{" - ", "SYSTEM", " - ", "STICK", " - ", " - "}));
}

TEST_F(DriveListTest, FillEnablesWhatNoListNames) {
    FilledDrives filled = FillDisks(volumes, options);
    // E: comes first because listing adds it; the fill then appends the fixed, network and RAM
    // drives that no list names yet.
    EXPECT_EQ(options.EnabledDisks, (std::vector<std::string>{"E:", "C:", "N:", "R:"}));
    // A network drive shows the shell's name; a drive without a label too.
    EXPECT_EQ(filled.labels[4], "share on server (N:)");
    EXPECT_EQ(filled.labels[0], " - ");
}

TEST_F(DriveListTest, OnlyDriveIsOneRow) {
    MemoryVolumes one;
    one.Add("C:\\", Volume(VolumeType::Fixed));
    // A table with a single volume still produces exactly one row.
    EXPECT_EQ(FillDisks(one, options).drives.size(), 1u);
}

TEST_F(DriveListTest, MeasurementSuccessFailureAndError) {
    DriveRecord previous;
    previous.kind = DriveKind::Fixed;
    previous.Name = "C:";
    DriveRecord first = MeasureDrive(volumes, "C:\\", previous);
    EXPECT_EQ(first.Capacity, 1000);
    EXPECT_EQ(first.Free, 500);
    EXPECT_EQ(first.Available, 400);
    EXPECT_EQ(first.Used, 500);
    // The default previous record holds no measurement, so there is nothing to subtract from.
    EXPECT_EQ(first.FreeDelta, 0);  // no valid previous measurement
    EXPECT_EQ(first.Name, "C:");
    volumes.At("C:\\").space = SpaceFigures{300, 1000, 450};
    // Free drops from 500 to 450, so the delta is 450 - 500 = -50.
    EXPECT_EQ(MeasureDrive(volumes, "C:\\", first).FreeDelta, -50);

    volumes.At("E:\\").space.reset();  // no medium
    // With no space figures, every figure is zero and so is the delta.
    const DriveRecord failed = MeasureDrive(volumes, "E:\\", first);
    EXPECT_EQ(failed.Capacity, 0);
    EXPECT_EQ(failed.Free, 0);
    EXPECT_EQ(failed.FreeDelta, 0);
    volumes.At("E:\\").throwsOnMeasure = true;
    // When measuring throws, Capacity is -1 and Used is 0. Name is taken from the previous record,
    // so this E: measurement reports "C:".
    const DriveRecord error = MeasureDrive(volumes, "E:\\", first);
    EXPECT_EQ(error.Capacity, -1);
    EXPECT_EQ(error.Used, 0);
    EXPECT_EQ(error.Name, "C:");
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// A label fits 26 characters as the system counts them (UTF-16 units); a longer one is a failed
// read and the shell's name stands in, so no label ever ends in part of a character.
TEST_F(DriveListTest, LabelsLongerThan26CharactersAreAFailedRead) {
    const std::string cyrillic = "\xD0\x94";           // one unit, two bytes
    const std::string japanese = "\xE6\x97\xA5";       // one unit, three bytes
    const std::string emoji = "\xF0\x9F\x92\xBE";     // two units, four bytes
    const struct {
        std::string label;
        std::string shown;
    } cases[] = {
        {Repeat(cyrillic, 26), Repeat(cyrillic, 26)},
        {Repeat(japanese, 26), Repeat(japanese, 26)},
        {Repeat(emoji, 13), Repeat(emoji, 13)},
        {std::string(26, 'L'), std::string(26, 'L')},
        {Repeat(cyrillic, 27), "SYSTEM (C:)"},
        {Repeat(japanese, 20), Repeat(japanese, 20)},  // 60 bytes, 20 characters
        {"A" + Repeat(emoji, 13), "SYSTEM (C:)"},       // 27 units
        {std::string(40, 'L'), "SYSTEM (C:)"},
    };
    for (const auto& c : cases) {
        volumes.At("C:\\").label = c.label;
        // On a failed read, C:'s shell name "SYSTEM (C:)" is what stands in for the label.
        EXPECT_EQ(GetDriveLabel(volumes, "C:", DriveKind::Fixed), c.shown) << c.label;
    }
}

// Folder names are cut at 255 characters, never inside one.
TEST_F(DriveListTest, LongFolderNamesAreCutByCharacters) {
    const std::string stem = "D:\\";  // 3 units
    const struct {
        std::string folder;
        std::string name;
    } cases[] = {
        {stem + Repeat("\xD0\xAF", 300), stem + Repeat("\xD0\xAF", 252)},
        {stem + Repeat("\xE3\x81\x82", 252), stem + Repeat("\xE3\x81\x82", 252)},
        {stem + "a" + Repeat("\xF0\x9F\x93\x81", 126), stem + "a" + Repeat("\xF0\x9F\x93\x81", 125)},
        {stem + Repeat("\xF0\x9F\x93\x81", 126), stem + Repeat("\xF0\x9F\x93\x81", 126)},
    };
    // Cut to 255 UTF-16 units in all: 3 + 252 Cyrillic letters. For "a" followed by 126 emoji, 3 +
    // 1 + 252 = 256 units, so the last emoji pair is dropped, giving 254. Without the "a", 3 + 252
    // = 255 fits whole.
    for (const auto& c : cases) {
        options.FoldersList = c.folder;
        const auto drives = GetDisksList(volumes, options);
        ASSERT_FALSE(drives.empty());
        EXPECT_EQ(drives.back().Name, c.name) << c.folder.size();
    }
}

TEST_F(DriveListTest, LabelsNamesAndSerials) {
    EXPECT_EQ(GetDriveLabel(volumes, "D:", DriveKind::Optical), "CD Drive (D:)");
    EXPECT_EQ(GetDisplayName(volumes, "C:\\Data", 7), "C:\\Data");
    // The network drive gets the shell's name, while the folder path and the empty name come back
    // as given.
    EXPECT_EQ(GetDisplayName(volumes, "N:", 9), "share on server (N:)");
    EXPECT_EQ(GetDisplayName(volumes, "", 9), "");
    EXPECT_EQ(GetVolumeSerial(volumes, "C:"), "1A2B3C4D");
    volumes.At("C:\\").serial = 0x00000ABC;
    EXPECT_EQ(GetVolumeSerial(volumes, "C:\\"), "00000ABC");
    volumes.At("C:\\").serial = 0;
    // A zero serial, like a missing one, falls back to the drive letter alone; nonzero serials are
    // eight uppercase hex digits with leading zeros.
    EXPECT_EQ(GetVolumeSerial(volumes, "C:\\"), "C");
    volumes.At("C:\\").serial.reset();
    EXPECT_EQ(GetVolumeSerial(volumes, "C:\\"), "C");
}

}  // namespace
}  // namespace vx

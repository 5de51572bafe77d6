#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/ScratchDirectory.h"
#include "services/DeviceId.h"

namespace tarvokan {
namespace {

constexpr const char* kMachineHex = "3f1c2a9be07d4c55a1e2b3c4d5e6f708";

// Reads in binary so that the final newline can be checked exactly. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Exactly 32 lower-case hex digits. A trailing newline makes 33 characters and fails, so this also
// shows that the returned id lacks the newline its file has.
bool IsHexId(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A machine-id file as machine-id(5) has it; anything else is no usable id.
TEST(MachineIdText, ReadsOnlyAWellFormedIdAndHashesItForTheApplication) {
    struct Case {
        std::string text;
        bool usable;
    };
    const std::string hex = kMachineHex;
    std::string upper = hex;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A single final newline is optional and upper case is accepted. Lengths of 31 and 33 digits,
    // a second newline, a letter outside the hex range and an id of all zeros are refused.
    const Case cases[] = {
        {hex + "\n", true},
        {hex, true},
        {upper + "\n", true},
        {"", false},
        {"\n", false},
        {"uninitialized\n", false},
        {std::string(32, '0') + "\n", false},
        {hex.substr(0, 31) + "\n", false},
        {hex + "0\n", false},
        {hex + "\n\n", false},
        {hex.substr(0, 31) + "g\n", false},
    };
    const std::optional<Id128> reference = MachineIdText(hex + "\n").AppSpecificId(kDeviceIdAppKey);
    ASSERT_TRUE(reference.has_value());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Id128> id = MachineIdText(c.text).AppSpecificId(kDeviceIdAppKey);
        ASSERT_EQ(id.has_value(), c.usable);
        if (c.usable) {
            EXPECT_EQ(*id, *reference);
        }
    }
    // Hashed: not the id itself, different for another application, and marked as a random UUID.
    EXPECT_NE(FormatId128(*reference), hex);
    Id128 otherApp = kDeviceIdAppKey;
    // Flipping a single bit of the key is enough to make it another application.
    otherApp[0] ^= 1;
    EXPECT_NE(MachineIdText(hex).AppSpecificId(otherApp), reference);
    // The high half of byte 6 is the UUID version, 4 for random, and the top two bits of byte 8
    // are the variant, binary 10. A byte 0x9c, for example, gives 2 when shifted right by 6.
    EXPECT_EQ((*reference)[6] >> 4, 4);
    EXPECT_EQ((*reference)[8] >> 6, 2);
}

// The text source hashes as libsystemd does: on a machine with a usable id both give the same answer.
TEST(MachineIdText, AgreesWithLibsystemdOnThisMachine) {
    const std::string text = ReadFile("/etc/machine-id");
    if (!ParseId128(text)) GTEST_SKIP() << "this machine has no usable /etc/machine-id";
    const std::optional<Id128> system = SystemMachineId().AppSpecificId(kDeviceIdAppKey);
    ASSERT_TRUE(system.has_value());
    EXPECT_EQ(MachineIdText(text).AppSpecificId(kDeviceIdAppKey), system);
}

class DeviceIdFallback : public ::testing::Test {
protected:
    // The data folder does not exist in a new scratch directory, so writing the id has to create
    // it first.
    std::filesystem::path File() const { return scratch.Path() / "data" / "device-id"; }
    test::ScratchDirectory scratch;
    engine::DebugLog log;
};

TEST_F(DeviceIdFallback, AUsableMachineIdIsHashedAndNothingIsWritten) {
    const std::string id = ResolveDeviceId(MachineIdText(std::string(kMachineHex) + "\n"), File(), log);
    EXPECT_EQ(id, FormatId128(*MachineIdText(kMachineHex).AppSpecificId(kDeviceIdAppKey)));
    EXPECT_FALSE(std::filesystem::exists(File()));
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(kMachineHex), std::string::npos) << line;
}

TEST_F(DeviceIdFallback, NoUsableMachineIdGivesARandomIdKeptBesideTheSave) {
    const std::string first = ResolveDeviceId(MachineIdText("uninitialized\n"), File(), log);
    ASSERT_TRUE(IsHexId(first)) << first;
    EXPECT_EQ(ReadFile(File()), first + "\n");
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    // The mask keeps just the permission bits; 0600 lets the owner read and write and gives group
    // and others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(log.Contains("a random one is kept in"));
    // Kept: the next start, with the machine id still missing, gives the same.
    EXPECT_EQ(ResolveDeviceId(MachineIdText(""), File(), log), first);

    // A damaged file is replaced by a new id.
    std::ofstream(File(), std::ios::trunc) << "not an id\n";
    // The temporary stream above is closed at the end of its own statement, so the damaged text is
    // on disk before it is read here.
    const std::string second = ResolveDeviceId(MachineIdText(""), File(), log);
    EXPECT_TRUE(IsHexId(second));
    EXPECT_NE(second, first);
    EXPECT_EQ(ReadFile(File()), second + "\n");
}

// With a plain file named data in the way, the folder cannot be created. The caller still gets a
// well-formed id, and the log records that it was not kept.
TEST_F(DeviceIdFallback, AnUnwritablePlaceStillGivesAnIdForTheRun) {
    // A file where the folder should be.
    std::ofstream(scratch.Path() / "data") << "x";
    const std::string id = ResolveDeviceId(MachineIdText(""), File(), log);
    EXPECT_TRUE(IsHexId(id));
    EXPECT_TRUE(log.Contains("cannot be written"));
}

// What someone else put where the fallback lives: nothing is followed, waited on or read without end,
// and no file the game did not make changes, in bytes or in mode.
TEST_F(DeviceIdFallback, APlantedLinkADeviceOrAFifoIsNeitherFollowedNorWaitedOn) {
    namespace fs = std::filesystem;
    const fs::path victim = scratch.Path() / "victim";
    const std::string victimText = std::string(kMachineHex) + "\n";
    struct Case {
        const char* name;
        void (*plant)(const fs::path& file, const fs::path& victim);
    };
    const Case cases[] = {
        {"a link as the file being written",
         [](const fs::path& file, const fs::path& target) { fs::create_symlink(target, file.string() + ".new"); }},
        {"a link to someone else's id", [](const fs::path& file, const fs::path& target) { fs::create_symlink(target, file); }},
        {"a link to /dev/zero", [](const fs::path& file, const fs::path&) { fs::create_symlink("/dev/zero", file); }},
        {"a FIFO nobody writes", [](const fs::path& file, const fs::path&) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a file of a gigabyte",
         [](const fs::path& file, const fs::path&) {
             std::ofstream(file) << kMachineHex;
             fs::resize_file(file, 1u << 30);  // sparse: nothing reaches the disk
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(File().parent_path(), ignored);
        fs::create_directories(File().parent_path());
        std::ofstream(victim, std::ios::trunc) << victimText;
        fs::permissions(victim, fs::perms(0644));
        c.plant(File(), victim);

        const std::string id = ResolveDeviceId(MachineIdText(""), File(), log);
        EXPECT_TRUE(IsHexId(id)) << id;
        // Not the planted file's id: a link is no file of ours.
        EXPECT_NE(id + "\n", victimText);
        EXPECT_EQ(ReadFile(victim), victimText);
        struct stat info {};
        ASSERT_EQ(::stat(victim.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0644u);
        // The id now lives in a plain file of the game's own, and is read back as it was written.
        struct stat kept {};
        ASSERT_EQ(::lstat(File().c_str(), &kept), 0);
        EXPECT_TRUE(S_ISREG(kept.st_mode));
        EXPECT_EQ(ReadFile(File()), id + "\n");
        EXPECT_EQ(ResolveDeviceId(MachineIdText(""), File(), log), id);
    }
}

}  // namespace
}  // namespace tarvokan

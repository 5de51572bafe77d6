// Installs the build as a packager would and starts the installed copy far from the source tree.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ShellText.h"

namespace tarvokan {
namespace {

using test::Quote;
using test::ReadFile;

// Exit status of a shell command, its output and errors in `log`.
int RunShell(const std::string& command, const std::filesystem::path& log) {
    const int status = std::system((command + " >" + Quote(log) + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Width and height from a PNG's header, or {0, 0} when the file is no PNG.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    const std::string bytes = ReadFile(file);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return {0, 0};
    }
    const auto word = [&bytes](std::size_t at) {
        int value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {word(16), word(20)};
}

// A directory in the system's temporary space, outside the source and build trees, so nothing there
// reaches the source tree's assets by a relative path.
class InstallPrefix : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvokan-install-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // As the program sees itself: /proc/self/exe has every link resolved.
        root_ = std::filesystem::canonical(pattern);
        ASSERT_NE(root_.string().rfind(TARVOKAN_SOURCE_DIR, 0), 0u) << "the temporary directory is inside the source";
    }
    void TearDown() override {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }

    // Starts the installed game headless from a scratch working directory, its saves in the scratch too.
    int StartInstalled(const std::filesystem::path& prefix, const std::filesystem::path& log) const {
        std::filesystem::create_directories(root_ / "work");
        return RunShell("cd " + Quote(root_ / "work") +
                            " && exec env -u TARVOKAN_ASSETS -u DISPLAY -u WAYLAND_DISPLAY HOME=" +
                            Quote(root_ / "home") + " XDG_DATA_HOME=" + Quote(root_ / "data") + " " +
                            Quote(prefix / "bin" / "tarvokan") + " --headless --skip-tutorial --frames 5",
                        log);
    }

    std::filesystem::path root_;
};

TEST_F(InstallPrefix, TheInstalledGameRunsFromItsOwnFilesWhereverThePrefixIsMoved) {
    const std::filesystem::path staged = root_ / "staged";
    const std::filesystem::path installLog = root_ / "install.txt";
    ASSERT_EQ(RunShell(Quote(TARVOKAN_CMAKE) + " --install " + Quote(TARVOKAN_BUILD_DIR) + " --prefix " + Quote(staged),
                       installLog),
              0)
        << ReadFile(installLog);

    EXPECT_TRUE(std::filesystem::is_regular_file(staged / "bin" / "tarvokan"));
    // Every content file, byte for byte; the desktop entry goes to the menu's place, not among them.
    const std::filesystem::path sourceContent = std::filesystem::path(TARVOKAN_SOURCE_DIR) / "assets" / "content";
    int contentFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(sourceContent)) {
        const std::filesystem::path installed = staged / "share" / "tarvokan" / "content" / entry.path().filename();
        EXPECT_EQ(ReadFile(installed), ReadFile(entry.path())) << installed;
        ++contentFiles;
    }
    EXPECT_GE(contentFiles, 4);
    EXPECT_FALSE(std::filesystem::exists(staged / "share" / "tarvokan" / "desktop"));
    const std::string desktop = ReadFile(staged / "share" / "applications" / "tarvokan.desktop");
    EXPECT_NE(desktop.find("Exec=tarvokan"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("Icon=tarvokan"), std::string::npos) << desktop;
    EXPECT_EQ(PngSize(staged / "share" / "icons" / "hicolor" / "256x256" / "apps" / "tarvokan.png"),
              std::make_pair(256, 256));

    // Moved elsewhere, as a package is built in one place and unpacked in another.
    const std::filesystem::path prefix = root_ / "moved";
    std::filesystem::rename(staged, prefix);
    const std::filesystem::path runLog = root_ / "run.txt";
    ASSERT_EQ(StartInstalled(prefix, runLog), 0) << ReadFile(runLog);
    EXPECT_TRUE(std::filesystem::exists(root_ / "data" / "tarvokan" / "save.db"));

    // The content it read was the installed copy: spoiling that copy stops it, naming the file.
    const std::filesystem::path gyms = prefix / "share" / "tarvokan" / "content" / "gyms.json";
    std::ofstream(gyms, std::ios::trunc) << "{";
    ASSERT_EQ(StartInstalled(prefix, runLog), 2) << ReadFile(runLog);
    EXPECT_NE(ReadFile(runLog).find(gyms.string()), std::string::npos) << ReadFile(runLog);
}

TEST(DesktopEntry, PassesTheFreedesktopValidator) {
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian package desktop-file-utils)";
    }
    const std::filesystem::path entry =
        std::filesystem::path(TARVOKAN_SOURCE_DIR) / "assets" / "desktop" / "tarvokan.desktop";
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("tarvokan-desktop-validate-" + std::to_string(getpid()) + ".txt");
    const int status = RunShell("desktop-file-validate " + Quote(entry), log);
    const std::string output = ReadFile(log);
    std::filesystem::remove(log);
    EXPECT_EQ(status, 0) << output;
    // It passes with hints too; a clean entry has none.
    EXPECT_EQ(output, "");
}

}  // namespace
}  // namespace tarvokan

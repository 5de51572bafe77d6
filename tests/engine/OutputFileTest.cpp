/*
 * Checks that a write which fails part way is reported as failed and leaves no partial file
 * behind. Each way of writing runs in a child process under a file size limit, and the child's
 * exit status carries the result back. The parent then inspects the directory the child wrote in.
 * A second test opens a named pipe that nobody reads.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/OutputFile.h"
#include "engine/ScratchDirectory.h"

namespace tarvokan::engine {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `write` in a child limited to files of `limitBytes`, as `ulimit -f` does; its exit status.
int UnderFileSizeLimit(rlim_t limitBytes, bool (*write)(const fs::path&), const fs::path& file) {
    // The limit holds for a whole process, so it is set in a child and the test's own process
    // keeps its limits. The child leaves through _exit, which runs none of the exit handlers it
    // inherited from the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        // By default this signal kills the process at the limit. Ignored, it lets the write fail
        // with an error that the code under test can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{limitBytes, limitBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(write(file) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives -1, which matches neither success (0) nor a reported
    // failure (1).
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 20000 bytes lie well over the small limit of 4096 and well under the large one of 1048576.
const std::string kBig(20000, 'x');

TEST(OutputFile, AFileCutShortIsReportedAndNeverLeftHalfWritten) {
    struct Case {
        const char* name;
        bool (*write)(const fs::path&);
        // What the name holds afterwards: nothing, or the old file as it was.
        bool keepsTheOld;
    };
    const Case cases[] = {
        {"written in place",
         [](const fs::path& file) {
             std::string why;
             return WriteWholeFile(file, kBig, why);
         },
         false},
        {"streamed",
         [](const fs::path& file) {
             OutputFile output;
             std::string why;
             if (!output.Open(file, why)) return false;
             // 200 pieces of 100 bytes make 20000, the size of `kBig`, so one size check serves
             // every case. The writes go unchecked here: a failure among them has to come out of
             // Finish.
             for (int i = 0; i < 200; ++i) output.Write(kBig.substr(0, 100));
             return output.Finish(why);
         },
         false},
        {"replaced whole",
         [](const fs::path& file) {
             std::string why;
             return ReplaceWholeFile(file, kBig, why);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ScratchDirectory scratch;
        const fs::path file = scratch.Path() / "out.txt";
        // The temporary stream closes at the end of the statement, so the old text is in the file
        // before the child starts.
        std::ofstream(file) << "the old file";
        EXPECT_EQ(UnderFileSizeLimit(4096, c.write, file), 1) << "a cut-short file was reported whole";
        if (c.keepsTheOld) {
            EXPECT_EQ(ReadAll(file), "the old file");
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
        // No temporary file or partial copy beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path()), fs::directory_iterator()),
                  c.keepsTheOld ? 1 : 0);
        // Within the limit the same write is whole.
        EXPECT_EQ(UnderFileSizeLimit(1 << 20, c.write, file), 0);
        EXPECT_EQ(ReadAll(file).size(), kBig.size());
    }
}

TEST(OutputFile, AFifoWithoutAReaderIsRefusedAtOnce) {
    const test::ScratchDirectory scratch;
    const fs::path fifo = scratch.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    OutputFile output;
    std::string why;
    // A plain blocking open for writing would wait here until a reader came, and the test would
    // hang.
    EXPECT_FALSE(output.Open(fifo, why));
    EXPECT_FALSE(why.empty());
    struct stat info {};
    // The refused pipe must still be there as a pipe, neither removed nor replaced by a regular
    // file.
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

}  // namespace
}  // namespace tarvokan::engine

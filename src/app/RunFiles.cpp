#include "app/RunFiles.h"

#include <sys/stat.h>

#include <optional>
#include <system_error>

namespace tarvokan::app {

namespace {

namespace fs = std::filesystem;

// The kinds of copy the save store sets aside beside the save, as save.db.<kind>-<time>.
constexpr const char* kAsideKinds[] = {"damaged", "found", "reset", "before-import"};
// Links followed to find where a file would be written; past this, a loop.
constexpr int kMaxLinkHops = 40;

// Where writing `path` lands: its links followed (a link to nowhere makes its target), then the
// folders resolved; a file not yet there keeps its name in its resolved folder.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    fs::path current = fs::absolute(path, error);
    if (error) current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        if (!fs::is_symlink(fs::symlink_status(current, error)) || fs::exists(fs::status(current, error))) break;
        const fs::path target = fs::read_symlink(current, error);
        if (error) break;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    const fs::path resolved = fs::weakly_canonical(current, error);
    return error ? current.lexically_normal() : resolved;
}

struct Identity {
    fs::path resolved;
    std::optional<std::pair<dev_t, ino_t>> inode;  // when the file exists
};

Identity IdentityOf(const fs::path& path) {
    Identity identity{Resolved(path), std::nullopt};
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) identity.inode = std::pair{info.st_dev, info.st_ino};
    return identity;
}

bool SameFile(const Identity& a, const Identity& b) {
    if (a.inode && b.inode && *a.inode == *b.inode) return true;
    return a.resolved == b.resolved;
}

bool NamedAs(const Identity& output, const fs::path& prefix) {
    const fs::path folder = Resolved(prefix.parent_path().empty() ? "." : prefix.parent_path());
    return output.resolved.parent_path() == folder &&
           output.resolved.filename().string().rfind(prefix.filename().string(), 0) == 0;
}

}  // namespace

std::vector<RunFile> SaveFiles(const fs::path& save) {
    // SQLite and the store name their files after the file itself, a link's target.
    const fs::path file = Resolved(save);
    const std::string name = file.string();
    std::vector<RunFile> files = {
        {"the save", save},
        {"the save's write-ahead log", name + "-wal"},
        {"the save's log index", name + "-shm"},
        {"the save's journal", name + "-journal"},
        {"the save's lock file", name + ".lock"},
        {"the save's new-save file", name + ".new"},
    };
    for (const char* kind : kAsideKinds) {
        files.push_back({"the name of the save's " + std::string(kind) + " copies", name + "." + kind + "-", true});
    }
    // The game keeps these beside the save as it was named.
    files.push_back({"the save's analytics.jsonl", save.parent_path() / "analytics.jsonl"});
    files.push_back({"the save's device-id", save.parent_path() / "device-id"});
    return files;
}

std::string CheckOutputsApart(const std::vector<RunFile>& outputs, const std::vector<RunFile>& kept,
                              std::string (*quote)(std::string_view)) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const RunFile& output = outputs[i];
        const Identity identity = IdentityOf(output.path);
        const std::string shown = output.role + " " + quote(output.path.string());
        for (const RunFile& other : kept) {
            if (other.namePrefix) {
                if (NamedAs(identity, other.path)) return shown + " takes " + other.role;
            } else if (SameFile(identity, IdentityOf(other.path))) {
                return shown + " is the same file as " + other.role + " " + quote(other.path.string());
            }
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (SameFile(identity, IdentityOf(outputs[j].path))) {
                return shown + " is the same file as " + outputs[j].role + " " + quote(outputs[j].path.string());
            }
        }
    }
    return {};
}

}  // namespace tarvokan::app

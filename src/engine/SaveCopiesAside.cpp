/*
 * Puts a save and its sidecars under free sibling names, by copying or by link and unlink, then
 * lists and prunes what has gathered there. CopyAside and MoveAside both start from FreeAsideName
 * and report the chosen stem only on success; the opener passes those stems to TidyCopiesAside so
 * that this open's own copies survive the pruning. No state is kept between calls: CopiesAside
 * reads the folder afresh each time, so its parsing and the name layout in FreeAsideName must
 * change together.
 */
#include "engine/SaveCopiesAside.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "engine/SaveFileSystem.h"

namespace tarvokan::engine::savefile {

namespace fs = std::filesystem;

namespace {

// Bounds the names tried for one stamp: the bare one, then -1 to -999.
constexpr int kMaxAsideSuffix = 1000;
// Copies kept as found after crashes: the newest few are enough to look back at; older ones are crash
// residue that would fill the disk over months of kills.
constexpr std::size_t kFoundCopiesKept = 3;

}  // namespace

bool FreeAsideName(const fs::path& path, std::string_view kind, UtcTime now, std::string& stem, std::string& error) {
    const std::string base = path.string() + "." + std::string(kind) + "-" + FormatFileStamp(now);
    for (int suffix = 0; suffix < kMaxAsideSuffix; ++suffix) {
        const std::string candidate = suffix == 0 ? base : base + "-" + std::to_string(suffix);
        // One leftover sidecar is enough to make a name taken, or the new copy would be paired
        // with an older copy's log or journal.
        bool taken = Exists(candidate);
        for (const char* sidecar : kSidecarSuffixes) taken = taken || Exists(candidate + sidecar);
        if (taken) continue;
        stem = candidate;
        return true;
    }
    error = "every name up to " + base + "-" + std::to_string(kMaxAsideSuffix - 1) + " is taken";
    return false;
}

bool CopyAside(const fs::path& path, int saveFd, std::string_view kind, UtcTime now, bool withSidecars,
               std::string& copiedTo, std::string& error) {
    std::string stem;
    if (!FreeAsideName(path, kind, now, stem, error) || !CopyBytes(saveFd, stem, error)) return false;
    if (withSidecars) {
        for (const char* sidecar : kSidecarSuffixes) {
            const std::string from = path.string() + sidecar;
            const UniqueFd in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            // An absent sidecar is normal. Any other failure to open one fails the whole copy,
            // since a save without its log can lack committed changes.
            if (!in.Valid() && errno == ENOENT) continue;
            if (!in.Valid()) error = "reading " + from + ": " + ErrnoText();
            if (!in.Valid() || !CopyBytes(in.Get(), stem + sidecar, error)) {
                // CopyBytes removes only the file it was writing, so the stem and the sidecars
                // finished before it have to go here.
                RemoveWithSidecars(stem);
                return false;
            }
        }
    }
    SyncDirectory(path.parent_path());
    copiedTo = stem;
    return true;
}

bool MoveAside(const fs::path& path, std::string_view kind, UtcTime now, bool withSave, std::string& movedTo,
               std::string& error) {
    std::string stem;
    if (!FreeAsideName(path, kind, now, stem, error)) return false;
    // A hard link gives the same file a second name without copying, so the save is reachable
    // under at least one name until the unlink below.
    if (withSave && ::link(path.c_str(), stem.c_str()) != 0) {
        error = "linking " + stem + ": " + ErrnoText();
        return false;
    }
    // Every link is made before anything is removed: a failure in this loop returns with all the
    // original names still in place.
    for (const char* sidecar : kSidecarSuffixes) {
        const std::string from = path.string() + sidecar;
        if (Exists(from) && ::link(from.c_str(), (stem + sidecar).c_str()) != 0) {
            error = "linking " + stem + sidecar + ": " + ErrnoText();
            return false;
        }
    }
    // The save's name goes before its sidecars' names. A kill in between leaves sidecars without a
    // save, which the next open sets aside; the other order could leave a save without its log.
    if (withSave && ::unlink(path.c_str()) != 0) {
        error = "removing " + path.string() + ": " + ErrnoText();
        return false;
    }
    for (const char* sidecar : kSidecarSuffixes) ::unlink((path.string() + sidecar).c_str());
    SyncDirectory(path.parent_path());
    movedTo = stem;
    return true;
}

// The time sorts as text; a count after it sorts as a number.
std::vector<std::string> CopiesAside(const fs::path& file, std::string_view kind) {
    const std::string prefix = file.filename().string() + "." + std::string(kind) + "-";
    struct Copy {
        std::string stamp;
        int count = 0;
        std::string stem;
    };
    std::vector<Copy> copies;
    std::error_code error;
    // A folder that cannot be read ends the loop without a report, and the caller gets the names
    // gathered so far, perhaps none.
    for (fs::directory_iterator entry(file.parent_path().empty() ? fs::path(".") : file.parent_path(), error), end;
         !error && entry != end; entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // The suffix is cut before the count is looked for: save.db.found-T-2-wal gives the stem
        // save.db.found-T-2, then stamp T and count 2. Sidecars moved without their save are
        // listed by their stem in this way too.
        for (const char* sidecar : kSidecarSuffixes) {
            const std::string_view suffix(sidecar);
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                name.resize(name.size() - suffix.size());
                break;
            }
        }
        Copy copy;
        copy.stem = (file.parent_path() / name).string();
        copy.stamp = name.substr(prefix.size());
        // The first dash ends the stamp, so the stamp itself must contain none. Without a dash the
        // count stays 0, which puts the bare name before -1.
        const std::size_t dash = copy.stamp.find('-');
        if (dash != std::string::npos) {
            copy.count = std::atoi(copy.stamp.c_str() + dash + 1);
            copy.stamp.resize(dash);
        }
        // A copy and its sidecars turn up as up to four names in no set order, and must give one
        // entry.
        const bool seen = std::any_of(copies.begin(), copies.end(), [&](const Copy& c) { return c.stem == copy.stem; });
        if (!seen) copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.count < b.count;
    });
    std::vector<std::string> stems;
    for (Copy& copy : copies) stems.push_back(std::move(copy.stem));
    return stems;
}

// Copies made by this open take their places in the limit first; the others are then walked from
// newest to oldest until the remaining places are used up. With five found copies, one of them
// made now, othersToKeep is 2, so the two newest others stay and two are removed.
void TidyCopiesAside(const fs::path& file, const std::string& keptNow, const std::string& movedNow, DebugLog& log) {
    std::vector<std::string> found = CopiesAside(file, "found");
    const auto madeNow = [&](const std::string& stem) { return stem == keptNow || stem == movedNow; };
    const auto keptNowCount = static_cast<std::size_t>(std::count_if(found.begin(), found.end(), madeNow));
    // The min keeps this unsigned subtraction from wrapping to a huge number if the copies made
    // now ever exceed the limit.
    std::size_t othersToKeep = kFoundCopiesKept - std::min(keptNowCount, kFoundCopiesKept);
    int removed = 0;
    for (auto stem = found.rbegin(); stem != found.rend(); ++stem) {
        if (madeNow(*stem)) continue;
        if (othersToKeep > 0) {
            --othersToKeep;
            continue;
        }
        RemoveWithSidecars(*stem);
        ++removed;
    }
    if (removed > 0) {
        SyncDirectory(file.parent_path());
        log.Write("save: removed " + std::to_string(removed) + " older copies kept as found after crashes beside " +
                  file.string() + "; kept the newest " + std::to_string(kFoundCopiesKept));
    }
    std::size_t kept = 0;
    // CopiesAside gives one stem per copy, so a save with its sidecars counts once.
    for (const char* kind : {"damaged", "reset", "before-import"}) kept += CopiesAside(file, kind).size();
    if (kept > 0) {
        log.Write("save: " + std::to_string(kept) + " copies of damaged, mended or replaced saves lie beside " +
                  file.string() + " (.damaged-, .reset-, .before-import-); the game never removes them");
    }
}

}  // namespace tarvokan::engine::savefile

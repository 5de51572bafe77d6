#pragma once

#include <functional>
#include <limits>
#include <map>
#include <string>

#include "engine/DebugLog.h"
#include "engine/SaveStore.h"

namespace tarvokan::engine {

// The store tests use: everything in a map, a flush only counts.
class MemorySaveStore final : public SaveStore {
public:
    explicit MemorySaveStore(DebugLog* log = nullptr) : log_(log) {}

    bool HasKey(std::string_view key) const override;
    std::optional<SaveValue> Find(std::string_view key) const override;
    void Write(std::string_view key, const SaveValue& value) override;
    void Flush() override { ++flushCount_; }
    std::int32_t FormatVersionFound() const override { return formatVersionFound; }
    void StampCurrentFormat() override { ++stampCount; }
    std::string_view SaveFailure() const override { return saveFailure; }

    int FlushCount() const { return flushCount_; }
    int WriteCount() const { return writeCount_; }
    const std::map<std::string, SaveValue, std::less<>>& Values() const { return values_; }
    void Clear() { values_.clear(); }

    // What FormatVersionFound reports: a memory store is as new as any format, unless a test sets an
    // older number to stand for a save an older game made.
    std::int32_t formatVersionFound = std::numeric_limits<std::int32_t>::max();
    // How often the game asked for the format stamp.
    int stampCount = 0;
    // What SaveFailure reports; a test sets it to stand for a store whose writes fail.
    std::string saveFailure;

protected:
    void Complain(std::string_view key, std::string_view what) const override;

private:
    std::map<std::string, SaveValue, std::less<>> values_;
    DebugLog* log_;
    int flushCount_ = 0;
    int writeCount_ = 0;
};

}  // namespace tarvokan::engine

/*
 * Keeps save values in a map, hands out copies of them, and writes complaints to a log if one was
 * given.
 */
#include "engine/MemorySaveStore.h"

namespace tarvokan::engine {

bool MemorySaveStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<SaveValue> MemorySaveStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemorySaveStore::Write(std::string_view key, const SaveValue& value) {
    ++writeCount_;
    // Found by string_view, so a std::string is built only for a new key. The write counts even if
    // the value is unchanged.
    const auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
}

void MemorySaveStore::Complain(std::string_view key, std::string_view what) const {
    if (log_ == nullptr) return;
    std::string line = "save: key ";
    line.append(key);
    line.append(" ");
    line.append(what);
    log_->Write(line);
}

}  // namespace tarvokan::engine

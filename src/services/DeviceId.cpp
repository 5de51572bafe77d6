#include "services/DeviceId.h"

#include <nettle/hmac.h>
#include <systemd/sd-id128.h>

#include <cstring>

#include "engine/InputFile.h"
#include "engine/OutputFile.h"

namespace tarvokan {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Id128 FromSd(const sd_id128_t& id) {
    Id128 bytes{};
    std::memcpy(bytes.data(), id.bytes, bytes.size());
    return bytes;
}

sd_id128_t ToSd(const Id128& bytes) {
    sd_id128_t id{};
    std::memcpy(id.bytes, bytes.data(), bytes.size());
    return id;
}

// The id's 32 digits and a line break, with room to spare: anything longer is no id of ours.
constexpr std::uintmax_t kMaxFallbackBytes = 64;

// Only a regular file named so itself: a link planted there (to /dev/zero, or a file of someone else's)
// is not followed, and a FIFO or a device is not waited on or read.
std::optional<Id128> ReadFallback(const std::filesystem::path& file) {
    const engine::InputText text = engine::ReadInputFile(file, engine::InputRule{kMaxFallbackBytes, false});
    if (!text.text) return std::nullopt;
    return ParseId128(*text.text);
}

// Written whole or not at all, through a file of its own made for it (readable by its owner only) and
// renamed over the old name: no file or link already there is opened or has its mode changed.
bool WriteFallback(const std::filesystem::path& file, const Id128& id) {
    std::error_code error;
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), error);
    std::string why;
    return engine::ReplaceWholeFile(file, FormatId128(id) + "\n", why);
}

}  // namespace

std::optional<Id128> SystemMachineId::AppSpecificId(const Id128& appKey) const {
    sd_id128_t hashed{};
    // Every failure (no file, an empty one, "uninitialized", no permission) is no usable id.
    if (sd_id128_get_machine_app_specific(ToSd(appKey), &hashed) < 0) return std::nullopt;
    return FromSd(hashed);
}

std::optional<Id128> MachineIdText::AppSpecificId(const Id128& appKey) const {
    // Text such as "uninitialized" fails here on its length, 13 characters instead of 32.
    const std::optional<Id128> machine = ParseId128(text_);
    if (!machine) return std::nullopt;
    // Keyed by the machine id, over the application key, as libsystemd does.
    hmac_sha256_ctx context;
    hmac_sha256_set_key(&context, machine->size(), machine->data());
    hmac_sha256_update(&context, appKey.size(), appKey.data());
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    hmac_sha256_digest(&context, digest.size(), digest.data());
    Id128 id{};
    std::memcpy(id.data(), digest.data(), id.size());
    // Marked as a version 4 (random) UUID of the standard variant.
    id[6] = static_cast<std::uint8_t>((id[6] & 0x0f) | 0x40);
    // The two top bits become 10 and the other six stay: 0x12 turns into 0x92 and 0xff into 0xbf.
    id[8] = static_cast<std::uint8_t>((id[8] & 0x3f) | 0x80);
    return id;
}

std::string FormatId128(const Id128& id) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * id.size());
    for (const std::uint8_t byte : id) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

std::optional<Id128> ParseId128(std::string_view text) {
    // Only one line feed is taken off: an id followed by a carriage return and a line feed leaves
    // 33 characters and is refused.
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    Id128 id{};
    if (text.size() != 2 * id.size()) return std::nullopt;
    bool allZero = true;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const int high = HexValue(text[2 * i]);
        const int low = HexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        id[i] = static_cast<std::uint8_t>(high * 16 + low);
        allZero = allZero && id[i] == 0;
    }
    if (allZero) return std::nullopt;
    return id;
}

std::string ResolveDeviceId(const MachineIdSource& source, const std::filesystem::path& fallbackFile,
                            engine::DebugLog& log) {
    // The hash wins over a kept id, so a machine that gains a usable machine id later changes its
    // identifier; the fallback file is then neither read nor written.
    if (const std::optional<Id128> hashed = source.AppSpecificId(kDeviceIdAppKey)) return FormatId128(*hashed);
    if (const std::optional<Id128> kept = ReadFallback(fallbackFile)) return FormatId128(*kept);
    sd_id128_t random{};
    if (sd_id128_randomize(&random) < 0) {
        log.Write("device id: no machine id and no random numbers; outside services get no user id");
        return "";
    }
    const Id128 id = FromSd(random);
    if (WriteFallback(fallbackFile, id)) {
        log.Write("device id: this machine has no usable machine id; a random one is kept in " + fallbackFile.string());
    } else {
        // As long as the machine id stays unusable, each run that finds no kept file draws a new
        // id.
        log.Write("device id: this machine has no usable machine id, and " + fallbackFile.string() +
                  " cannot be written; a random one serves this run");
    }
    return FormatId128(id);
}

}  // namespace tarvokan

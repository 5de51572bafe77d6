#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/DebugLog.h"

namespace tarvokan {

// 128 bits, as a machine id is.
using Id128 = std::array<std::uint8_t, 16>;

// The game's fixed application key: the machine id is only ever handed out hashed under it, so that
// no two programs can match their users by it (machine-id(5)).
inline constexpr Id128 kDeviceIdAppKey = {0xba, 0x32, 0x6e, 0xae, 0xfe, 0xdd, 0xcd, 0x99,
                                          0x52, 0x24, 0x4f, 0xc7, 0x4a, 0xca, 0x5b, 0x3e};

// Where the machine's identity comes from. It answers only with the id hashed for an application:
// the raw machine id never leaves the source.
class MachineIdSource {
public:
    virtual ~MachineIdSource() = default;
    // The machine id hashed under appKey (HMAC-SHA256, the first half, marked as a random UUID), or
    // nothing when the machine has no usable id: missing, empty or "uninitialized".
    virtual std::optional<Id128> AppSpecificId(const Id128& appKey) const = 0;
};

// This machine's /etc/machine-id, through libsystemd.
class SystemMachineId final : public MachineIdSource {
public:
    std::optional<Id128> AppSpecificId(const Id128& appKey) const override;
};

// A machine id given as the text of a machine-id file, hashed exactly as libsystemd hashes the real
// one. Tests inject it: the machines here may all share one id.
class MachineIdText final : public MachineIdSource {
public:
    explicit MachineIdText(std::string fileText) : text_(std::move(fileText)) {}
    std::optional<Id128> AppSpecificId(const Id128& appKey) const override;

private:
    std::string text_;
};

// 32 lowercase hexadecimal digits.
std::string FormatId128(const Id128& id);
// 32 hexadecimal digits, then at most one line break; an all-zero id is no id.
std::optional<Id128> ParseId128(std::string_view text);

// The identifier the game gives outside services for this device: the machine id hashed for this
// game or, where the machine has none, a random id kept in fallbackFile (made on first need, beside
// the save). Never the raw machine id.
std::string ResolveDeviceId(const MachineIdSource& source, const std::filesystem::path& fallbackFile,
                            engine::DebugLog& log);

}  // namespace tarvokan

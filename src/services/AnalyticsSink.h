#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvokan {

// One call the game made to an analytics back end: which service, which call, and its fields
// already written as a JSON object body (`"name":"value",...`).
struct AnalyticsRecord {
    std::string service;
    std::string call;
    std::string fields;
};

// Where analytics calls go. The desktop writes JSON lines beside the save; tests record.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Send(const AnalyticsRecord& record) = 0;
};

class RecordingAnalyticsSink final : public AnalyticsSink {
public:
    void Send(const AnalyticsRecord& record) override { records.push_back(record); }
    // The design-event strings sent so far, in order.
    std::vector<std::string> DesignEvents() const;
    std::vector<AnalyticsRecord> records;
};

class JsonLinesAnalyticsSink final : public AnalyticsSink {
public:
    explicit JsonLinesAnalyticsSink(const std::filesystem::path& file);
    ~JsonLinesAnalyticsSink() override;
    JsonLinesAnalyticsSink(const JsonLinesAnalyticsSink&) = delete;
    JsonLinesAnalyticsSink& operator=(const JsonLinesAnalyticsSink&) = delete;
    bool IsOpen() const { return file_ != nullptr; }
    void Send(const AnalyticsRecord& record) override;

private:
    std::FILE* file_ = nullptr;
};

// Appends `"name":"value"` (escaped) or `"name":number` to a JSON object body.
void AppendJsonField(std::string& fields, std::string_view name, std::string_view value);
void AppendJsonField(std::string& fields, std::string_view name, long long value);
void AppendJsonBool(std::string& fields, std::string_view name, bool value);
void AppendJsonNull(std::string& fields, std::string_view name);

}  // namespace tarvokan

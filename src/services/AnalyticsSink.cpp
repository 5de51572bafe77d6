/*
 * Builds JSON object bodies piece by piece and stores or writes the resulting analytics records.
 * The append functions share one rule: the body carries no braces, and each call adds its own
 * comma when needed. The file sink puts the braces around service, call and fields, while the
 * recording sink's records can be searched for design-event strings.
 */
#include "services/AnalyticsSink.h"

#include <cstdio>

namespace tarvokan {

namespace {

void AppendEscaped(std::string& out, std::string_view text) {
    out.push_back('"');
    for (const char c : text) {
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
                out.append(buffer);
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

void AppendName(std::string& fields, std::string_view name) {
    if (!fields.empty()) fields.push_back(',');
    AppendEscaped(fields, name);
    fields.push_back(':');
}

}  // namespace

void AppendJsonField(std::string& fields, std::string_view name, std::string_view value) {
    AppendName(fields, name);
    AppendEscaped(fields, value);
}

void AppendJsonField(std::string& fields, std::string_view name, long long value) {
    AppendName(fields, name);
    fields.append(std::to_string(value));
}

void AppendJsonBool(std::string& fields, std::string_view name, bool value) {
    AppendName(fields, name);
    fields.append(value ? "true" : "false");
}

void AppendJsonNull(std::string& fields, std::string_view name) {
    AppendName(fields, name);
    fields.append("null");
}

std::vector<std::string> RecordingAnalyticsSink::DesignEvents() const {
    std::vector<std::string> events;
    const std::string prefix = "\"event\":\"";
    for (const AnalyticsRecord& record : records) {
        if (record.service != "design" || record.call != "designEvent") continue;
        const std::size_t start = record.fields.find(prefix);
        if (start == std::string::npos) continue;
        const std::size_t begin = start + prefix.size();
        // For "event":"NumEggsHatched:3" the prefix is 9 characters long, so the copy starts at 9
        // and stops before the next quote.
        events.push_back(record.fields.substr(begin, record.fields.find('"', begin) - begin));
    }
    return events;
}

// Append mode keeps the lines of earlier runs; a failed open leaves file_ null, and Send then does
// nothing.
JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(const std::filesystem::path& file)
    : file_(std::fopen(file.c_str(), "a")) {}

JsonLinesAnalyticsSink::~JsonLinesAnalyticsSink() {
    if (file_ != nullptr) std::fclose(file_);
}

void JsonLinesAnalyticsSink::Send(const AnalyticsRecord& record) {
    if (file_ == nullptr) return;
    std::string line;
    AppendJsonField(line, "service", record.service);
    AppendJsonField(line, "call", record.call);
    std::fprintf(file_, "{%s%s%s}\n", line.c_str(), record.fields.empty() ? "" : ",", record.fields.c_str());
    // Flushed after every record, so lines already sent are not lost in the stdio buffer if the
    // process dies.
    std::fflush(file_);
}

}  // namespace tarvokan

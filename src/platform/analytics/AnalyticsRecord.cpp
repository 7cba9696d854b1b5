/*
 * Appends each record line under one lock and flushes it, so calls from several threads cannot
 * interleave.
 */
#include "platform/analytics/AnalyticsRecord.h"

namespace platform {

AnalyticsRecord::AnalyticsRecord(std::filesystem::path file) : _file(std::move(file)), _out(_file, std::ios::app) {}

void AnalyticsRecord::append(const std::string& jsonLine) {
    std::lock_guard lock(_mutex);
    _out << jsonLine << '\n';
    _out.flush();
}

}  // namespace platform

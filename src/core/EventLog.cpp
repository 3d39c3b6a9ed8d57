#include "EventLog.h"

#include <KPaths.h>

#include <cstdio>

namespace {

CEventLog::Sink& sink() {
    static CEventLog::Sink instance;
    return instance;
}

// Size and a short hash of the content: a file written with other bytes shows in the log.
void fileWritten(const std::string& path, const std::string& bytes) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 16777619u;
    char digest[9];
    std::snprintf(digest, sizeof digest, "%08x", hash);
    CEventLog::record("file " + path + " " + std::to_string(bytes.size()) + " " + digest);
}

} // namespace

void CEventLog::record(const std::string& line) {
    if (sink()) sink()(line);
}

void CEventLog::setSink(Sink newSink) {
    sink() = std::move(newSink);
    active = static_cast<bool>(sink());
    KFile::setWriteObserver(active ? &fileWritten : nullptr);
}

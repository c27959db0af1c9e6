// Log files: append-only writes with the elapsed-time prefix.
#include "app/persistence/Log.h"

#include <cstdio>

#include "platform/Paths.h"

std::string FormatLogLine(uint32_t elapsedMs, const std::string& message) {
    // No padding is added: 125042 ms gives "{2:5:42} " (125042/60000 = 2, 125042/1000 % 60 = 5,
    // 125042 % 1000 = 42). Minutes keep counting past 60.
    return "{" + std::to_string(elapsedMs / 60000) + ":" + std::to_string(elapsedMs / 1000 % 60) +
           ":" + std::to_string(elapsedMs % 1000) + "} " + message;
}

TGameLog::TGameLog(std::string folder, std::string runLogName, Clock clock)
    : folder_(std::move(folder)), runLogName_(std::move(runLogName)), clock_(std::move(clock)) {
    // Taking the tick here times lines logged before StartRun from construction.
    startTick_ = clock_();
}

std::string TGameLog::RunLogPath() const {
    return JoinPath(folder_, runLogName_);
}

void TGameLog::StartRun() {
    // When there is no run log, remove fails and the failure is ignored.
    std::remove(RunLogPath().c_str());
    startTick_ = clock_();
}

void TGameLog::WriteLog(const std::string& message, const std::string& fileName) noexcept {
    try {
        const std::string path = fileName.empty() ? RunLogPath() : JoinPath(folder_, fileName);
        // Unsigned subtraction stays right across a wrap of the 32-bit tick, as long as fewer than
        // 2^32 ms have passed.
        const std::string line = FormatLogLine(clock_() - startTick_, message) + "\r\n";
        // "ab" creates a missing file and appends to an existing one. A file that cannot be opened
        // loses the line quietly.
        if (FILE* file = std::fopen(path.c_str(), "ab")) {
            std::fwrite(line.data(), 1, line.size(), file);
            std::fclose(file);
        }
    } catch (...) {
        // A log line that cannot be written is lost; the game goes on.
    }
}

// Keeping damaged user files aside.
#include "app/persistence/DamagedFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/MemoryStream.h"

namespace fs = std::filesystem;

std::string DamagedFileName(const std::string& path, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    // The stamp has 15 characters, well within the 32-byte buffer.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    std::error_code error;
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    // Suffixes start at 2 because the plain stamp is the first try.
    for (int suffix = 2; fs::symlink_status(name, error).type() != fs::file_type::not_found;
         ++suffix)
        name = base + "-" + std::to_string(suffix);
    return name;
}

std::string MoveDamagedFile(const std::string& path, std::time_t when) {
    const std::string kept = DamagedFileName(path, when);
    // The damaged name is in the same folder as the file, so rename moves it without copying.
    if (std::rename(path.c_str(), kept.c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "Cannot move " + path);
    return kept;
}

std::string CopyDamagedFile(const std::string& path, std::time_t when) {
    TMemoryStream bytes;
    // The bytes are read before a name is chosen, so a file that cannot be read leaves no copy
    // behind.
    bytes.LoadFromFile(path);
    const std::string kept = DamagedFileName(path, when);
    bytes.SaveToFile(kept);
    return kept;
}

// Folder discovery from the executable's location and the environment.
#include "app/persistence/GameFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Paths.h"

namespace fs = std::filesystem;

std::string FindDataFolder(const std::string& executableFolder,
                           const std::string& dataFromExecutable) {
    std::error_code error;
    // A game.zxc next to the executable marks the build folder. The error code turns a file-system
    // failure into "no file" instead of an exception.
    if (fs::is_regular_file(ResolvePath(JoinPath(executableFolder, "game.zxc")), error))
        return executableFolder;
    // lexically_normal folds the ".." without touching the disk: "/usr/bin" with
    // "../share/tervolin" gives "/usr/share/tervolin".
    return (fs::path(executableFolder) / dataFromExecutable).lexically_normal().string();
}

static std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and a set but empty one both give "", and the checks below treat them
    // alike.
    return value ? value : "";
}

std::string FindUserFolder() {
    if (!Environment("TERVOLIN_HOME").empty()) return Environment("TERVOLIN_HOME");
    if (!Environment("XDG_DATA_HOME").empty())
        return JoinPath(Environment("XDG_DATA_HOME"), "tervolin");
    return JoinPath(Environment("HOME"), ".local/share/tervolin");
}

std::string ExecutableFolder() {
    std::error_code error;
    // /proc/self/exe is the Linux link to the running program; when it cannot be read, the current
    // folder "." is answered.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? "." : executable.parent_path().string();
}

bool EnsureFolder(const std::string& folder) {
    std::error_code error;
    // The creation error is ignored: a folder that already existed still passes the is_directory
    // check below.
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

// SDL2/POSIX system services.
#include "platform/SdlSystem.h"

#include <SDL2/SDL.h>
#include <sys/statvfs.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/MachineInfo.h"
#include "platform/Paths.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

SdlSystem::SdlSystem(const std::string& userFolder, LogSink log)
    : registry_(JoinPath(userFolder, "registry.ini")), log_(std::move(log)) {}

uint32_t SdlSystem::Ticks() {
    return TickBase + uint32_t(SDL_GetTicks64());
}

void SdlSystem::Sleep(uint32_t milliseconds) {
    SDL_Delay(milliseconds);
}

uint64_t SdlSystem::RandomSeed() {
    if (fixedSeed_) return *fixedSeed_;
    return uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

bool SdlSystem::MessageBox(const std::string& caption, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0)
        return true;
    if (log_) log_("Message box not shown: " + text);
    return false;
}

std::string SdlSystem::ClipboardText() {
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

void SdlSystem::SetClipboardText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

#ifdef __EMSCRIPTEN__
// On a web page a link opens in a new tab of the browser, and there is no desktop pictures
// folder: pictures go to the (browser-stored) home folder.
bool SdlSystem::OpenLink(const std::string& link) {
    EM_ASM(window.open(UTF8ToString($0), "_blank", "noopener"), link.c_str());
    return true;
}

std::string SdlSystem::PicturesFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}
#else
bool SdlSystem::OpenLink(const std::string& link) {
    // Started directly with the link as its only argument: no shell ever sees the text.
    char program[] = "xdg-open";
    std::string argument = link;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) {
        if (log_) log_("Cannot start xdg-open for " + link);
        return false;
    }
    // Some desktops keep xdg-open running while the page is open: reap it on a thread of its
    // own so the game never waits and no zombie stays behind.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

// The first line `xdg-user-dir PICTURES` prints, started directly without a shell; "" when it
// cannot be run.
static std::string DesktopPicturesFolder() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char program[] = "xdg-user-dir", which[] = "PICTURES";
    char* argv[] = {program, which, nullptr};
    pid_t child = 0;
    const bool started = posix_spawnp(&child, program, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    ssize_t count = 0;
    while (started && (count = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, size_t(count));
    close(pipeEnds[0]);
    int status = 0;
    if (started) waitpid(child, &status, 0);
    if (!started || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    return output.substr(0, output.find('\n'));
}

std::string SdlSystem::PicturesFolder() {
    // The desktop names the folder even before it exists: it is made then.
    std::error_code error;
    const std::string pictures = DesktopPicturesFolder();
    if (!pictures.empty() && (std::filesystem::is_directory(pictures, error) ||
                              std::filesystem::create_directories(pictures, error)))
        return pictures;
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}

#endif

std::string SdlSystem::RegistryValue(const std::string& key, const std::string& name) {
    return registry_.Read(key, name);
}

bool SdlSystem::SetRegistryValue(const std::string& key, const std::string& name,
                                 const std::string& value) {
    return registry_.Write(key, name, value);
}

int64_t QueryFreeDiskMb(const std::string& path) {
    struct statvfs info {};
    if (statvfs(path.empty() ? "." : path.c_str(), &info) != 0) return -1;
    return int64_t((uint64_t(info.f_bavail) * uint64_t(info.f_frsize)) >> 20);
}

int64_t SdlSystem::FreeDiskMb(const std::string& path) {
    return QueryFreeDiskMb(path);
}

TMachineInfo SdlSystem::MachineInfo() {
    return {GetOSDescription(), GetProcessorDescription(), TotalMemoryMb()};
}

// The entry point of the web page: the game on SDL's canvas, one pass per animation frame of the
// browser, the user folder in the browser's storage. The page's data (the archive and the plain
// files beside it) is preloaded into /game by the page's loader.
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/GameEngine.h"
#include "core/MemoryStream.h"
#include "platform/SdlAudio.h"
#include "platform/SdlDisplay.h"
#include "platform/SdlEvents.h"
#include "platform/SdlSystem.h"
#include "platform/web/BrowserStorage.h"

namespace {

const std::string GameFolder = "/game";
const std::string UserFolder = "/home/web_user/tervolin";

// The game and the platform it runs on; made once the browser's storage is loaded.
struct TWebGame {
    TWebGame()
        : display("Tervolin"),
          system(UserFolder, [this](const std::string& text) { Log(text); }),
          audio([this](const std::string& text) { Log(text); }),
          platform{display, events, audio, system},
          engine(platform, TGameFolders{GameFolder, UserFolder}) {
        live = true;
    }
    ~TWebGame() { live = false; }

    // The platform's lines go to the game's log while the game exists.
    void Log(const std::string& text) {
        if (live) engine.Services().Log.WriteLog(text);
    }

    bool live = false;  // first: set before any member that may log is made
    SdlDisplay display;
    SdlEvents events;
    SdlSystem system;
    SdlAudio audio;
    Platform platform;
    TKelGameEngine engine;
};

std::unique_ptr<TWebGame> game;
uint64_t savedFiles = 0;
// The passes of the current second, reported to the browser's console once a second.
uint32_t secondStart = 0;
int passesThisSecond = 0;

void ReportPassRate() {
    const uint32_t now = SDL_GetTicks();
    ++passesThisSecond;
    if (now - secondStart < 1000) return;
    std::printf("passes per second: %d\n", passesThisSecond);
    secondStart = now;
    passesThisSecond = 0;
}

void Frame() {
    if (!game) {
        if (!BrowserStorageReady()) return;
        game = std::make_unique<TWebGame>();
        game->engine.Start();
        secondStart = SDL_GetTicks();
    }
    game->engine.RunFrame();
    if (FilesReplaced() != savedFiles) {
        savedFiles = FilesReplaced();
        SaveBrowserStorage();
    }
    ReportPassRate();
    if (game->engine.Closed()) {
        // Quit on a page: the game is over, its last saves are on their way to the storage.
        emscripten_cancel_main_loop();
        EM_ASM(Module.tervolinQuit && Module.tervolinQuit());
    }
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "Tervolin cannot start: %s\n", SDL_GetError());
        return 1;
    }
    MountBrowserStorage(UserFolder);
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}

// IDBFS through emscripten's file system API; the state lives on the JavaScript side, where the
// asynchronous loads and writes finish.
#include "platform/web/BrowserStorage.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, MountStorageJs, (const char* folder), {
    var path = UTF8ToString(folder);
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    Module.tervolinStorage = {ready: false, writing: false, again: false};
    FS.syncfs(true, function(error) {
        // A failed load is only logged; ready is still set, so the game starts without the saved
        // files.
        if (error) console.error("The saved games could not be loaded: " + error);
        Module.tervolinStorage.ready = true;
    });
});

// Answers 0 before MountStorageJs has made the state object, and until the first load's callback
// has run.
EM_JS(int, StorageReadyJs, (), {
    return Module.tervolinStorage && Module.tervolinStorage.ready ? 1 : 0;
});

EM_JS(void, SaveStorageJs, (), {
    var storage = Module.tervolinStorage;
    if (!storage || !storage.ready) return;
    if (storage.writing) {
        // A write asked for during a write only sets a flag, so however many arrive meanwhile, one
        // more sync follows the running one.
        storage.again = true;
        return;
    }
    storage.writing = true;
    FS.syncfs(false, function done(error) {
        if (error) console.error("The game could not be saved in the browser: " + error);
        // The callback passes itself to the next sync, so each rerun checks the flag again;
        // writing stays true until a sync ends with no request pending.
        if (storage.again) {
            storage.again = false;
            FS.syncfs(false, done);
        } else {
            storage.writing = false;
        }
    });
});
// clang-format on

void MountBrowserStorage(const std::string& folder) {
    MountStorageJs(folder.c_str());
}

bool BrowserStorageReady() {
    return StorageReadyJs() != 0;
}

void SaveBrowserStorage() {
    SaveStorageJs();
}

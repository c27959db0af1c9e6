// The user folder of the web page: a folder of the browser's storage (IndexedDB), loaded into
// the page's file system before the game starts and written back whenever the game has saved.
#pragma once

#include <string>

// Mounts the browser's storage at `folder` (made when missing) and starts loading its files.
void MountBrowserStorage(const std::string& folder);
// True once the files of MountBrowserStorage are loaded (or their loading failed, logged to the
// console: the game then starts without them).
bool BrowserStorageReady();
// Writes the folder back to the browser's storage; a write asked for while one runs follows it.
void SaveBrowserStorage();

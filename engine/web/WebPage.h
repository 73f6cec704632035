#pragma once
// What the game's C++ asks of the page around it (index.html and the browser): the saves kept in
// IndexedDB, downloads, the journal and frame counts the page shows its tests, the end screen.
// Under node (the same program run headless) there is no IndexedDB and no document: the saves
// stay in memory and a download is skipped.
#include <string>

namespace petal::web {

// Mounts IndexedDB at `dir` and starts reading what it kept; savesReady() turns true once read
// (at once where there is no IndexedDB).
void mountSaves(const std::string& dir);
bool savesReady();
// Writes the directory's files through to IndexedDB (one write at a time; a request during a
// write is made again after it).
void flushSaves();

// Offers the file to the player as a download named `name`.
void download(const std::string& path, const std::string& name);

// The page keeps every journal line and counts frames, for its tests and figures.
void journalLine(const std::string& json);
void frameShown();

// The end screen with its "play again" button, once the game has ended.
void showEnd();

}  // namespace petal::web

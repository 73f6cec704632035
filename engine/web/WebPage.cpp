#include "engine/web/WebPage.h"

#include <emscripten.h>

// The page"s side lives on `Module` (index.html sets it up); every function checks what it needs,
// so the same program also runs under node.

// clang-format off
EM_JS(void, roselune_mount_saves, (const char* dir), {
    let path = UTF8ToString(dir);
    while (path.length > 1 && path.endsWith("/")) path = path.slice(0, -1);
    Module.savesReady = false;
    try { FS.mkdir(path); } catch (e) {}
    if (typeof indexedDB === "undefined") { Module.savesReady = true; return; }
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(err) {
        if (err) console.warn("saves: cannot read IndexedDB: " + err);
        // What the page found kept, before the game reads it (the page"s tests compare it).
        Module.savesAtStart = {};
        FS.readdir(path).forEach(function(name) {
            if (name !== "." && name !== "..") Module.savesAtStart[name] = FS.readFile(path + "/" + name, {encoding: "utf8"});
        });
        Module.savesReady = true;
    });
});

EM_JS(int, roselune_saves_ready, (void), { return Module.savesReady ? 1 : 0; });

EM_JS(void, roselune_flush_saves, (void), {
    if (typeof indexedDB === "undefined") return;
    if (Module.savesWriting) { Module.savesAgain = true; return; }
    Module.savesWriting = true;
    FS.syncfs(false, function done(err) {
        if (err) console.warn("saves: cannot write IndexedDB: " + err);
        if (Module.savesAgain) { Module.savesAgain = false; FS.syncfs(false, done); return; }
        Module.savesWriting = false;
        Module.savesWritten = (Module.savesWritten || 0) + 1;
    });
});

EM_JS(void, roselune_download, (const char* path, const char* name), {
    if (typeof document === "undefined") return;
    const data = FS.readFile(UTF8ToString(path));
    const url = URL.createObjectURL(new Blob([data], {type: "image/png"}));
    const a = document.createElement("a");
    a.href = url;
    a.download = UTF8ToString(name);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
});

EM_JS(void, roselune_journal_line, (const char* json), {
    (Module.journal = Module.journal || []).push(UTF8ToString(json));
});

EM_JS(void, roselune_frame_shown, (void), {
    if (!Module.frames && typeof performance !== "undefined") Module.firstFrameAt = performance.now();
    Module.frames = (Module.frames || 0) + 1;
});

EM_JS(void, roselune_show_end, (void), {
    if (Module.onGameEnded) Module.onGameEnded();
});
// clang-format on

namespace petal::web {

void mountSaves(const std::string& dir) { roselune_mount_saves(dir.c_str()); }
bool savesReady() { return roselune_saves_ready() != 0; }
void flushSaves() { roselune_flush_saves(); }
void download(const std::string& path, const std::string& name) {
    roselune_download(path.c_str(), name.c_str());
}
void journalLine(const std::string& json) { roselune_journal_line(json.c_str()); }
void frameShown() { roselune_frame_shown(); }
void showEnd() { roselune_show_end(); }

}  // namespace petal::web

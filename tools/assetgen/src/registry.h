// Maps a manifest recipe name to the function that draws it.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "canvas.h"

namespace assetgen {

// Draws one picture on a canvas of the manifest's size; variant is the number the file name's
// format was filled with (0 for single files).
using DrawFn = std::function<void(Canvas&, int variant)>;

class Registry {
public:
    void add(const std::string& recipe, DrawFn fn) { fns_[recipe] = std::move(fn); }
    const DrawFn* find(const std::string& recipe) const {
        auto it = fns_.find(recipe);
        return it == fns_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, DrawFn> fns_;
};

// One per scene module.
void registerCommon(Registry& r);
void registerMenus(Registry& r);
void registerChat(Registry& r);
void registerGirl(Registry& r);
void registerFigure(Registry& r);
void registerSpa(Registry& r);
void registerHouseClimb(Registry& r);
void registerRestaurant(Registry& r);
void registerCard(Registry& r);

inline Registry makeRegistry() {
    Registry r;
    registerCommon(r);
    registerMenus(r);
    registerChat(r);
    registerGirl(r);
    registerFigure(r);
    registerSpa(r);
    registerHouseClimb(r);
    registerRestaurant(r);
    registerCard(r);
    return r;
}

}  // namespace assetgen

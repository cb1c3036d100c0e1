/*
 * Keeps screen builders in three static registries: maps keyed by section and by popup, and a list
 * of named overlays that preserves order. Installing an empty builder removes the entry. Lookups
 * return raw pointers that the registries own, so a pointer must not be kept across a replacement,
 * removal or Clear.
 */
#include "game/menus/MenuScreens.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace MenuScreens {

namespace {

// Shared pointers, so that sections installed together keep one builder (built once).
std::map<SECTION, std::shared_ptr<const Builder>>& Sections() {
    // Created on first call, so installing does not depend on static initialisation order.
    static std::map<SECTION, std::shared_ptr<const Builder>> sections;
    return sections;
}

std::map<POPUP, std::shared_ptr<const Builder>>& Popups() {
    static std::map<POPUP, std::shared_ptr<const Builder>> popups;
    return popups;
}

std::vector<std::pair<std::string, std::shared_ptr<const Builder>>>& Overlays() {
    static std::vector<std::pair<std::string, std::shared_ptr<const Builder>>> overlays;
    return overlays;
}

} // namespace

void SetSection(SECTION section, Builder build) {
    SetSections({section}, std::move(build));
}

void SetSections(std::initializer_list<SECTION> sections, Builder build) {
    // One allocation serves the whole list, so SectionBuilder returns the same address for each of
    // these sections; MenuShell::Build keys on that address to run the builder once.
    auto shared = build ? std::make_shared<const Builder>(std::move(build)) : nullptr;
    for (SECTION section : sections) {
        if (shared)
            Sections()[section] = shared;
        else
            Sections().erase(section);
    }
}

void SetPopup(POPUP popup, Builder build) {
    if (build)
        Popups()[popup] = std::make_shared<const Builder>(std::move(build));
    else
        Popups().erase(popup);
}

void SetOverlay(const std::string& name, Builder build) {
    auto& overlays = Overlays();
    // Erasing before appending moves a replaced overlay to the end: A, B, then A again gives B, A.
    std::erase_if(overlays, [&name](const auto& row) { return row.first == name; });
    if (build)
        overlays.emplace_back(name, std::make_shared<const Builder>(std::move(build)));
}

std::vector<const Builder*> OverlayBuilders() {
    std::vector<const Builder*> builders;
    for (const auto& row : Overlays())
        builders.push_back(row.second.get());
    return builders;
}

const Builder* SectionBuilder(SECTION section) {
    const auto it = Sections().find(section);
    return it == Sections().end() ? nullptr : it->second.get();
}

const Builder* PopupBuilder(POPUP popup) {
    const auto it = Popups().find(popup);
    return it == Popups().end() ? nullptr : it->second.get();
}

void Clear() {
    Sections().clear();
    Popups().clear();
    Overlays().clear();
}

} // namespace MenuScreens

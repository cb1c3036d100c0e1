#include "game/menus/MenuScreens.h"

#include <map>
#include <memory>
#include <utility>

namespace MenuScreens {

namespace {

// Shared pointers, so that sections installed together keep one builder (built once).
std::map<SECTION, std::shared_ptr<const Builder>>& Sections() {
    static std::map<SECTION, std::shared_ptr<const Builder>> sections;
    return sections;
}

std::map<POPUP, std::shared_ptr<const Builder>>& Popups() {
    static std::map<POPUP, std::shared_ptr<const Builder>> popups;
    return popups;
}

} // namespace

void SetSection(SECTION section, Builder build) {
    SetSections({section}, std::move(build));
}

void SetSections(std::initializer_list<SECTION> sections, Builder build) {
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
}

} // namespace MenuScreens

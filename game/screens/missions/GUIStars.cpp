/*
 * Collects the children named "Star0", "Star1" and so on up to the first missing number, then
 * shows those whose index is below the given count.
 */
#include "game/screens/missions/GUIStars.h"

#include "engine/scene/GameObject.h"
#include "game/menus/MenuFind.h"

#include <string>

void GUIStars::FindStars() {
    Stars.clear();
    for (int i = 0;; ++i) {
        engine::GameObject* star = MenuFind::Child(gameObject(), "Star" + std::to_string(i));
        if (!star)
            break;
        Stars.push_back(star);
    }
}

void GUIStars::SetStar(int star) {
    m_star = star;
    for (std::size_t i = 0; i < Stars.size(); ++i)
        if (Stars[i])
            Stars[i]->SetActive(static_cast<int>(i) < star);
}

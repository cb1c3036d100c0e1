// The stars of a mission card: the first `Star` star objects shown, the rest hidden.
#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class GameObject;
}

class GUIStars : public engine::ComponentT<GUIStars> {
public:
    std::vector<engine::GameObject*> Stars; // one per star, found as the children "Star0".. when empty

    int Star() const { return m_star; }
    void SetStar(int star);
    // Finds the star objects below this object.
    void FindStars();

private:
    int m_star = 0;
};

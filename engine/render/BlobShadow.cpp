/*
 * Places a flat quad on the ground below its object: Project finds a ground point and normal,
 * builds three perpendicular axes around that normal and writes them with the position into the
 * matrix. Enabling and disabling keep the object in the shared LiveList that allShadows exposes,
 * so a disabled shadow is not in that list.
 */
#include "engine/render/BlobShadow.h"

#include "engine/render/LiveList.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"

namespace engine {

BlobShadow::BlobShadow() : material(Material::Create("BlobShadow", "BlobShadow")) {}

bool BlobShadow::Project(glm::mat4& model) const {
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    glm::vec3 point, normal;
    if (groundProbe) {
        if (!groundProbe(origin, down, maxDistance, point, normal))
            return false;
        // A probe may return a normal of another length; one close to zero cannot be divided and
        // becomes straight up.
        const float len = glm::length(normal);
        normal = len > 1e-6f ? normal / len : glm::vec3(0, 1, 0);
    } else {
        const float h = origin.y - groundHeight;
        // An object below the flat ground gets no shadow. With the defaults, a height of 10 still
        // counts and 10.1 does not.
        if (h < 0.0f || h > maxDistance)
            return false;
        point = glm::vec3(origin.x, groundHeight, origin.z);
        normal = glm::vec3(0, 1, 0);
    }
    // The quad's +Z is the ground normal and its +Y the object's forward laid on the ground.
    glm::vec3 along = t.forward() - normal * glm::dot(t.forward(), normal);
    // An object looking straight down has no forward left on flat ground, so its up axis gives the
    // direction instead.
    if (glm::length(along) < 1e-4f)
        along = t.up() - normal * glm::dot(t.up(), normal);
    // Last resort when up fails as well: a world axis that is not nearly parallel to the normal,
    // so that the normalize below never divides by zero.
    if (glm::length(along) < 1e-4f)
        along = glm::abs(normal.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const glm::vec3 y = glm::normalize(along - normal * glm::dot(along, normal));
    // For flat ground and a forward of +Z this gives -X, and x cross y is then the normal, so the
    // basis is a rotation without mirroring.
    const glm::vec3 x = glm::cross(y, normal); // left-handed: right = up x forward
    model = glm::mat4(1.0f);
    model[0] = glm::vec4(x * size.x, 0.0f);
    model[1] = glm::vec4(y * size.y, 0.0f);
    model[2] = glm::vec4(normal, 0.0f);
    // Raised along the normal rather than world Y, so the gap to a slope stays equal to lift.
    model[3] = glm::vec4(point + normal * lift, 1.0f);
    return true;
}

const std::vector<BlobShadow*>& BlobShadow::allShadows() {
    return LiveList<BlobShadow>::items();
}

void BlobShadow::OnEnable() {
    LiveList<BlobShadow>::Add(this);
}
void BlobShadow::OnDisable() {
    LiveList<BlobShadow>::Remove(this);
}

} // namespace engine

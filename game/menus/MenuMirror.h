// Right-to-left screens: the same layout read from the other side. Every widget below the root
// moves to the mirror place in its parent (its anchors and pivot reflected about the parent's
// vertical centre line); sizes, pictures and texts stay as they are, so an icon that stood
// left of its button's caption stands right of it.
#pragma once

namespace engine {
class GameObject;
}

namespace MenuMirror {

// Mirrors the widgets below `root` (not the root itself) once.
void MirrorHorizontally(engine::GameObject& root);
// Mirrors when the current language reads right to left; returns whether it did.
bool MirrorForLanguage(engine::GameObject& root);

} // namespace MenuMirror

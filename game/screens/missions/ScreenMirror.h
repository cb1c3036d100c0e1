// Right-to-left reading for parts of a screen: a panel's rows laid out for left-to-right
// reading are mirrored about the panel's vertical centre line (anchors, pivots, positions and
// bars' fill direction) so that in Persian its icons lead on the right and numbers end on the
// left. Label alignments are left to the "$Right" / "$Left" pass, text is never flipped.
#pragma once

namespace engine {
class GameObject;
}

namespace ScreenMirror {

// Whether the current language reads right to left.
bool RightToLeft();
// Mirrors everything below `panel` (not the panel itself) when the language reads right to
// left; nothing otherwise.
void MirrorForReading(engine::GameObject& panel);
// Mirrors everything below `panel`, unconditionally.
void Mirror(engine::GameObject& panel);
// A part added to a screen after the screen was mirrored: mirrors the part itself within its
// parent and everything below it, when the language reads right to left.
void MirrorAddedPartForReading(engine::GameObject& part);

} // namespace ScreenMirror

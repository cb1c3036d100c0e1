// Every sound the game names, made in code (deterministic: the same samples on every run)
// and cached on first use. Names:
//   "Engine On <family>", "Engine Off <family>", "Shift Gear <family>" for the engine
//       families of the bike models ("Single", "Twin", "Twin Small", "Four", "Four Big",
//       "Triple", "V4", "Boxer", "Crossplane", "Supercharged"); engine clips are seamless
//       loops whose pitch the bike raises with the rpm
//   "Skid", "Dirt" (loops), "Crash" (the impact)
//   "clipTrafficRed", "clipTrafficYellow", "clipTrafficGreen" (the start lights' beeps)
//   "clipGathered" (reward), "Click" (button click)
//   "clipBuy" (a bike bought, an exchange), "clipUpgrade", "clipUnlock" (the early-unlock
//       popup), "clipFillOil", "clipFillTyre" (refills)
//   "MenuMusic", "RaceMusic", "FinishMusic" (music loops)
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

// The clip of that name, or nullptr (with an engine error naming it) when the game has none.
std::shared_ptr<engine::AudioClip> GameClip(const std::string& name);
// Whether GameClip knows the name (without making the clip).
bool HasGameClip(const std::string& name);
// Every name GameClip answers, in a stable order.
std::vector<std::string> GameClipNames();

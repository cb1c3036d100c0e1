#!/usr/bin/env python3
"""scripts/check-layers against small trees of its own: what it must let pass and what it must catch."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

LAYERS = """\
stack engine
engine/core | the core
engine/ui | the widgets

stack game sees engine
game/core | leaves
game/ride game/race | the ride and the race
game/menus | the menus
game/screens/* | the screens
"""

ARCHITECTURE = """\
# Architecture

<!-- tiers: written by scripts/check-layers --write-docs from docs/layers.txt -->
<!-- end of tiers -->

| library | folder | knows | what it is |
|---|---|---|---|
| `engine_core` | engine/core | — | core |
| `engine_ui` | engine/ui | engine_core | widgets |
| `game_core` | game/core | — | leaves |
| `game_ride` | game/ride | game_core | the ride |
| `game_race` | game/race | game_ride | the race |
| `game_menus` | game/menus | game_race, engine_ui | the menus |
"""

CMAKE = {
    "engine/core": "mc_module(engine_core SOURCES Core.cpp DEPS)",
    "engine/ui": "mc_module(engine_ui SOURCES Ui.cpp DEPS engine_core)",
    "game/core": "mc_module(game_core SOURCES Core.cpp DEPS)",
    "game/ride": "mc_module(game_ride SOURCES Ride.cpp DEPS game_core)",
    "game/race": "mc_module(game_race SOURCES Race.cpp DEPS game_ride # the bikes (a comment)\n)",
    "game/menus": "mc_module(game_menus SOURCES Menus.cpp DEPS game_race engine_ui Outside::Package)",
}

SOURCES = {
    "engine/core/Core.cpp": "",
    "engine/ui/Ui.cpp": '#include "engine/core/Core.cpp"\n',
    "game/core/Core.cpp": '#include "BuildConfig.h"\n#include <vector>\n',
    "game/ride/Ride.cpp": '#include "game/core/Core.cpp"\n',
    "game/race/Race.cpp": '#include "game/ride/Ride.cpp"\n#include "Local.h"\n',
    "game/race/Local.h": "",
    "game/menus/Menus.cpp": '#include "game/race/Race.cpp"\n#include "engine/ui/Ui.cpp"\n',
    "game/screens/home/Home.cpp": '#include "game/menus/Menus.cpp"\n#include "game/screens/shop/Shop.cpp"\n',
    "game/screens/shop/Shop.cpp": '#include "game/menus/Menus.cpp"\n',
}


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.dir = None
        self.fresh()

    def fresh(self):
        if self.dir:
            self.dir.cleanup()
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        self.write("docs/layers.txt", LAYERS)
        self.write("docs/architecture.md", ARCHITECTURE)
        for folder, text in CMAKE.items():
            self.write(folder + "/CMakeLists.txt", text)
        for path, text in SOURCES.items():
            self.write(path, text)
        written = self.run_check("--write-docs")
        self.assertEqual(written.returncode, 0, written.stderr)

    def tearDown(self):
        self.dir.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def append(self, path, text):
        with open(os.path.join(self.root, path), "a", encoding="utf-8") as f:
            f.write(text)

    def run_check(self, *args):
        return subprocess.run(
            [sys.executable, SCRIPT, "--root", self.root, *args], capture_output=True, text=True, check=False
        )

    def assertFails(self, *expected):
        result = self.run_check("--quiet")
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        for text in expected:
            self.assertIn(text, result.stderr)

    def test_a_tree_in_its_layers_passes_and_prints_its_graph(self):
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("game/menus -> engine/ui game/race", result.stdout)
        self.assertIn("game/screens/home -> game/menus game/screens/shop", result.stdout)
        with open(os.path.join(self.root, "docs/architecture.md"), encoding="utf-8") as f:
            self.assertIn("| game | 2 | game/ride, game/race | the ride and the race |", f.read())

    def test_faults_are_named(self):
        cases = [
            # (what is changed, path, text appended, what the report says)
            ("an include up the tiers", "game/ride/Ride.cpp", '#include "game/menus/Menus.cpp"\n',
             'game/ride/Ride.cpp:2: includes "game/menus/Menus.cpp": game/ride may not depend on game/menus'),
            ("an include into a stack not seen", "engine/ui/Ui.cpp", '#include "game/core/Core.cpp"\n',
             "engine/ui may not depend on game/core"),
            ("a cycle inside one tier", "game/ride/Ride.cpp", '#include "game/race/Race.cpp"\n',
             "include cycle between 2 folders, for example: game/race -> game/ride"),
            ("a cycle between screen families", "game/screens/shop/Shop.cpp", '#include "game/screens/home/Home.cpp"\n',
             "game/screens/home -> game/screens/shop"),
            ("a library depending up", "game/ride/CMakeLists.txt", "\nmc_module(game_ride_extra SOURCES X.cpp DEPS game_menus)\n",
             "game_ride_extra (game/ride) depends on game_menus (game/menus), which is above it"),
            ("a folder with no tier", "game/loose/Loose.h", "",
             "game/loose: not in docs/layers.txt"),
        ]
        for what, path, text, expected in cases:
            with self.subTest(what):
                self.fresh()
                if os.path.exists(os.path.join(self.root, path)):
                    self.append(path, text)
                else:
                    self.write(path, text)
                self.assertFails(expected)

    def test_a_library_cycle_is_caught(self):
        self.write("game/ride/CMakeLists.txt", "mc_module(game_ride SOURCES Ride.cpp DEPS game_core game_race)")
        self.assertFails("CMake dependency cycle between libraries: game_race -> game_ride -> game_race")

    def test_the_architecture_tables_cannot_drift(self):
        self.write("docs/layers.txt", LAYERS.replace("| the menus", "| the menu framework"))
        self.assertFails("the tier table differs from docs/layers.txt")
        self.assertEqual(self.run_check("--write-docs").returncode, 0)
        self.assertEqual(self.run_check("--quiet").returncode, 0)

        self.write("docs/architecture.md", ARCHITECTURE.replace("game_race, engine_ui", "game_race, engine_ui, game_menus2"))
        self.run_check("--write-docs")
        self.assertEqual(self.run_check("--quiet").returncode, 0, "unknown names in 'knows' are words, not libraries")
        broken = ARCHITECTURE.replace("| `game_ride` | game/ride | game_core |", "| `game_ride` | game/ride | game_menus |")
        self.write("docs/architecture.md", broken)
        self.run_check("--write-docs")
        self.assertFails("game_ride is said to know game_menus, which is above it")
        self.write("docs/architecture.md", ARCHITECTURE.replace("| `game_race` | game/race | game_ride | the race |\n", ""))
        self.run_check("--write-docs")
        self.assertFails("no row for library game_race (game/race)")


if __name__ == "__main__":
    unittest.main()

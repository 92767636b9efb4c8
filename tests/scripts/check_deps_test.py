"""The include-wall check, on small fixture trees and on the real one."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check-deps")


def run(root, *args):
    done = subprocess.run([sys.executable, SCRIPT, "--root", root, *args], capture_output=True, text=True)
    return done.returncode, done.stdout


class Fixture:
    """A temporary tree: {path: text}."""

    def __init__(self, files):
        self.dir = tempfile.TemporaryDirectory()
        for path, text in files.items():
            full = os.path.join(self.dir.name, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)

    def __enter__(self):
        return self.dir.name

    def __exit__(self, *exc):
        self.dir.cleanup()


CLEAN = {
    "engine/core/GameObject.h": '#pragma once\n#include "engine/math/Vector3.h"\n',
    "game/core/SoundManager.h": '#include "engine/audio/AudioSource.h"\n#include "platform/haptics/VibratorService.h"\n',
    "game/tumbla/flow/GameManager.h": '#include "game/core/SoundManager.h"\n',
    "game/hivora/screens/HivoraScreen.h": '#include "game/tumbla/screens/UIManager.h"\n',
    "app/GameSetup.cpp": '#include "platform/haptics/DesktopVibratorService.h"\n',
    "tests/platform/haptics/VibratorTest.cpp": '#include "platform/haptics/RecordingVibratorService.h"\n',
}


class CheckDepsTest(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        with Fixture(CLEAN) as root:
            code, out = run(root)
        self.assertEqual(code, 0, out)

    def test_each_break_fails_naming_file_and_line(self):
        cases = [
            ("engine/core/Runtime.cpp", '#include "engine/core/Runtime.h"\n#include "game/core/GameData.h"\n', 2),
            ("engine/render/Painter.cpp", '#include "app/GameSetup.h"\n', 1),
            ("engine/ui/Button.cpp", '\n\n#include "platform/haptics/VibratorService.h"\n', 3),
            ("platform/ads/AdsService.cpp", '#include "game/sdk/MediationManager.h"\n', 1),
            ("game/tumbla/actors/DotView.cpp", "#include <btBulletDynamicsCommon.h>\n", 1),
            ("game/core/Vibration.cpp", "#include <SDL.h>\n", 1),
            ("game/tumbla/drawing/DrawingManager.cpp", "#include <box2d/box2d.h>\n", 1),
            ("game/core/GameData.cpp", "#include <sqlite3.h>\n", 1),
            ("game/core/TumblaData.cpp", '#include "game/tumbla/flow/GameManager.h"\n', 1),
            ("game/sdk/QV_Data.cpp", '#include "game/tumbla/screens/UIManager.h"\n', 1),
            ("game/tumbla/screens/HomeScreen.cpp", '#include "game/hivora/flow/HivoraManager.h"\n', 1),
            ("game/hivora/flow/HivoraManager.cpp", '#include "game/tumbla/flow/GameManager.h"\n', 1),
            ("game/core/Vibration.cpp", '#include "platform/haptics/DesktopVibratorService.h"\n', 1),
        ]
        for path, text, line in cases:
            with self.subTest(path=path, text=text):
                with Fixture({**CLEAN, path: text}) as root:
                    code, out = run(root)
                self.assertEqual(code, 1, out)
                self.assertIn(f"{path}:{line}:", out)

    def test_libraries_that_include_each_other_fail_and_the_graph_is_listed(self):
        files = {
            **CLEAN,
            "engine/physics2d/Rigidbody2D.h": '#include "engine/render/Renderer.h"\n',
            "engine/render/Renderer.h": '#include "engine/physics2d/Collider2D.h"\n',
        }
        with Fixture(files) as root:
            code, out = run(root, "--graph")
        self.assertEqual(code, 1, out)
        self.assertIn("loop", out)
        self.assertIn("engine/render -> engine/physics2d", out)

    def test_the_real_tree_passes(self):
        code, out = run(ROOT, "--graph")
        self.assertEqual(code, 0, out)
        self.assertIn("tumbla_game -> ", out)


if __name__ == "__main__":
    unittest.main()

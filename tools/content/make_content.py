#!/usr/bin/env python3
"""What the content generators share: where the assets live and how a template is written.

It writes nothing itself. The generators, one per kind of content:

    python3 tools/content/make_scene.py      # assets/scenes/Game.json
    python3 tools/content/make_levels.py     # assets/Resources/Levels
    python3 tools/content/make_vehicles.py   # assets/Resources/Subjects, and the pictures they show
    python3 tools/content/make_item_art.py   # assets/art/items (the item templates name them)

The pictures (SVG under assets/art, in the style of assets/art/STYLE.md) are drawn by art.py.
"""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Resources"))


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")

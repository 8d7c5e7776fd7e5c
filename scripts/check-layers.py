#!/usr/bin/env python3
"""Fails when a file includes a header of a higher layer or of a higher sub-folder.

The layers, lowest first, are the ones CMakeLists.txt builds (OVANI_LAYERS there). A file may
include its own layer and any lower one, never a higher one. Tests, benchmarks, fuzz targets and
the client sit above everything.

Inside engine/, app/, data/, kit/, battle/ and outgame/ the sub-folders follow their own order
(SUBFOLDERS below): a file may include its own sub-folder and lower ones of its layer. Every
sub-folder of those layers must be listed, so a new one is placed on purpose. A nested folder
listed on its own ("enemy/kinds") has its own rank; any other nested folder counts as its parent.
"." stands for the files directly in the layer's folder, where that layer allows them.

A header in a layer's ports/ folder (what the layer needs of the layers above it, which they
implement and provide to the world) includes only engine/ and its own layer.

No test code goes into the client: a source outside tests/, bench/ and fuzz/ (a layer's or the
client's) includes no header of a test folder (tests/battle, tests/support, ...). The fixture
data and the stand-in servers under tests/fixtures/ are the main job's own and may be included.

    check-layers.py [--root DIR]    (DIR: the source tree; default: this script's)
"""
import pathlib
import re
import sys

# Top-level layers, lowest first: (name, folder). A folder listed inside another layer's folder
# belongs to its own layer.
LAYERS = [
    ("engine", "engine"),
    ("framework", "framework"),
    ("serialization", "serialization"),
    ("pipeline", "pipeline"),
    ("data", "data"),
    ("net", "net"),
    ("assets", "assets"),
    ("app", "app"),
    ("kit", "kit"),
    ("battle", "battle"),
    ("outgame", "outgame"),
    ("tools", "tools"),
]

# Sub-folders, lowest first; each layer's README.md says the same for the reader.
SUBFOLDERS = {
    # The platform layer, by what each part needs: maths and JSON on the core, the frame loop,
    # scenes over it, then the device, rendering, UI, physics, network, audio and asset package.
    "engine": ["core", "math", "json", "text", "loop", "scene", "device", "render", "anim", "ui", "physics",
               "net", "audio", "assets"],
    # The file store and the save under the master tables and the user data, which saves itself.
    "data": ["ports", "storage", "master", "user"],
    # Texts, settings, sound and the start-up download first; the system UI (dialogs, back key,
    # loading windows) under the scene switcher and the flow scenes' base; the scenes' own folders
    # on top, the boot that wires them all last.
    "app": ["ports", "tables", "settings", "sound", "download", ".", "ui", "common", "system", "scene", "links",
            "movie", "comic", "title", "newuser", "boot"],
    # The field's objects under the characters and enemies that are such objects; the actuation
    # framework and the bullets under the enemy kinds, enemy skills and player skills that use
    # them; the battle screen; the director's flow, and the set-up that builds a battle's world
    # from all of them, on top.
    "battle": ["ports", "field", "player", "enemy", "stage", "actuator", "enemy/kinds", "enemyskill", "skill", "ui",
               "standin", "flow", "setup"],
    # What the kit needs of the layers above it; the shared widgets (the pager); the icon
    # families (views, factories, the sprite loader) under the screen picture loaders and the
    # stamps that show such pictures; the app's icon services, which start and stop them all, on
    # top.
    "kit": ["ports", "widgets", "icons", "icons/card", "icons/item", "icons/charm", "icons/deck", "loaders", "stamps", "services"],
    # The window framework first; the screens opened from everywhere (card detail, collection,
    # growth, charms, decks, the shop's stamina, friends, rewards, menus and shared dialogs) under
    # the roads into play (story, battle entry, gacha, events); home on top.
    "outgame": ["ports", "window", "card", "collection", "growth", "charm", "deck", "shop", "friend", "reward",
                "menu", "story", "entry", "gacha", "event", "home", "standin"],
}

# Folders whose sources may include test headers, and the one test folder the client may use.
TEST_USERS = ("tests/", "bench/", "fuzz/")
CLIENT_FIXTURES = "tests/fixtures/"

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc")


def layer_of(rel: str):
    best = None
    for index, (_, folder) in enumerate(LAYERS):
        if rel == folder or rel.startswith(folder + "/"):
            if best is None or len(folder) > len(LAYERS[best][1]):
                best = index
    return best


def sub_rank(rel: str, layer: int):
    """The rank of the sub-folder `rel` lies in, within its layer; None when the layer has no
    order, -1 when the folder is not listed."""
    name, folder = LAYERS[layer]
    order = SUBFOLDERS.get(name)
    if order is None:
        return None
    parts = rel[len(folder) + 1:].split("/")[:-1]  # the folders below the layer's, without the file
    if not parts:
        return order.index(".") if "." in order else -1
    for depth in range(len(parts), 0, -1):
        candidate = "/".join(parts[:depth])
        if candidate in order:
            return order.index(candidate)
    return -1


def sub_name(rel: str, layer: int) -> str:
    rank = sub_rank(rel, layer)
    return SUBFOLDERS[LAYERS[layer][0]][rank]


def is_port(rel: str, own: int) -> bool:
    """A header in the ports/ folder of its layer: an interface the layer above implements."""
    return rel.startswith(LAYERS[own][1] + "/ports/") and rel.endswith((".h", ".hpp"))


def cmake_layers(root: pathlib.Path):
    """The layers as CMakeLists.txt declares them, as (name, folder) pairs."""
    text = (root / "CMakeLists.txt").read_text(encoding="utf-8")
    declared = re.search(r"^set\(OVANI_LAYERS\s+([^)]*)\)", text, re.MULTILINE)
    if not declared:
        return None
    folders = dict(re.findall(r"^set\(OVANI_LAYER_DIR_(\w+)\s+(\S+)\)", text, re.MULTILINE))
    return [(name, folders.get(name, name)) for name in declared.group(1).split()]


def unlisted_folders(root: pathlib.Path):
    """Folders of an ordered layer that its order does not place (a README-only one included)."""
    errors = []
    for name, folder in LAYERS:
        order = SUBFOLDERS.get(name)
        base = root / folder
        if order is None or not base.is_dir():
            continue
        for path in sorted(p for p in base.iterdir() if p.is_dir()):
            if path.name not in order:
                errors.append(f"{folder}/{path.name}/: a folder of {name}/ not placed in its order {order}")
    return errors


def test_header(root: pathlib.Path, rel: str, target: str):
    """The test header (its path under the tree) that `target`, included by `rel`, names; None
    when it names a header of a layer, of the client or of tests/fixtures/. An include is looked
    for as the compiler looks: beside the including file, then from the tree's root, then from
    tests/ (where the tests' include path would find it)."""
    def inside(path: pathlib.Path):
        try:
            return path.resolve().relative_to(root).as_posix()
        except ValueError:
            return None
    for base in (root / rel).parent, root:
        found = inside(base / target)
        if found is not None and (root / found).is_file():
            is_test = found.startswith("tests/") and not found.startswith(CLIENT_FIXTURES)
            return found if is_test else None
    found = inside(root / "tests" / target)
    if found is not None and (root / found).is_file() and not found.startswith(CLIENT_FIXTURES):
        return found
    return None


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent
    if len(sys.argv) == 3 and sys.argv[1] == "--root":
        root = pathlib.Path(sys.argv[2]).resolve()
    elif len(sys.argv) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    errors = []
    if cmake_layers(root) != LAYERS:
        errors.append(f"CMakeLists.txt declares the layers {cmake_layers(root)}, this check knows {LAYERS}")
    errors += unlisted_folders(root)
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        rel = path.relative_to(root).as_posix()
        if rel.startswith(("build", ".git")):
            continue
        text = path.read_text(encoding="utf-8", errors="replace").splitlines()
        if not rel.startswith(TEST_USERS):
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                header = match and test_header(root, rel, match.group(1))
                if header:
                    errors.append(f"{rel}:{number}: includes the test header {header}: a client or layer "
                                  f"source builds on the shipping code, never on a test's")
        own = layer_of(rel)
        if own is None:
            continue  # tests, bench, fuzz, client: above every layer
        mine = sub_rank(rel, own)
        if mine == -1:
            if "/" not in rel[len(LAYERS[own][1]) + 1:]:
                errors.append(f"{rel}: {LAYERS[own][0]} files live in one of its sub-folders "
                              f"{SUBFOLDERS[LAYERS[own][0]]}")
            continue  # an unlisted folder is reported once, as a folder
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            other = layer_of(target)
            if other is None:
                continue
            if other > own:
                errors.append(f"{rel}:{number}: includes {target} of the higher layer "
                              f"{LAYERS[other][0]} (this file is in {LAYERS[own][0]})")
            elif is_port(rel, own) and other not in (0, own):
                errors.append(f"{rel}:{number}: a port includes only engine/ and its own layer, "
                              f"not {target} of {LAYERS[other][0]}")
            elif other == own and mine is not None:
                theirs = sub_rank(target, other)
                if theirs is not None and theirs > mine:
                    errors.append(f"{rel}:{number}: includes {target} of the higher {LAYERS[own][0]} folder "
                                  f"{sub_name(target, other)} (this file is in {sub_name(rel, own)})")
    for error in errors:
        print(error)
    if errors:
        print(f"layer check: {len(errors)} include(s) or folder(s) out of order")
        return 1
    print("layer check: every include runs downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())

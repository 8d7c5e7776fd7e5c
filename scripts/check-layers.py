#!/usr/bin/env python3
"""Fails when a file includes a header of a higher layer.

The layers, lowest first, are the ones CMakeLists.txt builds (OVANI_LAYERS there); inside
engine/ the sub-folders follow their own order. A file may include its own layer and any
lower one, never a higher one. Tests, benchmarks and fuzz targets sit above everything.
A header in a layer's ports/ folder (what the layer needs of the layers above it, which they
implement and provide to the world) includes only engine/ and its own layer.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Top-level layers, lowest first: (name, folder). A folder listed inside another layer's
# folder inside another layer's folder belongs to its own layer.
LAYERS = [
    ("engine", "engine"),
    ("framework", "framework"),
    ("serialization", "serialization"),
    ("pipeline", "pipeline"),
    ("data", "data"),
    ("net", "net"),
    ("assets", "assets"),
    ("app", "app"),
    ("battle", "battle"),
    ("outgame", "outgame"),
    ("tools", "tools"),
]

# engine/ sub-folders, lowest first. A folder not listed here is an error, so a new one is
# placed on purpose.
ENGINE = ["core", "math", "json", "text", "loop", "scene", "device", "render", "anim", "ui", "physics",
          "net", "audio", "assets"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(rel: str):
    best = None
    for index, (_, folder) in enumerate(LAYERS):
        if rel == folder or rel.startswith(folder + "/"):
            if best is None or len(folder) > len(LAYERS[best][1]):
                best = index
    return best


def is_port(rel: str, own: int) -> bool:
    """A header in the ports/ folder of its layer: an interface the layer above implements."""
    return rel.startswith(LAYERS[own][1] + "/ports/") and rel.endswith((".h", ".hpp"))


def engine_rank(rel: str):
    parts = rel.split("/")
    if len(parts) < 3:
        return None  # a file directly in engine/
    return ENGINE.index(parts[1]) if parts[1] in ENGINE else -1


def cmake_layers():
    """The layers as CMakeLists.txt declares them, as (name, folder) pairs."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    declared = re.search(r"^set\(OVANI_LAYERS\s+([^)]*)\)", text, re.MULTILINE)
    if not declared:
        return None
    folders = dict(re.findall(r"^set\(OVANI_LAYER_DIR_(\w+)\s+(\S+)\)", text, re.MULTILINE))
    return [(name, folders.get(name, name)) for name in declared.group(1).split()]


def main() -> int:
    errors = []
    if cmake_layers() != LAYERS:
        errors.append(f"CMakeLists.txt declares the layers {cmake_layers()}, this check knows {LAYERS}")
    for path in sorted(ROOT.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp", ".cc"):
            continue
        rel = path.relative_to(ROOT).as_posix()
        if rel.startswith(("build", ".git")):
            continue
        own = layer_of(rel)
        if own is None:
            continue  # tests, bench, fuzz, client: above every layer
        if rel.startswith("engine/"):
            rank = engine_rank(rel)
            if rank is None or rank < 0:
                errors.append(f"{rel}: engine files live in one of the sub-folders {ENGINE}")
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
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
            elif other == own == 0:
                mine, theirs = engine_rank(rel), engine_rank(target)
                if mine is not None and theirs is not None and theirs > mine >= 0:
                    errors.append(f"{rel}:{number}: includes {target} of the higher engine folder "
                                  f"{ENGINE[theirs]} (this file is in {ENGINE[mine]})")
    for error in errors:
        print(error)
    if errors:
        print(f"layer check: {len(errors)} include(s) run upward")
        return 1
    print("layer check: every include runs downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())

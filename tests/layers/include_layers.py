"""The library's layers, as its #include lines draw them.

Each folder of the library may include the project's headers of the folders
listed for it below, and no others: the public headers stand alone, the
sifting core rests on them, the ensembles on the core and the generic
parallel machinery, the bindings on the public headers only. Prints the
drawing of the includes found, folder to folder, and exits 1 (naming the
file and the line) for an include that reaches a folder its own may not.

    python3 include_layers.py SOURCE_DIR
"""
import re
import sys
from pathlib import Path

# Folder -> the folders whose headers it may include. A folder not listed
# here (tests, benchmarks, fuzzers, tools) may include anything.
ALLOWED = {
    "include/emd": {"include/emd"},
    "engine/parallel": {"engine/parallel"},
    "engine/core": {"include/emd", "engine/core"},
    "engine": {"include/emd", "engine/core"},
    "engine/ensemble": {"include/emd", "engine/core", "engine/ensemble", "engine/parallel"},
    "engine/masked": {"include/emd", "engine/core", "engine/ensemble", "engine/masked", "engine/parallel"},
    "engine/multivariate": {"include/emd", "engine/core", "engine/ensemble", "engine/multivariate",
                            "engine/parallel"},
    "engine/batch": {"include/emd", "engine/batch", "engine/core", "engine/ensemble", "engine/masked",
                     "engine/multivariate", "engine/parallel"},
    "signal": {"include/emd"},
    # The Hilbert half rests on the public headers, the core's input checks
    # and the worker pool.
    "spectral": {"include/emd", "spectral", "engine/core", "engine/parallel"},
    # The diagnostics rest on the public headers, the core's input checks and
    # the worker pool.
    "diagnostics": {"include/emd", "diagnostics", "engine/core", "engine/parallel"},
    "python/src": {"include/emd", "python/src"},
    # The window speaks to the engine's public headers and to the platform
    # layer's own headers, never to Qt's wrappers or the engine's insides.
    "ui": {"include/emd", "platform", "ui"},
    # The platform layer: its chart arithmetic stands alone; its Qt pieces
    # and its VCL-shaped classes use each other and the arithmetic.
    "platform/chart": {"platform/chart"},
    "platform/qt": {"platform", "platform/chart", "platform/qt"},
    "platform": {"include/emd", "platform", "platform/chart", "platform/qt"},
    # The Explorer: its readers stand alone; its computations rest on them
    # and the public headers; its models add Qt's; its widgets take the
    # platform's Qt chart pieces as well. Nothing of the platform or the
    # main window reaches into it.
    "explorer/data": {"explorer/data"},
    "explorer/analysis": {"include/emd", "explorer/data", "explorer/analysis"},
    "explorer/models": {"include/emd", "explorer/data", "explorer/analysis", "explorer/models",
                        "platform/chart"},
    "explorer/window": {"include/emd", "explorer/data", "explorer/analysis", "explorer/models",
                        "explorer/window", "platform", "platform/chart", "platform/qt"},
}

# Headers any folder may include: the export marks, which declare nothing
# and tie a folder to no other.
ANYWHERE = {"emd/Export.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def header_folder(name, including_file, root):
    """The project folder a header named in an #include belongs to, or None
    for a header from outside the project."""
    if name.startswith("emd/"):
        return "include/emd"
    candidates = [root / name, including_file.parent / name]
    for path in candidates:
        if path.is_file():
            return path.parent.relative_to(root).as_posix()
    return None


def main(root):
    root = Path(root).resolve()
    edges = {}
    faults = []
    for folder, allowed in ALLOWED.items():
        for source in sorted((root / folder).glob("*")):
            if source.suffix not in (".h", ".cpp", ".in"):
                continue
            for number, line in enumerate(source.read_text().splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                if match.group(2) in ANYWHERE:
                    continue
                target = header_folder(match.group(2), source, root)
                if target is None:
                    continue
                edges.setdefault(folder, set()).add(target)
                if target not in allowed:
                    faults.append(f"{source.relative_to(root)}:{number}: {folder} may not "
                                  f"include {match.group(2)} ({target})")
    for folder in ALLOWED:
        reached = sorted(edges.get(folder, set()) - {folder})
        print(f"{folder:18} -> {', '.join(reached) if reached else '(nothing of ours)'}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

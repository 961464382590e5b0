"""Writes the option lists of the type stubs and of the README from the
module's option tables, the one description of every option
(emd/OptionTable.h, read through emd_workbench._core._option_tables()).

Each list stands between two marker lines: ``# <options NAME>`` and
``# </options NAME>`` in a stub, ``<!-- options NAME -->`` and
``<!-- /options NAME -->`` in the README. NAME is one of LISTS below.

    python3 python/tools/option_tables.py          # check: exit 1 where a list is stale
    python3 python/tools/option_tables.py --write  # write them

(with the built module on PYTHONPATH). The tests run the check.
"""
import argparse
import pathlib
import re
import sys
from typing import Any, Callable, Dict, List, Sequence

ROOT = pathlib.Path(__file__).resolve().parents[2]
STUBS = [ROOT / "python" / "emd_workbench" / name for name in ("_core.pyi", "_batch.pyi", "dask.pyi")]
README = ROOT / "README.md"

Row = Dict[str, Any]
Tables = Dict[str, List[Row]]

# An ensemble takes its own mode count, and has no use for a mode limit.
ENSEMBLE_LEAVES_OUT = ("max_modes", "modes")


def alias(keyword: str) -> str:
    """The stubs' Literal alias of a choice: stop -> _Stop, flat_step -> _FlatStep."""
    return "_" + "".join(part.capitalize() for part in keyword.split("_"))


def annotation(row: Row) -> str:
    return alias(row["keyword"]) if row["python_type"] == "choice" else row["python_type"]


def python_text(value: Any) -> str:
    """A default as the stubs write it: strings in double quotes."""
    return f'"{value}"' if isinstance(value, str) else repr(value)


def parameters(rows: Sequence[Row], indent: str, leave_out: Sequence[str] = ()) -> List[str]:
    return [f"{indent}{row['keyword']}: {annotation(row)} = {python_text(row['default'])},"
            for row in rows if row["keyword"] not in leave_out]


def choices(rows: Sequence[Row]) -> List[str]:
    return [f"{alias(row['keyword'])} = Literal[{', '.join(python_text(n) for n in row['names'])}]"
            for row in rows if row["python_type"] == "choice"]


def cell(row: Row, value: Any) -> str:
    """A value in a README table: names in code, an empty count as none."""
    return "none" if value is None else f"`{value}`" if isinstance(value, str) else python_text(value)


def preset_cell(row: Row, value: Any) -> str:
    """A preset's value; blank where the option plays no part in it."""
    return "" if value is None and row["keyword"] != "modes" else cell(row, value)


def libeemd_cell(row: Row) -> str:
    """libeemd's value; its mode count, which follows the length, as its rule."""
    small, large = row["libeemd_1024"], row["libeemd_4096"]
    return "floor(log2 N) - 1" if small != large else preset_cell(row, small)


def meaning(row: Row) -> str:
    text = row["meaning"]
    if row["applies_when"]:
        text += f" (where {row['applies_when']})"
    return text


def sifting_table(rows: Sequence[Row]) -> List[str]:
    lines = ["| C++ (`emd::SiftOptions`) | Python | Meaning | Default | `window` | `libeemd` |",
             "|---|---|---|---|---|---|"]
    for row in rows:
        lines.append(f"| `{row['field']}` | `{row['keyword']}` | {meaning(row)} | {cell(row, row['default'])} | "
                     f"{preset_cell(row, row['window'])} | {libeemd_cell(row)} |")
    return lines


def ensemble_table(rows: Sequence[Row]) -> List[str]:
    lines = ["| C++ (`emd::EnsembleOptions`) | Python | Meaning | Default |", "|---|---|---|---|"]
    for row in rows:
        default = "floor(log2 N) - 1" if row["keyword"] == "modes" else cell(row, row["default"])
        lines.append(f"| `{row['field']}` | `{row['keyword']}` | {meaning(row)} | {default} |")
    return lines


def own_table(title: str, rows: Sequence[Row]) -> List[str]:
    """The rows of a method's own options (masking, MEMD), beside the sifting ones."""
    lines = [f"| C++ (`{title}`) | Python | Meaning | Default |", "|---|---|---|---|"]
    for row in rows:
        lines.append(f"| `{row['field']}` | `{row['keyword']}` | {meaning(row)} | {cell(row, row['default'])} |")
    return lines


# Each list a file may hold, by the name its markers give, made from the
# tables with the indentation of the marker line.
LISTS: Dict[str, Callable[[Tables, str], List[str]]] = {
    "choices": lambda t, indent: choices(t["sifting"]),
    "sifting": lambda t, indent: parameters(t["sifting"], indent),
    "sifting but max modes": lambda t, indent: parameters(t["sifting"], indent, ("max_modes",)),
    "ensemble sifting": lambda t, indent: parameters(t["sifting"], indent, ENSEMBLE_LEAVES_OUT),
    "ensemble": lambda t, indent: parameters(t["ensemble"], indent),
    "sifting table": lambda t, indent: sifting_table(t["sifting"]),
    "ensemble table": lambda t, indent: ensemble_table(t["ensemble"]),
    "masking choices": lambda t, indent: choices(t["masking"]),
    "masking": lambda t, indent: parameters(t["masking"], indent),
    "iterated masking": lambda t, indent: parameters(t["iterated masking"], indent),
    "multivariate": lambda t, indent: parameters(t["multivariate"], indent),
    "masking table": lambda t, indent: own_table("emd::MaskOptions", t["masking"]),
    "iterated masking table": lambda t, indent: own_table("emd::IteratedMaskOptions", t["iterated masking"]),
    "multivariate table": lambda t, indent: own_table("emd::MemdOptions", t["multivariate"]),
}

MARKERS = [re.compile(r"^(?P<indent>[ \t]*)# <options (?P<name>[a-z ]+)>$"),
           re.compile(r"^(?P<indent>)<!-- options (?P<name>[a-z ]+) -->$")]


def rewritten(text: str, tables: Tables) -> str:
    """text with every marked list made again from the tables."""
    lines = text.split("\n")
    out: List[str] = []
    i = 0
    while i < len(lines):
        out.append(lines[i])
        match = next((m for m in (p.match(lines[i]) for p in MARKERS) if m), None)
        i += 1
        if match is None:
            continue
        name, indent = match["name"], match["indent"]
        if name not in LISTS:
            raise ValueError(f"unknown option list {name!r}")
        end = {f"{indent}# </options {name}>", f"<!-- /options {name} -->"}
        while i < len(lines) and lines[i] not in end:
            i += 1
        if i == len(lines):
            raise ValueError(f"the option list {name!r} has no end marker")
        out.extend(LISTS[name](tables, indent))
    return "\n".join(out)


def stale_files(tables: Tables, write: bool) -> List[pathlib.Path]:
    stale = []
    for path in STUBS + [README]:
        text = path.read_text()
        new = rewritten(text, tables)
        if new != text:
            stale.append(path)
            if write:
                path.write_text(new)
    return stale


def main(argv: Sequence[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--write", action="store_true", help="write the lists instead of checking them")
    args = parser.parse_args(argv)
    from emd_workbench import _core
    stale = stale_files(_core._option_tables(), args.write)
    for path in stale:
        print(f"{'wrote' if args.write else 'stale'}: {path.relative_to(ROOT)}")
    return 1 if stale and not args.write else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

"""The option tables behind every function: the stubs and the README list
what the tables say, a new row reaches both, and every row is a keyword of
every function that takes its table, with its default, its range and its
documentation."""
import inspect
import pathlib
import sys

import numpy as np
import pytest

import emd_workbench
from emd_workbench import _core

TOOLS = pathlib.Path(__file__).resolve().parents[1] / "tools"
# The generator is a script beside the package, not part of it.
sys.path.insert(0, str(TOOLS))
import option_tables  # noqa: E402

TABLES = _core._option_tables()
Y = np.sin(np.arange(300) * 0.3) + 0.5 * np.sin(np.arange(300) * 0.05)


def test_the_stubs_and_the_readme_list_what_the_tables_say():
    stale = option_tables.stale_files(TABLES, write=False)
    assert stale == [], (f"stale option lists in {[str(p) for p in stale]}: run "
                         "python3 python/tools/option_tables.py --write")


THROWAWAY = {"keyword": "throwaway", "field": "throwaway", "type": "double", "python_type": "float",
             "default": 0.5, "rule": "0 or more", "meaning": "a throwaway option", "applies_when": "",
             "names": [], "window": 0.5, "libeemd_1024": None, "libeemd_4096": None}


def test_a_new_row_reaches_every_stub_and_the_readme():
    tables = dict(TABLES, sifting=TABLES["sifting"] + [THROWAWAY])
    for path in option_tables.STUBS:
        text = path.read_text()
        if "# <options sifting" not in text and "# <options ensemble sifting" not in text:
            continue
        new = option_tables.rewritten(text, tables)
        lists = text.count("# <options sifting") + text.count("# <options ensemble sifting")
        assert new.count("    throwaway: float = 0.5,") == lists, path
    readme = option_tables.rewritten(option_tables.README.read_text(), tables)
    assert "| `throwaway` | `throwaway` | a throwaway option | 0.5 | 0.5 |  |" in readme


def functions_of(table):
    if table == "sifting":
        return [(emd_workbench.decompose, ()), (emd_workbench.eemd, ("max_modes", "modes")),
                (emd_workbench.decompose_many, ())]
    if table == "masking":
        return [(emd_workbench.mask_sift, ()), (emd_workbench.iterated_mask_sift, ()),
                (emd_workbench.mask_sift_many, ()), (emd_workbench.iterated_mask_sift_many, ())]
    if table == "iterated masking":
        return [(emd_workbench.iterated_mask_sift, ()), (emd_workbench.iterated_mask_sift_many, ())]
    if table == "multivariate":
        return [(emd_workbench.memd, ()), (emd_workbench.memd_many, ())]
    return [(emd_workbench.eemd, ()), (emd_workbench.ceemdan, ()), (emd_workbench.eemd_many, ())]


# The functions whose docstrings hold an entry for every row of their tables.
DOCUMENTED = (emd_workbench.decompose, emd_workbench.eemd, emd_workbench.mask_sift,
              emd_workbench.iterated_mask_sift, emd_workbench.memd)


@pytest.mark.parametrize("table", sorted(TABLES))
def test_every_row_is_a_keyword_with_its_default_and_its_entry(table):
    for function, left_out in functions_of(table):
        parameters = inspect.signature(function).parameters
        for row in TABLES[table]:
            if row["keyword"] in left_out:
                continue
            assert parameters[row["keyword"]].default == row["default"], (function, row["keyword"])
            if function in DOCUMENTED:
                assert f"\n{row['keyword']} : " in function.__doc__, (function, row["keyword"])


def test_an_ensemble_takes_no_mode_limit():
    assert "max_modes" not in inspect.signature(emd_workbench.eemd).parameters


# A value of each kind out of every range the rows state, and the message
# each gives by the row.
OUT_OF_RANGE = {"0 or more": -1.0, "finite and 0 or more": float("inf"), "at least 1": 0,
                "positive and finite": 0.0, "at least 2": 1}


@pytest.mark.parametrize("row", [r for r in TABLES["sifting"] if r["rule"] in OUT_OF_RANGE],
                         ids=lambda r: r["keyword"])
def test_every_rows_range_is_checked_by_its_keyword(row):
    keywords = {row["keyword"]: OUT_OF_RANGE[row["rule"]]}
    if row["applies_when"].startswith("stop="):
        keywords["stop"] = row["applies_when"][len("stop='"):-1]
    with pytest.raises(ValueError, match=rf"^{row['keyword']} must be {row['rule']}, got "):
        emd_workbench.decompose(Y, **keywords)


@pytest.mark.parametrize("row", [r for r in TABLES["sifting"] if r["python_type"] == "choice"],
                         ids=lambda r: r["keyword"])
def test_every_name_of_a_choice_is_read_and_given_back(row):
    for name in row["names"]:
        keywords = {row["keyword"]: name}
        if row["keyword"] == "stop" and name == "s-number":
            keywords["max_passes"] = 20
        assert emd_workbench.decompose(Y, **keywords).options[row["keyword"]] == name


# The function that takes each of the methods' own tables, on a signal it takes.
METHODS = {"masking": lambda **k: emd_workbench.mask_sift(Y, **k),
           "iterated masking": lambda **k: emd_workbench.iterated_mask_sift(Y, **k),
           "multivariate": lambda **k: emd_workbench.memd(np.stack([Y, Y[::-1]]), **k)}


@pytest.mark.parametrize("table, row", [(t, r) for t in METHODS for r in TABLES[t] if r["rule"] in OUT_OF_RANGE],
                         ids=lambda v: v if isinstance(v, str) else v["keyword"])
def test_every_methods_rows_range_is_checked_by_its_keyword(table, row):
    with pytest.raises(ValueError, match=rf"^{row['keyword']} must be {row['rule']}, got "):
        METHODS[table](**{row["keyword"]: OUT_OF_RANGE[row["rule"]]})

"""What help(), inspect.signature and editors show is what the functions
take: every public function has a real signature (no *args, **kwargs), its
type stub names the same parameters, of the same kinds, with the same
defaults, and the package's namespace holds only what it exports."""
import ast
import inspect
import os
import pydoc

import pytest

import emd_workbench
import emd_workbench.dask

PUBLIC = {name: getattr(emd_workbench, name) for name in emd_workbench.__all__
          if inspect.isfunction(getattr(emd_workbench, name))}
PUBLIC.update({f"dask.{name}": getattr(emd_workbench.dask, name)
               for name in emd_workbench.dask.__all__})

KINDS = {"posonlyargs": inspect.Parameter.POSITIONAL_ONLY,
         "args": inspect.Parameter.POSITIONAL_OR_KEYWORD,
         "kwonlyargs": inspect.Parameter.KEYWORD_ONLY}


def stub_functions(stub):
    """The functions of a .pyi file beside the package's modules, by name."""
    path = os.path.join(os.path.dirname(emd_workbench.__file__), stub)
    with open(path) as f:
        tree = ast.parse(f.read())
    return {node.name: node for node in tree.body if isinstance(node, ast.FunctionDef)}


def stub_parameters(function):
    """(name, kind, default) of each parameter, in order; the default
    inspect.Parameter.empty where there is none."""
    arguments = function.args
    positional = arguments.posonlyargs + arguments.args
    defaults = [inspect.Parameter.empty] * (len(positional) - len(arguments.defaults)) + [
        ast.literal_eval(d) for d in arguments.defaults]
    parameters = [(a.arg, KINDS["posonlyargs" if a in arguments.posonlyargs else "args"], d)
                  for a, d in zip(positional, defaults)]
    if arguments.vararg:
        parameters.append((arguments.vararg.arg, inspect.Parameter.VAR_POSITIONAL,
                           inspect.Parameter.empty))
    parameters += [(a.arg, inspect.Parameter.KEYWORD_ONLY,
                    inspect.Parameter.empty if d is None else ast.literal_eval(d))
                   for a, d in zip(arguments.kwonlyargs, arguments.kw_defaults)]
    if arguments.kwarg:
        parameters.append((arguments.kwarg.arg, inspect.Parameter.VAR_KEYWORD,
                           inspect.Parameter.empty))
    return parameters


# Where a type checker finds each function: the compiled ones behind the
# package's plain functions in _core.pyi, the others beside their modules.
STUBS = {"_core.pyi": emd_workbench._core, "_batch.pyi": emd_workbench._batch,
         "dask.pyi": emd_workbench.dask}


def runtime_parameters(function):
    return [(p.name, p.kind, p.default) for p in inspect.signature(function).parameters.values()]


@pytest.mark.parametrize("stub", STUBS)
def test_every_stub_is_the_functions_signature(stub):
    module = STUBS[stub]
    functions = stub_functions(stub)
    assert functions
    for name, node in functions.items():
        runtime = runtime_parameters(getattr(module, name))
        assert runtime == stub_parameters(node), f"{stub}: {name}"


@pytest.mark.parametrize("name", PUBLIC)
def test_every_public_function_has_a_real_signature_and_a_stub(name):
    function = PUBLIC[name]
    parameters = inspect.signature(function).parameters.values()
    # Nothing hidden behind *args or **kwargs but the compiled batch
    # functions' options, which the public ones spell out.
    assert not [p for p in parameters if p.kind in (p.VAR_POSITIONAL, p.VAR_KEYWORD)], name
    assert "(*args, **kwargs)" not in pydoc.render_doc(function)
    stubbed = {stub: functions for stub, functions in
               ((stub, stub_functions(stub)) for stub in STUBS)}
    holding = [stub for stub, functions in stubbed.items() if function.__name__ in functions]
    if not holding and function.__module__ != "emd_workbench":
        # Written in Python with its types in place: type checkers read them
        # from its own module, which needs no stub.
        assert "return" in function.__annotations__, name
        return
    assert len(holding) == 1, (name, holding)
    node = stubbed[holding[0]][function.__name__]
    assert runtime_parameters(function) == stub_parameters(node), name


def test_the_namespace_holds_only_what_the_package_exports():
    stray = [name for name in dir(emd_workbench)
             if not name.startswith("_") and name not in emd_workbench.__all__
             and name not in ("dask", "plot")]
    assert stray == []
    exported = {}
    exec("from emd_workbench.dask import *", exported)
    assert sorted(set(exported) - {"__builtins__"}) == ["ceemdan_array", "decompose_array",
                                                        "eemd_array", "iterated_mask_sift_array",
                                                        "mask_sift_array", "memd_array"]

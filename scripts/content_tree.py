"""Reading the shipped templates a content script copies, and finding the parts of a copied tree
(a child by name, a component by type), so that the scripts that write content read it one way."""
import copy
import json
import pathlib

DATA = pathlib.Path(__file__).resolve().parent.parent / "data"


def template(name):
    """A fresh copy of the root object of data/templates/<name>.tpl.json."""
    return copy.deepcopy(json.loads((DATA / "templates" / f"{name}.tpl.json").read_text())["object"])


def child(obj, name):
    for c in obj.get("children", []):
        if c["name"] == name:
            return c
    raise KeyError(name)


def component(obj, type_name):
    for comp in obj["components"]:
        if comp["type"] == type_name:
            return comp
    raise KeyError(type_name)

"""The asset catalogue, assets/Catalogue.json: every template and sprite key the game asks for, with its package
path, in groups. The game reads the same document (ResourcesTools), so the generators write exactly what it
looks for: a generator asks here for the path of each key it writes, and checks that it wrote every key of its
groups. A missing or damaged catalogue ends the generator with one line naming the document and the fault.
"""
import json
import pathlib
import sys

DOCUMENT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "Catalogue.json"
TABLES = ("prefabs", "sprites")


def _fail(text):
    sys.exit("asset catalogue %s: %s" % (DOCUMENT, text))


def _load():
    try:
        document = json.loads(DOCUMENT.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        _fail(str(error))
    if not isinstance(document, dict):
        _fail("the document is not a JSON object")
    for table in TABLES:
        groups = document.get(table)
        if not isinstance(groups, dict) or not all(isinstance(g, dict) for g in groups.values()):
            _fail('"%s" is not an object of groups' % table)
        for group, entries in groups.items():
            for key, path in entries.items():
                if not isinstance(path, str) or not path:
                    _fail("%s/%s/%s is not a package path" % (table, group, key))
    return document


_DOCUMENT = _load()


def group(table, name):
    """{key: path} of one group, in document order."""
    try:
        return dict(_DOCUMENT[table][name])
    except KeyError:
        _fail("%s has no group %r" % (table, name))


def path(table, key):
    for entries in _DOCUMENT[table].values():
        if key in entries:
            return entries[key]
    _fail("%s has no key %r" % (table, key))


def paths(table):
    """Every package path of the table, in document order."""
    return [p for entries in _DOCUMENT[table].values() for p in entries.values()]


def require_written(tool, expected, written):
    """Ends `tool` naming every catalogue path in `expected` that it did not write."""
    missing = [p for p in expected if p not in set(written)]
    if missing:
        sys.exit("%s: the asset catalogue names %d asset(s) that were not written: %s"
                 % (tool, len(missing), ", ".join(missing)))

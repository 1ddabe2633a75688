"""The design data as the game reads it: resource kinds from "BuildData" and their names from the language
file, so that generators draw what the game names. A malformed document ends the generator with one line
naming the document and the fault.
"""
import pathlib
import sys

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"
BUILD_DATA = ASSETS / "BuildData.txt"
LANGUAGE = ASSETS / "Languages" / "en.txt"


def _fail(document, text):
    sys.exit("design data %s: %s" % (document, text))


def _read(document):
    try:
        return document.read_text(encoding="utf-8")
    except OSError as error:
        _fail(document, str(error))


def texts():
    """Language text id → text (the file is one comma-separated list, id 0 first)."""
    return _read(LANGUAGE).strip("\n").split(",")


def resource_names():
    """Resource id → its name in the language, in the order of "BuildData"'s resource section."""
    sections = _read(BUILD_DATA).split("|")
    if len(sections) < 3:
        _fail(BUILD_DATA, "expected sections for scenes, resources and buildings")
    language = texts()
    names = {}
    for entry in filter(None, (e.strip() for e in sections[1].split(";"))):
        fields = entry.split(",")
        try:
            resource_id, text_id = int(fields[0]), int(fields[1])
        except (IndexError, ValueError):
            _fail(BUILD_DATA, "resource entry %r is not 'id,text id'" % entry)
        if not 0 <= text_id < len(language) or not language[text_id]:
            _fail(LANGUAGE, "no text %d for resource %d" % (text_id, resource_id))
        names[resource_id] = language[text_id]
    return names

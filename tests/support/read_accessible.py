#!/usr/bin/python3
# Reads a list of a running program as a screen reader does, over AT-SPI.
#   read_accessible.py APP_NAME LIST_NAME
# prints one line per row: the texts of the row's cells joined by tabs.
# Exits 1 when the program or the list cannot be found.
import sys

import pyatspi


def find(node, name, depth=0):
    if node is None or depth > 12:
        return None
    if node.name == name and node.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE):
        return node
    for child in node:
        found = find(child, name, depth + 1)
        if found is not None:
            return found
    return None


def rows(widget):
    if widget.getRole() == pyatspi.ROLE_LIST:
        return [[item.name] for item in widget]
    table = widget.queryTable()
    return [[table.getAccessibleAt(r, c).name for c in range(table.nColumns)] for r in range(table.nRows)]


def main():
    app_name, list_name = sys.argv[1], sys.argv[2]
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == app_name:
            widget = find(app, list_name)
            if widget is not None:
                for row in rows(widget):
                    print("\t".join(row))
                return 0
    print(f"read_accessible: no list '{list_name}' in '{app_name}'", file=sys.stderr)
    return 1


sys.exit(main())

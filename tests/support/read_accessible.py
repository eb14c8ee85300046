#!/usr/bin/python3
# Reads a list of a running program as a screen reader does, over AT-SPI.
#   read_accessible.py APP_NAME LIST_NAME            every row
#   read_accessible.py APP_NAME LIST_NAME --count    the number of rows
#   read_accessible.py APP_NAME LIST_NAME --last N   the last N rows
#   read_accessible.py APP_NAME LIST_NAME --rows 4,7 rows 4 and 7 (counted from 0)
# A row is printed as the texts of its cells joined by tabs. Exits 1 when the
# program or the list cannot be found.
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


def row_count(widget):
    if widget.getRole() == pyatspi.ROLE_LIST:
        return widget.childCount
    return widget.queryTable().nRows


def read_rows(widget, rows):
    if widget.getRole() == pyatspi.ROLE_LIST:
        return [[widget.getChildAtIndex(r).name] for r in rows]
    table = widget.queryTable()
    return [[table.getAccessibleAt(r, c).name for c in range(table.nColumns)] for r in rows]


def main():
    app_name, list_name, options = sys.argv[1], sys.argv[2], sys.argv[3:]
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.name != app_name:
            continue
        widget = find(app, list_name)
        if widget is None:
            continue
        if options[:1] == ["--count"]:
            print(row_count(widget))
            return 0
        count = row_count(widget)
        if options[:1] == ["--last"]:
            rows = range(max(0, count - int(options[1])), count)
        elif options[:1] == ["--rows"]:
            rows = [int(r) for r in options[1].split(",")]
        else:
            rows = range(count)
        for row in read_rows(widget, rows):
            print("\t".join(row))
        return 0
    print(f"read_accessible: no list '{list_name}' in '{app_name}'", file=sys.stderr)
    return 1


sys.exit(main())

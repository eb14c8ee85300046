#!/usr/bin/python3
# Reads a list of a running program as a screen reader does, over AT-SPI.
#   read_accessible.py APP_NAME LIST_NAME            every row
#   read_accessible.py APP_NAME LIST_NAME --count    the number of rows
#   read_accessible.py APP_NAME LIST_NAME --last N   the last N rows
#   read_accessible.py APP_NAME LIST_NAME --rows 4,7 rows 4 and 7 (counted from 0)
#   read_accessible.py APP_NAME LIST_NAME --from N   rows N to the last
#   read_accessible.py APP_NAME LIST_NAME --top      the row at the top of the table's visible area
#   read_accessible.py APP_NAME LIST_NAME --description  what the list says of itself (its accessible description)
#   read_accessible.py APP_NAME LIST_NAME --cells ROW  "x y width height" on screen of each cell of a table's row (in sight)
#   read_accessible.py APP_NAME LIST_NAME --selected  the chosen rows, one a line
#   read_accessible.py APP_NAME LIST_NAME --press ROW does what row ROW's first cell does when pressed
#   read_accessible.py APP_NAME --links               every link in sight: "name<TAB>focusable|not"
#   read_accessible.py APP_NAME --menubar             the names of the menu bar's items
#   read_accessible.py APP_NAME --text NAME           the whole text of the text field named NAME
#   read_accessible.py APP_NAME --describe NAME       what the canvas named NAME says of itself (its accessible description)
#   read_accessible.py APP_NAME --press NAME          does what a check box or button named NAME does when pressed
#   read_accessible.py APP_NAME --named PREFIX        the names that start with PREFIX, one a line (not rows or cells)
#   read_accessible.py APP_NAME --buttons             the names of the buttons in sight, one a line
#   read_accessible.py APP_NAME --checked NAME        "checked" or "unchecked": the check box named NAME
#   read_accessible.py APP_NAME --serve              requests on stdin (see serve)
# After any of them, --columns 0,1 reads only those columns of a table.
# A row is printed as the texts of its cells joined by tabs. Exits 1 when the
# program or the list cannot be found.
import sys

import pyatspi


# A tree (the timeline's statistics) is read as the table it is.
TABLES = (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE)


def find(node, name):
    return find_in(node, name, TABLES)


def row_count(widget):
    if widget.getRole() == pyatspi.ROLE_LIST:
        return widget.childCount
    return widget.queryTable().nRows


def read_rows(widget, rows, columns=None):
    if widget.getRole() == pyatspi.ROLE_LIST:
        return [[widget.getChildAtIndex(r).name] for r in rows]
    table = widget.queryTable()
    if columns is None:
        columns = range(table.nColumns)
    return [[table.getAccessibleAt(r, c).name for c in columns] for r in rows]


def top_row(table_widget):
    """The row a screen reader finds first when it looks down the table from
    its top edge, below the header, or None when no row is in sight."""
    extents = table_widget.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    table = table_widget.queryTable()
    for dy in range(2, min(extents.height, 80), 2):
        cell = table_widget.queryComponent().getAccessibleAtPoint(extents.x + 10, extents.y + dy, pyatspi.DESKTOP_COORDS)
        if cell is not None and cell.getRole() != table_widget.getRole():
            return table.getRowAtIndex(cell.getIndexInParent())
    return None


def links(node, depth=0):
    if node is None or depth > 20:
        return []
    found = []
    if node.getRole() == pyatspi.ROLE_LINK and node.getState().contains(pyatspi.STATE_SHOWING):
        focusable = node.getState().contains(pyatspi.STATE_FOCUSABLE)
        found.append(f"{node.name}\t{'focusable' if focusable else 'not'}")
    for child in node:
        found += links(child, depth + 1)
    return found


def main():
    if sys.argv[2:3] == ["--serve"]:
        return serve(sys.argv[1])
    if sys.argv[2:3] == ["--menubar"]:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == sys.argv[1]:
                bar = pyatspi.findDescendant(app, lambda node: node is not None and node.getRole() == pyatspi.ROLE_MENU_BAR)
                if bar is None:
                    return 1
                print("\n".join(item.name for item in bar))
                return 0
        return 1
    if sys.argv[2:3] == ["--text"]:
        return read_text(sys.argv[1], sys.argv[3])
    if sys.argv[2:3] == ["--describe"]:
        node = find_named(sys.argv[1], sys.argv[3], (pyatspi.ROLE_CANVAS,))
        if node is None:
            return 1
        print(node.description)
        return 0
    if sys.argv[2:3] in (["--press"], ["--checked"]):
        return press(sys.argv[1], sys.argv[3], sys.argv[2] == "--press")
    # Names found below the program's node, one a line.
    listed = {
        "--named": lambda app: names_starting(app, sys.argv[3]),
        "--buttons": buttons_in_sight,
        "--links": links,
    }
    if sys.argv[2] in listed:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == sys.argv[1]:
                print("\n".join(listed[sys.argv[2]](app)))
                return 0
        return 1
    return read(sys.argv[1], sys.argv[2], sys.argv[3:])


def find_in(node, name, roles, depth=0):
    """The first node below NODE named NAME with one of ROLES. Lists and tables
    are not looked into: what is looked for is never a row or a cell, and a
    list of thousands of rows would take minutes to walk."""
    if node is None or depth > 20:
        return None
    if node.name == name and node.getRole() in roles:
        return node
    if node.getRole() in TABLES:
        return None
    for child in node:
        found = find_in(child, name, roles, depth + 1)
        if found is not None:
            return found
    return None


def names_starting(node, prefix, depth=0):
    """The names below NODE that start with PREFIX; a list or a table is
    named, but its rows and cells are not looked into (see find_in)."""
    if node is None or depth > 20:
        return []
    found = [node.name] if node.name.startswith(prefix) else []
    if node.getRole() not in TABLES:
        for child in node:
            found += names_starting(child, prefix, depth + 1)
    return found


def buttons_in_sight(node, depth=0):
    """The names of the push buttons below NODE that are showing; lists and
    tables are not looked into."""
    if node is None or depth > 20:
        return []
    role = node.getRole()
    if role == pyatspi.ROLE_PUSH_BUTTON:
        return [node.name] if node.getState().contains(pyatspi.STATE_SHOWING) else []
    found = []
    if role not in TABLES:
        for child in node:
            found += buttons_in_sight(child, depth + 1)
    return found


def find_named(app_name, name, roles):
    """The program's first node named NAME with one of ROLES, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != app_name:
            continue
        node = find_in(app, name, roles)
        if node is not None:
            return node
    print(f"read_accessible: nothing named '{name}' in '{app_name}'", file=sys.stderr)
    return None


def read_text(app_name, name):
    node = find_named(app_name, name, (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_DOCUMENT_TEXT, pyatspi.ROLE_PARAGRAPH))
    if node is None:
        return 1
    print(node.queryText().getText(0, -1))
    return 0


def press(app_name, name, act):
    node = find_named(app_name, name, (pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_PUSH_BUTTON))
    if node is None:
        return 1
    if act:
        node.queryAction().doAction(0)
    else:
        print("checked" if node.getState().contains(pyatspi.STATE_CHECKED) else "unchecked")
    return 0


def serve(app_name):
    """One request a line on stdin (LIST_NAME and options, tab-separated), each
    answered with its rows and a line holding only END (ERROR when the list
    cannot be found). Saves starting Python and AT-SPI for every read."""
    for line in sys.stdin:
        words = line.rstrip("\n").split("\t")
        try:
            status = read(app_name, words[0], words[1:])
        except Exception as error:  # a widget that went away while it was read
            print(f"read_accessible: {error}", file=sys.stderr)
            status = 1
        print("END" if status == 0 else "ERROR", flush=True)
    return 0


def read(app_name, list_name, options):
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
        if options[:1] == ["--selected"]:
            for row in widget.queryTable().getSelectedRows():
                print(row)
            return 0
        if options[:1] == ["--press"]:
            widget.queryTable().getAccessibleAt(int(options[1]), 0).queryAction().doAction(0)
            return 0
        if options[:1] == ["--description"]:
            print(widget.description)
            return 0
        if options[:1] == ["--cells"]:
            table = widget.queryTable()
            for column in range(table.nColumns):
                extents = table.getAccessibleAt(int(options[1]), column).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                print(extents.x, extents.y, extents.width, extents.height)
            return 0
        if options[:1] == ["--top"]:
            top = top_row(widget)
            if top is None:
                return 1
            print(top)
            return 0
        count = row_count(widget)
        if options[:1] == ["--last"]:
            rows = range(max(0, count - int(options[1])), count)
        elif options[:1] == ["--rows"]:
            rows = [int(r) for r in options[1].split(",")]
        elif options[:1] == ["--from"]:
            rows = range(min(count, int(options[1])), count)
        else:
            rows = range(count)
        columns = None
        if "--columns" in options:
            columns = [int(c) for c in options[options.index("--columns") + 1].split(",")]
        for row in read_rows(widget, rows, columns):
            print("\t".join(row))
        return 0
    print(f"read_accessible: no list '{list_name}' in '{app_name}'", file=sys.stderr)
    return 1


sys.exit(main())

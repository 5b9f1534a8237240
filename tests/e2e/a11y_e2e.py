#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
"""What an assistive tool sees of a running program over AT-SPI.

Run inside the program's session bus (a11y_e2e.sh sets it up), one question
per call; every call gives up after --timeout seconds (default 10) with a
message on stderr and status 1.

  a11y_e2e.py find APP NAME        the object named NAME: "ROLE|DESCRIPTION|
                                   STATES|X Y W H|ACTIONS|VALUE"
  a11y_e2e.py act APP NAME ACTION  invokes the action of the object NAME
  a11y_e2e.py states APP NAME      the object's states, sorted, one line
  a11y_e2e.py tree APP             the whole tree, one object a line
  a11y_e2e.py label-for APP NAME   what the object NAME labels, one a line:
                                   "ROLE|NAME|STATES"
  a11y_e2e.py controls APP NAME    what the object NAME controls, the same way
  a11y_e2e.py parent APP NAME      the object's parent: "ROLE|NAME|STATES"
  a11y_e2e.py box APP TEXT         waits for a dialog or alert that shows TEXT;
                                   prints its title
  a11y_e2e.py gone APP TEXT        waits until no window shows TEXT any more
  a11y_e2e.py press-in-box APP TEXT BUTTON
                                   invokes the button BUTTON of that box
  a11y_e2e.py listen APP SECONDS   the program's events as a screen reader
                                   hears them, for SECONDS: "listening" once
                                   the listener is in place, then one line an
                                   event, "TYPE|DETAIL1|DETAIL2|ROLE|NAME|
                                   CHILD" (CHILD: for children-changed, the
                                   child's "ROLE NAME"), flushed at once

APP is the application's name as AT-SPI lists it (Qt takes the program's
file name). --role ROLE finds only objects of that role ("push button").
"""

import argparse
import sys
import time

import pyatspi

DEADLINE = 0.0
ROLE = None


def fail(message):
    print("a11y_e2e.py: " + message, file=sys.stderr)
    sys.exit(1)


def time_left():
    return DEADLINE - time.monotonic()


def until(what, probe, pause=0.1):
    """Calls probe until it gives something other than None, or fails."""
    last_error = None
    while True:
        try:
            found = probe()
            if found is not None:
                return found
        except Exception as error:  # the bus or the program not ready yet
            last_error = error
        if time_left() <= 0:
            fail("%s not found in time%s" % (what, "" if last_error is None else " (%s)" % last_error))
        time.sleep(pause)


def application(name):
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        return None

    return until("the application %r" % name, probe)


def walk(node, depth=0, limit=40):
    """Every object under node, depth first, with its depth."""
    yield node, depth
    if depth >= limit:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1, limit)


def find(app_name, name):
    app = application(app_name)

    def probe():
        for node, _ in walk(app):
            if node.name == name and (ROLE is None or node.getRoleName() == ROLE):
                return node
        return None

    return until("an object named %r" % name, probe)


def states(node):
    state_set = node.getState()
    return sorted(pyatspi.stateToString(s) for s in state_set.getStates())


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def describe(node):
    try:
        x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        extents = "%d %d %d %d" % (x, y, w, h)
    except NotImplementedError:
        extents = ""
    try:
        value = "%g" % node.queryValue().currentValue
    except NotImplementedError:
        value = ""
    return "|".join([node.getRoleName(), node.description or "", " ".join(states(node)), extents,
                     ",".join(actions(node)), value])


def act(node, wanted):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == wanted:
            action.doAction(i)
            return
    fail("the object %r has no action %r (it has %s)" % (node.name, wanted, actions(node)))


def box_now(app, text):
    """The dialog or alert that shows text now, or None."""
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is None or window.getRoleName() not in ("dialog", "alert", "frame"):
            continue
        for node, _ in walk(window):
            if node.name == text or text in (node.name or ""):
                if window.getRoleName() != "frame" or node is not window:
                    return window
    return None


def gone(app_name, text):
    app = application(app_name)
    until("the end of the box showing %r" % text,
          lambda: True if box_now(app, text) is None else None)


def box(app_name, text):
    """The dialog or alert that shows text somewhere inside it."""
    app = application(app_name)
    return until("a box showing %r" % text, lambda: box_now(app, text))


def related(node, relation_type):
    for relation in node.getRelationSet():
        if relation.getRelationType() != relation_type:
            continue
        for i in range(relation.getNTargets()):
            target = relation.getTarget(i)
            print("|".join([target.getRoleName(), target.name or "", " ".join(states(target))]))


def listen(app_name, seconds):
    from gi.repository import GLib

    application(app_name)

    def read(what):
        # An object may be gone by the time it is asked (a removed child).
        try:
            return what()
        except Exception:  # the bus's error for an object that went
            return "?"

    def heard(event):
        host = getattr(event, "host_application", None)
        name = read(lambda: host.name if host is not None else event.source.getApplication().name)
        if name != app_name:
            return
        child = ""
        if event.type.startswith("object:children-changed") and event.any_data is not None:
            child = read(lambda: "%s %s" % (event.any_data.getRoleName(), event.any_data.name or ""))
        print("|".join([event.type, str(event.detail1), str(event.detail2),
                        read(event.source.getRoleName), read(lambda: event.source.name or ""),
                        child]), flush=True)

    pyatspi.Registry.registerEventListener(heard, "object:state-changed", "object:children-changed",
                                           "focus:")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    print("listening", flush=True)
    pyatspi.Registry.start()


def main():
    global DEADLINE, ROLE
    parser = argparse.ArgumentParser()
    parser.add_argument("--timeout", type=float, default=10.0)
    parser.add_argument("--role")
    parser.add_argument("command")
    parser.add_argument("args", nargs="*")
    options = parser.parse_args()
    DEADLINE = time.monotonic() + options.timeout
    ROLE = options.role
    command, args = options.command, options.args
    if command == "find" and len(args) == 2:
        print(describe(find(*args)))
    elif command == "act" and len(args) == 3:
        act(find(args[0], args[1]), args[2])
        print("done")
    elif command == "states" and len(args) == 2:
        print(" ".join(states(find(*args))))
    elif command == "label-for" and len(args) == 2:
        related(find(*args), pyatspi.RELATION_LABEL_FOR)
    elif command == "controls" and len(args) == 2:
        related(find(*args), pyatspi.RELATION_CONTROLLER_FOR)
    elif command == "parent" and len(args) == 2:
        parent = find(*args).parent
        print("|".join([parent.getRoleName(), parent.name or "", " ".join(states(parent))]))
    elif command == "tree" and len(args) == 1:
        for node, depth in walk(application(args[0])):
            print("%s%s %r" % ("  " * depth, node.getRoleName(), node.name))
    elif command == "listen" and len(args) == 2:
        listen(args[0], float(args[1]))
    elif command == "box" and len(args) == 2:
        print(box(*args).name)
    elif command == "gone" and len(args) == 2:
        gone(*args)
        print("gone")
    elif command == "press-in-box" and len(args) == 3:
        window = box(args[0], args[1])
        for node, _ in walk(window):
            if node.name == args[2] and "push button" in node.getRoleName():
                act(node, actions(node)[0] if actions(node) else "Press")
                print("done")
                return
        fail("the box has no button %r" % args[2])
    else:
        parser.error("unknown command or wrong arguments")


if __name__ == "__main__":
    main()
